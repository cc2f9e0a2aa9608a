"""Servers side by side on one PostgreSQL: each sees what the other kept, and
a file sent to both at once is kept once. PostgreSQL stopped under load:
both answer 503 and keep running, and serve again once it is back."""
import threading
import urllib.parse

import replay_files
from api_test import sha
from scores_server import ScoresServer, main, wait_until

RING_LOST = replay_files.corpus()["ring-lost"]
RACED_FILES = 20
UNLIMITED = ("--submissions-per-minute", "100000")


def send(server, name, game):
    return server.request("POST", "/v1/scores?name=" + urllib.parse.quote(name), game)


def check_side_by_side(first, second):
    game = replay_files.corpus()["ring-cleared"]
    assert send(first, "ネモ", game).status == 201
    again = send(second, "someone", game)
    assert again.status == 200 and again.json["id"] == sha(game), again
    entries = second.request("GET", "/v1/boards/ring").json["entries"]
    assert [(e["name"], e["score"]) for e in entries] == [("ネモ", 210)], entries

    # The same files sent to both servers at once.
    games = [replay_files.same_game(RING_LOST, i) for i in range(1, RACED_FILES + 1)]
    answers = {server.port: [] for server in (first, second)}

    def send_all(server):
        answers[server.port] = [send(server, f"r{i}", game) for i, game in enumerate(games)]

    racers = [threading.Thread(target=send_all, args=(server,)) for server in (first, second)]
    for racer in racers:
        racer.start()
    for racer in racers:
        racer.join()
    for i, pair in enumerate(zip(*answers.values())):
        assert sorted(a.status for a in pair) == [200, 201], (i, pair)
        assert {a.json["id"] for a in pair} == {sha(games[i])}, (i, pair)


def check_outage(first, second, database):
    stop_load, statuses = threading.Event(), set()

    def load():
        for i in range(RACED_FILES + 1, replay_files.variants(RING_LOST) + 1):
            if stop_load.is_set():
                return
            statuses.add(send(first, f"load{i}", replay_files.same_game(RING_LOST, i)).status)
            statuses.add(second.request("GET", "/v1/boards/ring").status)

    loader = threading.Thread(target=load)
    loader.start()
    try:
        database.stop()
        for server in (first, second):
            wait_until(lambda: server.request("GET", "/v1/health").status == 503, 30, "503 from /v1/health")
        refused = send(first, "late", replay_files.corpus()["ring-rim"])
        assert refused.status == 503 and refused.json["error"], refused
        assert first.process.poll() is None and second.process.poll() is None
        database.start()
        for server in (first, second):
            wait_until(lambda: server.request("GET", "/v1/health").status == 200, 30, "200 from /v1/health")
        accepted = send(second, "late", replay_files.corpus()["ring-rim"])
        assert accepted.status == 201, accepted
    finally:
        stop_load.set()
        loader.join()
    assert statuses <= {200, 201, 503}, statuses
    assert 503 in statuses, statuses
    assert "PostgreSQL" in first.log(), "no line in the log says why"


def run(program, database):
    with ScoresServer(program, database.address, *UNLIMITED, log=database.log + ".first") as first, \
            ScoresServer(program, database.address, *UNLIMITED, log=database.log + ".second") as second:
        check_side_by_side(first, second)
        check_outage(first, second, database)
        assert first.stop() == 0 and second.stop() == 0
    print("two servers shared one PostgreSQL, and both lived through its outage")


if __name__ == "__main__":
    main(run, postgres=True)
