"""Slow and idle clients: a header sent a byte a second, a body sent a byte a
second, and a thousand connections opened and left idle. The slow ones are
cut off after a few seconds, and all the while the board answers at once."""
import resource
import socket
import threading
import time

from scores_server import ScoresServer, main

IDLE_CONNECTIONS = 1000
CUT_OFF_SECONDS = (3, 10)  # the server allows five from a request's first byte
BOARD_SECONDS = 2  # what a board read may take meanwhile, on a busy sanitized build


def trickle(port, head, body, cut_after):
    """Sends the head whole and then the body, or the head alone, a byte a
    second; notes how long the server let it go on."""
    with socket.create_connection(("127.0.0.1", port), timeout=15) as connection:
        started = time.monotonic()
        if body:
            connection.sendall(head)
        for byte in (body or head):
            try:
                connection.sendall(bytes([byte]))
                connection.settimeout(1)
                if connection.recv(1024) == b"":
                    break
            except socket.timeout:
                continue
            except OSError:
                break
        cut_after.append(time.monotonic() - started)


def run(program, database):
    _, most = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(most, IDLE_CONNECTIONS + 200), most))
    with ScoresServer(program, database.address, log=database.log) as server:
        cut_after = []
        slow = [
            threading.Thread(target=trickle, args=(server.port, b"GET /v1/boards/ring HTTP/1.1\r\nHost: x\r\n\r\n",
                                                   None, cut_after)),
            threading.Thread(target=trickle, args=(
                server.port, b"POST /v1/scores?name=x HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n\r\n", b"y" * 40,
                cut_after)),
        ]
        for client in slow:
            client.start()
        idle = [socket.create_connection(("127.0.0.1", server.port), timeout=15) for _ in range(IDLE_CONNECTIONS)]
        try:
            while any(client.is_alive() for client in slow):
                started = time.monotonic()
                answer = server.request("GET", "/v1/boards/ring", timeout=BOARD_SECONDS)
                took = time.monotonic() - started
                assert answer.status == 200 and took < BOARD_SECONDS, f"{answer} in {took:.2f} s"
                time.sleep(0.2)
        finally:
            for connection in idle:
                connection.close()
        for client in slow:
            client.join()
        low, high = CUT_OFF_SECONDS
        assert len(cut_after) == 2 and all(low <= seconds <= high for seconds in cut_after), cut_after
        assert server.stop() == 0
    print(f"slow clients cut off after {', '.join(f'{s:.1f}' for s in cut_after)} s; the board answered throughout")


if __name__ == "__main__":
    main(run)
