#!/usr/bin/env python3
"""scripts/lib/serve.py, asked as a browser asks: gzip when accepted and only then, the
page's MIME types, no-cache with Last-Modified and a 304 for an unchanged file, a 404, and
a strict Content-Security-Policy on every answer.
    serve_test.py SOURCE_DIR"""
import gzip
import os
import select
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

SERVER = os.path.join(sys.argv.pop(1), 'scripts', 'lib', 'serve.py')
FILES = {
    'index.html': b'<!DOCTYPE html><title>page</title>' * 40,
    'spriteburst.js': b'console.log("script");' * 40,
    'page.css': b'html { background: #000; }' * 40,
    'spriteburst.wasm': b'\0asm\1\0\0\0' + bytes(range(256)) * 8,
    'particle.bmp': b'BM' + bytes(1000),
}
START_TIMEOUT = 10   # the server's start, up to its line that says where it serves
REQUEST_TIMEOUT = 4  # each answer of a server on this machine

# What the test may wait for in all, against the limit that ctest gives it
# (SPRITEBURST_CTEST_TIMEOUT, seconds), counted as tests/scripts/check.sh counts it: each wait
# is declared first, and once they add up to more than ctest's limit the test fails at once,
# naming the wait.
allowed = 0


def allow_for(seconds, what):
    global allowed
    allowed += seconds
    limit = int(os.environ['SPRITEBURST_CTEST_TIMEOUT'])
    if allowed > limit:
        raise AssertionError(f'waiting up to {seconds} s for {what} brings what this test may wait for to '
                             f'{allowed} s, over the {limit} s that ctest gives it')


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for name, data in FILES.items():
            with open(os.path.join(cls.folder.name, name), 'wb') as f:
                f.write(data)
        cls.server = subprocess.Popen([sys.executable, SERVER, cls.folder.name, '0'], stdout=subprocess.PIPE,
                                      text=True)
        allow_for(START_TIMEOUT, "the server's start")
        if not select.select([cls.server.stdout], [], [], START_TIMEOUT)[0]:
            cls.server.kill()
            raise AssertionError(f'the server said nothing within {START_TIMEOUT} s')
        line = cls.server.stdout.readline()  # "Serving FOLDER at http://127.0.0.1:PORT/ ..."
        cls.base = line.split(' at ')[1].split()[0]

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        cls.folder.cleanup()

    def get(self, path, **headers):
        allow_for(REQUEST_TIMEOUT, f'the answer to /{path}')
        try:
            with urllib.request.urlopen(urllib.request.Request(self.base + path, headers=headers),
                                        timeout=REQUEST_TIMEOUT) as r:
                return r.status, r.headers, r.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def test_each_file_comes_compressed_with_its_type(self):
        for path, name, kind in [('', 'index.html', 'text/html; charset=utf-8'),
                                 ('spriteburst.js', 'spriteburst.js', 'text/javascript; charset=utf-8'),
                                 ('page.css', 'page.css', 'text/css; charset=utf-8'),
                                 ('spriteburst.wasm', 'spriteburst.wasm', 'application/wasm'),
                                 ('particle.bmp', 'particle.bmp', 'image/bmp')]:
            with self.subTest(path=path):
                status, headers, body = self.get(path, **{'Accept-Encoding': 'gzip, deflate, br'})
                self.assertEqual(status, 200)
                self.assertEqual(headers['Content-Type'], kind)
                self.assertEqual(headers['Content-Encoding'], 'gzip')
                self.assertEqual(gzip.decompress(body), FILES[name])
                self.assertLess(len(body), len(FILES[name]))
                self.assertEqual(headers['Cache-Control'], 'no-cache')
                self.assertIn('Accept-Encoding', headers['Vary'])

    def test_a_browser_that_takes_no_gzip_gets_the_bytes(self):
        status, headers, body = self.get('spriteburst.wasm')
        self.assertEqual(status, 200)
        self.assertIsNone(headers['Content-Encoding'])
        self.assertEqual(headers['Content-Type'], 'application/wasm')
        self.assertEqual(body, FILES['spriteburst.wasm'])

    def test_an_unchanged_file_is_not_sent_again(self):
        for encoding in ['gzip', 'identity']:
            with self.subTest(encoding=encoding):
                _, headers, _ = self.get('spriteburst.js', **{'Accept-Encoding': encoding})
                status, _, body = self.get('spriteburst.js', **{'Accept-Encoding': encoding,
                                                                'If-Modified-Since': headers['Last-Modified']})
                self.assertEqual((status, body), (304, b''))

    def test_every_answer_forbids_what_is_inline_or_from_elsewhere(self):
        for path in ['', 'spriteburst.js', 'missing.wasm']:
            with self.subTest(path=path):
                _, headers, _ = self.get(path, **{'Accept-Encoding': 'gzip'})
                policy = {directive.split()[0]: directive.split()[1:]
                          for directive in headers['Content-Security-Policy'].split(';') if directive.strip()}
                self.assertEqual(policy['default-src'], ["'self'"])
                self.assertEqual(policy['script-src'], ["'self'", "'wasm-unsafe-eval'"])
                self.assertEqual(policy['style-src'], ["'self'"])
                self.assertEqual(policy['object-src'], ["'none'"])

    def test_a_changed_file_is_compressed_anew(self):
        path = os.path.join(self.folder.name, 'changing.js')
        for version, text in enumerate([b'console.log("first");' * 40, b'console.log("second");' * 40]):
            with open(path, 'wb') as f:
                f.write(text)
            stamp = 1_700_000_000 + 10 * version  # a later time for the later version
            os.utime(path, (stamp, stamp))
            with self.subTest(version=version):
                status, headers, body = self.get('changing.js', **{'Accept-Encoding': 'gzip'})
                self.assertEqual((status, headers['Content-Encoding']), (200, 'gzip'))
                self.assertEqual(gzip.decompress(body), text)

    def test_a_missing_file_is_404(self):
        status, _, _ = self.get('missing.wasm', **{'Accept-Encoding': 'gzip'})
        self.assertEqual(status, 404)


if __name__ == '__main__':
    unittest.main()
