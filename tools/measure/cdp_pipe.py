"""A second DevTools connection to the page Selenium drives, for commands sent without waiting for
their answers (a touch drag paced by the clock rather than by each event's acknowledgement).
A minimal WebSocket client: text frames out, everything that comes back read and dropped."""
import base64
import json
import os
import socket
import threading
import urllib.request
from urllib.parse import urlparse


class CdpPipe:
    def __init__(self, driver):
        address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        targets = json.load(urllib.request.urlopen(f"http://{address}/json"))
        url = urlparse(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        self.sock = socket.create_connection((url.hostname, url.port))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {url.path} HTTP/1.1\r\nHost: {url.netloc}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self.sock.recv(4096)
        if b" 101 " not in reply.split(b"\r\n", 1)[0]:
            raise RuntimeError("DevTools refused the connection: " + reply.decode(errors="replace")[:200])
        self.next_id = 1
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        try:
            while self.sock.recv(65536):
                pass
        except OSError:
            pass

    def send(self, method, **params):
        payload = json.dumps({"id": self.next_id, "method": method, "params": params}).encode()
        self.next_id += 1
        mask = os.urandom(4)
        n = len(payload)
        header = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + n.to_bytes(2, "big"))
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def close(self):
        self.sock.close()
