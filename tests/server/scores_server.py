"""Starts nemoris-scores for a test and speaks HTTP to it, on 127.0.0.1 only."""
import http.client
import json
import os
import select
import signal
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

    def check(self):
        with sqlite3.connect(self.address) as connection:
            verdict = connection.execute("PRAGMA integrity_check").fetchone()[0]
        assert verdict == "ok", verdict


def main(run):
    """`TEST path/to/nemoris-scores`: runs `run(program, database)` with a
    fresh database in a temporary folder."""
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        raise SystemExit("usage: TEST path/to/nemoris-scores")
    with tempfile.TemporaryDirectory(prefix="nemoris-scores-") as folder:
        run(sys.argv[1], SqliteDatabase(folder))


def wait_until(check, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError(f"not within {seconds} s: {what}")
