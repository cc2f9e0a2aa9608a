"""A full disk under the SQLite file: the games that cannot be kept are
answered 503 with a line in the server's log, the database stays whole, and
with room again the server keeps games as before."""
import errno
import os
import subprocess

import replay_files
from scores_server import ScoresServer, SqliteDatabase, main

TRIES = 10


def fill(path):
    # Unbuffered: a buffered file would try its last partial write again on
    # closing, and fail there.
    with open(path, "wb", buffering=0) as filler:
        try:
            while True:
                filler.write(b"\0" * 65536)
        except OSError as full:
            assert full.errno == errno.ENOSPC, full


def run(program, database):
    if os.geteuid() != 0:
        print("skipped: mounting the small file system to fill needs root")
        return
    disk = os.path.dirname(database.address) + "/disk"
    os.mkdir(disk)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", disk], check=True)
    try:
        on_disk = SqliteDatabase(disk)
        games = iter(replay_files.same_game(replay_files.corpus()["ring-lost"], i) for i in range(1, TRIES + 3))
        with ScoresServer(program, on_disk.address, log=database.log) as server:
            def send():
                return server.request("POST", "/v1/scores?name=x", next(games))

            assert send().status == 201
            fill(disk + "/filler")
            statuses = [send().status for _ in range(TRIES)]
            assert 503 in statuses and set(statuses) <= {201, 503}, statuses
            assert "database or disk is full" in server.log(), server.log()
            os.remove(disk + "/filler")
            assert send().status == 201
            assert server.stop() == 0
        on_disk.check()
    finally:
        subprocess.run(["umount", "-l", disk], check=True)
    print("a full disk was answered 503 and left the database whole")


if __name__ == "__main__":
    main(run)
