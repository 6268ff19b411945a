#!/usr/bin/python3
"""Serves a folder on a port of 127.0.0.1 as a static web host does: many requests at once,
connections kept open (HTTP/1.1), and each answer sent as soon as it is written (TCP_NODELAY).
Python's http.server leaves Nagle's algorithm on, so on a kept connection an answer's body
waits for the peer's delayed acknowledgement of its headers, some 40 ms on Linux.

    serve.py PORT FOLDER
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
