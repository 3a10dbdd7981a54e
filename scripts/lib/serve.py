#!/usr/bin/env python3
"""Serves the built web page for scripts/run-web, on 127.0.0.1 only.

What the page needs of a server, which any other static server should give it too:
- the MIME types, application/wasm above all (browsers compile a wasm file while it
  downloads only when it comes with that type);
- gzip for the script, the wasm, the page and the picture, when the browser accepts it
  (compressed once per version of each file, in memory);
- caching with revalidation: every answer says Cache-Control: no-cache with its
  Last-Modified date, and an unchanged file costs a 304 (index.html names every other file
  with its version, so a host may keep those for long; only index.html must revalidate);
- and it runs under a strict Content-Security-Policy, which this server sends: nothing
  inline, nothing from elsewhere, WebAssembly compiled but no script evaluated from text.

    serve.py FOLDER PORT    (port 0: any free port; the first line printed names it)
"""
import functools
import gzip
import http.server
import io
import os
import sys
from email.utils import parsedate_to_datetime

COMPRESSED = {'.html', '.js', '.wasm', '.bmp', '.css', '.json', '.svg', '.txt'}
# The policy, written once beside this file for this server and the page tests' alike.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'content_security_policy.txt')) as policy:
    CONTENT_SECURITY_POLICY = policy.read().strip()
TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.bmp': 'image/bmp',
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}  # path -> (modification time, gzip bytes)

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Security-Policy', CONTENT_SECURITY_POLICY)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        accepts_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (accepts_gzip and os.path.splitext(path)[1] in COMPRESSED and os.path.isfile(path)):
            return super().send_head()
        modified = os.stat(path).st_mtime
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if int(modified) <= parsedate_to_datetime(since).timestamp():
                    self.send_response(http.HTTPStatus.NOT_MODIFIED)
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass  # a date that cannot be read is no condition
        cached = self.compressed.get(path)
        if cached is None or cached[0] != modified:
            with open(path, 'rb') as f:
                cached = (modified, gzip.compress(f.read(), mtime=0))
            self.compressed[path] = cached
        body = cached[1]
        self.send_response(http.HTTPStatus.OK)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Last-Modified', self.date_time_string(int(modified)))
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: serve.py FOLDER PORT')
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'Serving {folder} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C ends it)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
