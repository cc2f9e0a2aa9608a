"""Starts nemoris-scores for a test and speaks HTTP to it, on 127.0.0.1 only."""
import glob
import http.client
import json
import os
import select
import pwd
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

START_SECONDS = 30  # a sanitized build starts slowly on a busy machine


class Answer:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers
        self.body = body

    @property
    def json(self):
        return json.loads(self.body)

    def __repr__(self):
        return f"{self.status} {self.body[:300]!r}"


class ScoresServer:
    """nemoris-scores on a port of its choosing, with a database of the test's."""

    def __init__(self, program, database, *options, log=None):
        self.command = [program, "--listen", "127.0.0.1:0", "--database", database, *options]
        self.log_path = log or database + ".log"
        self.process = None
        self.port = None

    def start(self):
        log = open(self.log_path, "a")
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, stderr=log, text=True)
        log.close()
        ready, _, _ = select.select([self.process.stdout], [], [], START_SECONDS)
        line = self.process.stdout.readline() if ready else ""
        if "listening on" not in line:
            self.process.kill()
            raise AssertionError(f"the server did not start: {line!r}\n{self.log()}")
        self.port = int(line.rsplit(":", 1)[1])
        return self

    def stop(self):
        """SIGTERM, as systemd stops it; returns the exit code."""
        self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=30)
        self.process.stdout.close()
        return code

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=30)
        self.process.stdout.close()

    def log(self):
        with open(self.log_path) as log:
            return log.read()

    def request(self, method, path, body=None, headers=None, timeout=30):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return Answer(response.status, dict(response.getheaders()), response.read())
        finally:
            connection.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *failure):
        if self.process and self.process.poll() is None:
            self.kill()


class SqliteDatabase:
    """A temporary SQLite file, and the server's log beside it."""

    def __init__(self, folder):
        self.address = folder + "/scores.db"
        self.log = folder + "/server.log"

    def insert(self, game):
        with sqlite3.connect(self.address) as connection:
            connection.execute(
                "INSERT INTO scores (id, mode, name, score, frames, at, hidden, replay)"
                " VALUES (:id, :mode, :name, :score, :frames, :at, 0, :replay)", game)

    def forget_boards(self):
        """Leaves the database as servers made it before they kept the boards:
        the games and the hidden names alone."""
        with sqlite3.connect(self.address) as connection:
            connection.executescript("DROP TRIGGER scores_added; DROP TRIGGER scores_hidden;"
                                     " DROP TRIGGER hidden_names_added; DROP TABLE bests; DROP TABLE periods;"
                                     " DROP TABLE board_scores;")

    def check(self):
        with sqlite3.connect(self.address) as connection:
            verdict = connection.execute("PRAGMA integrity_check").fetchone()[0]
        assert verdict == "ok", verdict


class PostgresDatabase:
    """A PostgreSQL of the test's own: a cluster made by initdb in a temporary
    folder and run by pg_ctl on a free port of 127.0.0.1, as an unprivileged
    user when the test runs as root (PostgreSQL refuses to run as root)."""

    def __init__(self, folder):
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/pg_ctl"), key=lambda path: int(path.split("/")[4]))
        if not found:
            raise SystemExit("PostgreSQL is not installed: scripts/install-packages test")
        self.bin = os.path.dirname(found[-1])
        self.folder = tempfile.mkdtemp(prefix="nemoris-postgres-")
        self.as_owner = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.folder, nobody.pw_uid, nobody.pw_gid)
            self.as_owner = ["runuser", "-u", "nobody", "--"]
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.address = f"postgresql://scores@127.0.0.1:{self.port}/postgres"
        self.log = folder + "/server.log"
        self._run("initdb", "-D", self.folder + "/data", "-U", "scores", "--auth=trust", "--encoding=UTF8",
                  "--locale=C", "--no-sync")
        self.start()

    def _run(self, program, *arguments):
        subprocess.run([*self.as_owner, f"{self.bin}/{program}", *arguments], check=True, stdout=subprocess.DEVNULL,
                       timeout=120)

    def start(self):
        options = f"-h 127.0.0.1 -p {self.port} -k {self.folder} -c fsync=off"
        self._run("pg_ctl", "-D", self.folder + "/data", "-l", self.folder + "/postgres.log", "-w", "-t", "60",
                  "-o", options, "start")

    def stop(self):
        self._run("pg_ctl", "-D", self.folder + "/data", "-m", "fast", "-w", "stop")

    def close(self):
        subprocess.run([*self.as_owner, f"{self.bin}/pg_ctl", "-D", self.folder + "/data", "-m", "immediate",
                        "stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        shutil.rmtree(self.folder, ignore_errors=True)

    def insert(self, game):
        values = ", ".join([f"'{game['id']}'", f"'{game['mode']}'", f"'{game['name']}'", str(game["score"]),
                            str(game["frames"]), str(game["at"]), "0", f"'\\x{game['replay'].hex()}'::bytea"])
        subprocess.run(["psql", self.address, "-v", "ON_ERROR_STOP=1", "-q", "-c",
                        f"INSERT INTO scores (id, mode, name, score, frames, at, hidden, replay) VALUES ({values})"],
                       check=True, timeout=60)

    def forget_boards(self):
        subprocess.run(["psql", self.address, "-v", "ON_ERROR_STOP=1", "-q", "-c",
                        "DROP TABLE bests, periods, board_scores;"
                        " DROP FUNCTION offer_added_game, offer_after_hiding, leave_boards, count_entry CASCADE;"],
                       check=True, timeout=60)

    def check(self):
        pass


def main(run, postgres=False):
    """`TEST path/to/nemoris-scores [--postgres]`: runs `run(program,
    database)` with a fresh database: an SQLite file in a temporary folder,
    or a PostgreSQL started for the test."""
    arguments = sys.argv[1:]
    if "--postgres" in arguments:
        arguments.remove("--postgres")
        postgres = True
    if len(arguments) != 1 or not os.access(arguments[0], os.X_OK):
        raise SystemExit("usage: TEST path/to/nemoris-scores [--postgres]")
    with tempfile.TemporaryDirectory(prefix="nemoris-scores-") as folder:
        if not postgres:
            run(arguments[0], SqliteDatabase(folder))
            return
        database = PostgresDatabase(folder)
        try:
            run(arguments[0], database)
        finally:
            database.close()


def wait_until(check, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError(f"not within {seconds} s: {what}")
