"""Nothing acknowledged is lost: clients send games while the server is killed
with SIGKILL; started again on the same database, every game that got a 201
is on the board."""
import threading

import replay_files
from api_test import sha
from scores_server import ScoresServer, main, wait_until

CLIENTS = 4
GAMES = 400
ACKNOWLEDGED_BEFORE_KILL = 100


def send_until_killed(server, games, acknowledged, lock):
    for name, game in games:
        try:
            answer = server.request("POST", f"/v1/scores?name={name}", game, timeout=10)
        except OSError:
            return
        if answer.status == 201:
            with lock:
                acknowledged.add((name, sha(game)))


def whole_board(server):
    entries, offset = set(), 0
    while True:
        page = server.request("GET", f"/v1/boards/ring?limit=100&offset={offset}").json["entries"]
        if not page:
            return entries
        entries |= {(e["name"], e["id"]) for e in page}
        offset += len(page)


def run(program, database):
    ring_lost = replay_files.corpus()["ring-lost"]
    games = [(f"p{i}", replay_files.same_game(ring_lost, i)) for i in range(1, GAMES + 1)]
    acknowledged, lock = set(), threading.Lock()
    server = ScoresServer(program, database.address, "--submissions-per-minute", "100000", log=database.log)
    with server:
        clients = [threading.Thread(target=send_until_killed, args=(server, games[k::CLIENTS], acknowledged, lock))
                   for k in range(CLIENTS)]
        for client in clients:
            client.start()
        wait_until(lambda: len(acknowledged) >= ACKNOWLEDGED_BEFORE_KILL, 120, "games acknowledged")
        server.kill()
        for client in clients:
            client.join(timeout=30)
        with lock:
            kept = set(acknowledged)
        server.start()
        missing = kept - whole_board(server)
        assert not missing, f"{len(missing)} of {len(kept)} acknowledged games are not on the board: {missing}"
        assert server.stop() == 0
    database.check()
    print(f"all {len(kept)} games acknowledged before the kill are on the board")


if __name__ == "__main__":
    main(run)
