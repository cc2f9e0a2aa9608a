"""The score server's API as a table of requests and answers, against a
server started on a free port with a database of its own (a temporary
SQLite file, or a PostgreSQL address given with --database); then the
operator's commands, a restart, and the submission limit."""
import hashlib
import os
import random
import re
import subprocess
import sys
import time
import urllib.parse

import replay_files
from scores_server import ScoresServer, main

CORPUS = replay_files.corpus()
RING_CLEARED = CORPUS["ring-cleared"]
RING_LOST = CORPUS["ring-lost"]
AT = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")
DAY_MILLISECONDS = 24 * 60 * 60 * 1000
PAGE = "<!doctype html><title>ネモリス</title>".encode()


def sha(data):
    return hashlib.sha256(data).hexdigest()


def post(name, body):
    return "POST", "/v1/scores?name=" + urllib.parse.quote(name), body


def get(path):
    return "GET", path, None


def accepted(status, mode, score, rank, body):
    return status, {"id": sha(body), "mode": mode, "score": score, "rank": rank}


def refused(reason):
    return 422, {"error": reason}


def board(*rows):
    """The entries expected: (name, score, file) in order."""
    return 200, {"entries": [(name, score, sha(body)) for name, score, body in rows]}


SQL_NAME = "'); DROP TABLE--"  # stored and shown as it is
LONG_NAME = "あいうえおかきくけこさしすせそた"  # 16 characters, 48 bytes
BOB_FILE = replay_files.same_game(RING_LOST, 1)  # the same game as ann's, in other bytes
SIXTEEN_FILE = replay_files.same_game(RING_LOST, 2)
ANN_AGAIN_FILE = replay_files.same_game(RING_LOST, 3)
RING_BOARD = [("ネモ", 210, RING_CLEARED), (SQL_NAME, 7, CORPUS["ring-rim"]), ("ann", 0, RING_LOST),
              ("bob", 0, BOB_FILE)]
BLOCK_BOARD = [("ネモ", 476, CORPUS["block-max"]), ("ひかり", 396, CORPUS["block-combo"])]


def forged(offset, fmt, *values):
    return replay_files.with_field(RING_CLEARED, offset, fmt, *values)


def one_input_byte_changed(data):
    out = bytearray(data)
    out[replay_files.HEADER + (len(data) - replay_files.HEADER - replay_files.RESULT) // 2] ^= 0x03
    return bytes(out)


CASES = [
    # Games that play to what they say; ranks among each name's best.
    ("a recorded game", post("ネモ", RING_CLEARED), accepted(201, "ring", 210, 1, RING_CLEARED)),
    ("the other mode's board", post("ネモ", CORPUS["block-max"]), accepted(201, "block", 476, 1, CORPUS["block-max"])),
    ("a name trimmed", post("\u3000ひかり ", CORPUS["block-combo"]),
     accepted(201, "block", 396, 2, CORPUS["block-combo"])),
    ("an SQL-looking name", post(SQL_NAME, CORPUS["ring-rim"]), accepted(201, "ring", 7, 2, CORPUS["ring-rim"])),
    ("a name's lower score", post(SQL_NAME, CORPUS["ring-paused-draw"]),
     accepted(201, "ring", 1, 3, CORPUS["ring-paused-draw"])),
    ("a score of 0", post("ann", RING_LOST), accepted(201, "ring", 0, 3, RING_LOST)),
    ("an equal score later", post("bob", BOB_FILE), accepted(201, "ring", 0, 4, BOB_FILE)),
    ("the same file again", post("someone", RING_CLEARED), accepted(200, "ring", 210, 1, RING_CLEARED)),
    ("16 characters", post(LONG_NAME, SIXTEEN_FILE), accepted(201, "ring", 0, 5, SIXTEEN_FILE)),
    ("a name's equal score later", post("ann", ANN_AGAIN_FILE), accepted(201, "ring", 0, 6, ANN_AGAIN_FILE)),

    # Forged and broken replays: refused with the verifier's line.
    ("score changed", post("x", forged(-12, "<i", 211)), refused("the game scores 210, the file says 211")),
    ("frames changed", post("x", forged(-8, "<I", 7003)), refused("truncated or broken: its end claims 7003 frames, it holds 7002")),
    ("checksum changed", post("x", forged(-4, "<I", 12345)),
     refused("the game ends in another state than the file's checksum says")),
    ("one input byte changed", post("x", one_input_byte_changed(RING_CLEARED)), (422, {})),
    ("played as the other mode", post("x", forged(12, "<B", 1)), (422, {})),
    ("truncated", post("x", RING_CLEARED[:200]), (422, {})),
    ("random bytes", post("x", random.Random(7).randbytes(3000)), refused("not a replay")),
    ("an empty body", post("x", b""), refused("empty file")),
    ("64 KB of garbage", post("x", b"\0" * 65536), refused("not a replay")),
    ("a byte over 64 KB", post("x", b"\0" * 65537), (413, {})),
    ("10 MB", post("x", b"\0" * (10 << 20)), (413, {})),
    ("an older version", post("x", forged(6, "<3H", 0, 9, 0)),
     (422, {"error": "recorded by version 0.9.0; this server checks games of version 1.0.0", "versions": ["1.0.0"]})),
    ("a newer version", post("x", forged(6, "<3H", 1, 1, 0)), (422, {"versions": ["1.0.0"]})),
    ("a longer arrow", post("x", forged(25, "<H", 60)), refused("played with a 60-pixel arrow and a 105-pixel archer, this game's are 48 and 105")),
    ("the longest game a file may hold", post("x", replay_files.longest_game(RING_LOST)),
     refused("the game does not end in its 864000 frames")),

    # Names.
    ("no name", ("POST", "/v1/scores", RING_LOST), (400, {"error": "the name is missing"})),
    ("an empty name", post("", RING_LOST), (400, {"error": "the name is empty"})),
    ("spaces only", post(" \u3000 ", RING_LOST), (400, {"error": "the name is empty"})),
    ("17 characters", post(LONG_NAME + "ち", RING_LOST), (400, {"error": "the name is longer than 16 characters"})),
    ("a tab", post("a\tb", RING_LOST), (400, {"error": "the name holds a control or invisible character"})),
    ("a right-to-left override", post("\u202eevil", RING_LOST),
     (400, {"error": "the name holds a control or invisible character"})),
    ("a zero-width space", post("a\u200bb", RING_LOST),
     (400, {"error": "the name holds a control or invisible character"})),
    ("not UTF-8", ("POST", "/v1/scores?name=%FF", RING_LOST), (400, {"error": "the name is not valid UTF-8"})),

    # Boards: each name's best, higher first, equal ones the earlier first.
    ("the ring board", get("/v1/boards/ring"), board(*RING_BOARD, (LONG_NAME, 0, SIXTEEN_FILE))),
    ("the block board", get("/v1/boards/block"), board(*BLOCK_BOARD)),
    ("a page of a board", get("/v1/boards/ring?limit=2&offset=1"), board(*RING_BOARD[1:3])),
    ("today's board", get("/v1/boards/block?period=day"), board(*BLOCK_BOARD)),
    ("this week's board", get("/v1/boards/block?period=week"), board(*BLOCK_BOARD)),
    ("another period", get("/v1/boards/ring?period=month"), (400, {})),
    ("limit 0", get("/v1/boards/ring?limit=0"), (400, {})),
    ("limit 101", get("/v1/boards/ring?limit=101"), (400, {})),
    ("a limit in words", get("/v1/boards/ring?limit=ten"), (400, {})),
    ("a negative offset", get("/v1/boards/ring?offset=-1"), (400, {})),
    ("another game's board", get("/v1/boards/chess"), (404, {})),

    # Replays and health.
    ("a replay", get("/v1/replays/" + sha(RING_CLEARED)), (200, RING_CLEARED)),
    ("a replay never sent", get("/v1/replays/" + "0" * 64), (404, {})),
    ("a refused replay", get("/v1/replays/" + sha(forged(-12, "<i", 211))), (404, {})),
    ("health", get("/v1/health"), (200, {"ok": True})),
]


def check(what, answer, status, expected):
    problem = None
    if answer.status != status:
        problem = f"status {answer.status}, expected {status}"
    elif isinstance(expected, bytes):
        if answer.body != expected:
            problem = "other bytes"
    else:
        got = answer.json
        if status >= 400 and not got.get("error"):
            problem = "no reason given"
        for key, value in expected.items():
            if key == "entries":
                rows = [(e["name"], e["score"], e["id"]) for e in got["entries"]]
                ranks = [e["rank"] for e in got["entries"]]
                first = ranks[0] if ranks else 1
                if rows != value or ranks != list(range(first, first + len(rows))) or not all(
                        AT.fullmatch(e["at"]) for e in got["entries"]):
                    problem = f"entries {got['entries']}, expected {value}"
            elif got.get(key) != value:
                problem = f"{key} {got.get(key)!r}, expected {value!r}"
    if problem:
        raise AssertionError(f"{what}: {problem}\n  answer: {answer}")


def run_table(server):
    for what, (method, path, body), (status, expected) in CASES:
        started = time.monotonic()
        answer = server.request(method, path, body, {"Content-Type": "application/octet-stream"})
        check(what, answer, status, expected)
        print(f"ok {time.monotonic() - started:6.3f} s  {what}")


def check_replay_download(server):
    answer = server.request("GET", "/v1/replays/" + sha(RING_CLEARED))
    disposition = answer.headers.get("Content-Disposition", "")
    assert re.fullmatch(r'attachment; filename="nemoris-ring-210-[0-9a-f]{12}\.nrp"', disposition), disposition
    assert answer.headers.get("Content-Type") == "application/octet-stream", answer.headers


def check_unreadable_bodies(server):
    chunked = server.request("POST", "/v1/scores?name=x", iter([RING_LOST]), {"Transfer-Encoding": "chunked"})
    assert chunked.status == 411, chunked


def check_old_games_leave_the_week(server, database):
    """A game of eight days ago is on the all-time board only."""
    old = {"id": "e" * 64, "mode": "block", "name": "old", "score": 500, "frames": 1,
           "at": int(time.time() * 1000) - 8 * DAY_MILLISECONDS, "replay": CORPUS["block-max"]}
    database.insert(old)
    assert server.request("GET", "/v1/boards/block").json["entries"][0]["name"] == "old"
    for period in ("week", "day"):
        entries = server.request("GET", f"/v1/boards/block?period={period}").json["entries"]
        assert [e["name"] for e in entries] == ["ネモ", "ひかり"], (period, entries)


def check_operator_commands(program, server, database):
    def command(*words):
        return subprocess.run([program, "--database", database.address, *words], capture_output=True, text=True)

    hidden = command("hide", sha(CORPUS["ring-rim"]))
    assert hidden.returncode == 0, hidden
    # The name's next best stands in for the hidden game, on every board.
    for period in ("all", "week", "day"):
        entries = server.request("GET", f"/v1/boards/ring?period={period}").json["entries"]
        assert (entries[1]["name"], entries[1]["score"]) == (SQL_NAME, 1), (period, entries)
    assert server.request("GET", "/v1/replays/" + sha(CORPUS["ring-rim"])).status == 404
    assert command("hide-name", "ann").returncode == 0
    names = [e["name"] for e in server.request("GET", "/v1/boards/ring").json["entries"]]
    assert names == ["ネモ", SQL_NAME, "bob", LONG_NAME], names
    # Ranks leave them out too: the name's own hidden 7, and ann.
    for name, game, rank in ((SQL_NAME, CORPUS["ring-paused-draw"], 2), ("bob", BOB_FILE, 3)):
        again = server.request(*post(name, game))
        assert (again.status, again.json["rank"]) == (200, rank), again
    unknown = command("hide", "f" * 64)
    assert unknown.returncode == 1 and "no game" in unknown.stderr, unknown


def check_restart(server):
    """Stopped by SIGTERM and started again, it serves the same boards."""
    before = [server.request("GET", f"/v1/boards/{mode}").body for mode in ("ring", "block")]
    assert server.stop() == 0, server.log()
    server.start()
    after = [server.request("GET", f"/v1/boards/{mode}").body for mode in ("ring", "block")]
    assert before == after, (before, after)


def check_upgrade(server, database):
    """A database made before the boards were kept gets them when the server
    opens it, hidden games and names left off as before: the same boards,
    and the same ranks for games sent again."""
    boards = [f"/v1/boards/{mode}?period={period}" for mode in ("ring", "block") for period in ("all", "week", "day")]
    sent_again = [post("bob", BOB_FILE), post("ひかり", CORPUS["block-combo"])]

    def seen():
        answers = [server.request(*request).json for request in sent_again]
        return [server.request("GET", board).body for board in boards], [(a["rank"], a["dayRank"]) for a in answers]

    before = seen()
    assert server.stop() == 0, server.log()
    database.forget_boards()
    server.start()
    after = seen()
    assert before == after, (before, after)


def check_submission_limit(program, database):
    """Three games a minute from each player, the address told by the proxy in
    front; the boards are read as often as anyone likes."""
    options = ("--submissions-per-minute", "3", "--forwarded-for")
    with ScoresServer(program, database.address, *options, log=database.log) as limited:
        def send(address):
            return limited.request("POST", "/v1/scores?name=x", b"junk", {"X-Forwarded-For": f"10.1.1.1, {address}"})

        for _ in range(3):
            assert send("203.0.113.1").status == 422
        refused_answer = send("203.0.113.1")
        assert refused_answer.status == 429, refused_answer
        assert 1 <= int(refused_answer.headers["Retry-After"]) <= 60, refused_answer.headers
        assert send("203.0.113.2").status == 422
        assert limited.request("GET", "/v1/boards/ring").status == 200


def check_page(server):
    """--page serves the built page from the same address as the API."""
    for path in ("/", "/index.html"):
        answer = server.request("GET", path)
        assert answer.status == 200 and answer.body == PAGE, (path, answer)


def run(program, database):
    page = os.path.dirname(database.log) + "/page"
    os.mkdir(page)
    with open(page + "/index.html", "wb") as index:
        index.write(PAGE)
    with ScoresServer(program, database.address, "--page", page, log=database.log) as server:
        try:
            run_table(server)
            check_page(server)
            check_replay_download(server)
            check_unreadable_bodies(server)
            check_old_games_leave_the_week(server, database)
            check_operator_commands(program, server, database)
            check_restart(server)
            check_upgrade(server, database)
        except Exception:
            print(server.log(), file=sys.stderr)
            raise
    check_submission_limit(program, database)


if __name__ == "__main__":
    main(run)
    print("the API answered as its table says")
