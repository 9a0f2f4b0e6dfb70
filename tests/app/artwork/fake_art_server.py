#!/usr/bin/env python3
"""A loopback stand-in for the Steam image hosts and store, scripted per request path.

Usage: fake_art_server.py SCRIPT LOG

SCRIPT is a JSON object {"delay": seconds, "routes": {"/path?query": answer}, "default": answer}, where an answer
is one of
  {"file": path}        the file's bytes, 200
  {"json": value}       the value as JSON, 200
  {"zeros": count}      that many zero bytes, 200, with a Content-Length
  {"stall": seconds}    200 with a Content-Length, one byte, then silence for that long
Any other path gets the default answer, or 404 without one. Every request's path is appended to LOG as it
arrives; LOG + ".peak" holds the largest number of requests answered at once. The bound port is printed on the
first line of standard output.
"""

import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

script_file, log_file = sys.argv[1], sys.argv[2]
with open(script_file, encoding="utf-8") as f:
    script = json.load(f)
routes = script.get("routes", {})
delay = float(script.get("delay", 0))
default = script.get("default")

lock = threading.Lock()
in_flight = 0
peak = 0


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        global in_flight, peak
        with lock:
            in_flight += 1
            peak = max(peak, in_flight)
            with open(log_file, "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            with open(log_file + ".peak", "w", encoding="utf-8") as out:
                out.write(str(peak))
        try:
            if delay:
                time.sleep(delay)
            self.answer(routes.get(self.path, default))
        except (BrokenPipeError, ConnectionResetError):
            pass
        finally:
            with lock:
                in_flight -= 1

    def send_body(self, body):
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def answer(self, route):
        if route is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif "file" in route:
            with open(route["file"], "rb") as f:
                self.send_body(f.read())
        elif "json" in route:
            self.send_body(json.dumps(route["json"]).encode("utf-8"))
        elif "zeros" in route:
            self.send_body(bytes(int(route["zeros"])))
        elif "stall" in route:
            self.send_response(200)
            self.send_header("Content-Length", "4096")
            self.end_headers()
            self.wfile.write(b"\xff")
            self.wfile.flush()
            time.sleep(float(route["stall"]))


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
