#!/usr/bin/python3
"""Serves a folder on a port of 127.0.0.1 as a static web host does: many requests at once,
connections kept open (HTTP/1.1), and each answer sent as soon as it is written (TCP_NODELAY).
Python's http.server leaves Nagle's algorithm on, so on a kept connection an answer's body
waits for the peer's delayed acknowledgement of its headers, some 40 ms on Linux.

    serve.py PORT FOLDER [RULES]

RULES, a folder, lets a test change how a file is answered while the server runs, playing a
broken host. Where RULES holds a file of the same name as the one asked for, or its file
`faults` (JSON, {path: rule}) names the path asked for, the request is held for as long as
the rule says "hold"; answered with the status it names instead ("404", "503") while it says
one; not answered at all, its connection closed, while it says "drop" (as when the network
goes in the middle of a load); and answered with one byte of the file changed for "altered".
The server also appends the path of each request to RULES/requests, and
marks every answer "Cache-Control: no-cache", so that each load asks it again.
"""
import functools
import http.server
import json
import os
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, rules=None, **kwargs):
        self.rules = rules
        super().__init__(*args, **kwargs)

    def rule(self):
        path = self.path.split("?")[0]
        try:
            with open(os.path.join(self.rules, path.rsplit("/", 1)[-1])) as f:
                return f.read().strip()
        except (OSError, TypeError):
            pass
        try:
            with open(os.path.join(self.rules, "faults"), encoding="utf-8") as f:
                return json.load(f).get(path)
        except (OSError, TypeError, ValueError):
            return None

    def end_headers(self):
        if self.rules:
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        if self.rules:
            with open(os.path.join(self.rules, "requests"), "a", encoding="utf-8") as log:
                log.write(self.path.split("?")[0] + "\n")
        # The server's side of a held file: it waits here, the test does not.
        while self.rule() == "hold":
            time.sleep(0.02)
        rule = self.rule()
        if rule == "drop":
            self.close_connection = True
            return None
        if rule and rule.isdigit():
            self.send_error(int(rule))
            return None
        answer = super().send_head()
        if rule == "altered" and answer:
            body = bytearray(answer.read())
            answer.close()
            body[len(body) // 2] ^= 1
            self.wfile.write(body)
            return None
        return answer

    def log_message(self, *args):
        pass


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    rules = sys.argv[3] if len(sys.argv) > 3 else None
    handler = functools.partial(Handler, directory=folder, rules=rules)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
