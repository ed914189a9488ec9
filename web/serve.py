#!/usr/bin/python3
"""Serves the web build on this machine only: serve.py [FOLDER] [PORT] (0 picks a free port).

Prints "serving http://127.0.0.1:PORT/" once it listens, for a player or a test to open."""
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        # A rebuilt page is always fetched anew.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'build-web'
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'serving http://127.0.0.1:{server.server_address[1]}/', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
