#!/usr/bin/env python3
"""A release server on the loopback interface for the download tests and benchmark.

Serves the files of a folder over https (or plain http without a certificate). routes.json in that folder,
read at every request, changes how a path is answered:
  {"/path": {"status": 404} | {"redirect": "<address>"} | {"stall": true} | {"cut": true}}
"stall" sends the headers and then nothing; "cut" announces the whole length, sends half and closes.
Every request is appended to requests.log as one JSON line (path and headers). The first line written to
standard output is the port. The server ends when its standard input closes, or after ten minutes.
"""
import http.server
import json
import os
import ssl
import sys
import threading
import time

ROOT = sys.argv[1]
CERT = sys.argv[2] if len(sys.argv) > 3 else None
KEY = sys.argv[3] if len(sys.argv) > 3 else None
LIFETIME_SECONDS = 600
STALL_SECONDS = 30
CHUNK = 1 << 20
log_lock = threading.Lock()


def routes():
    try:
        with open(os.path.join(ROOT, "routes.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with log_lock, open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers)}) + "\n")
        path = self.path.split("?", 1)[0]
        route = routes().get(path, {})
        if "redirect" in route:
            self.send_response(302)
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        file = os.path.realpath(os.path.join(ROOT, path.lstrip("/")))
        if route.get("status", 200) != 200 or not file.startswith(os.path.realpath(ROOT) + os.sep) \
                or not os.path.isfile(file):
            body = b'{"message":"Not Found"}'
            self.send_response(route.get("status", 404))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        size = os.path.getsize(file)
        self.send_response(200)
        self.send_header("Content-Length", str(size))
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        if route.get("stall"):
            self.wfile.flush()
            time.sleep(STALL_SECONDS)
            return
        limit = size // 2 if route.get("cut") else size
        with open(file, "rb") as f:
            sent = 0
            while sent < limit:
                piece = f.read(min(CHUNK, limit - sent))
                if not piece:
                    break
                self.wfile.write(piece)
                sent += len(piece)
        if route.get("cut"):
            self.close_connection = True


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if CERT:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(CERT, KEY)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    deadline = threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0))
    deadline.daemon = True
    deadline.start()
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
