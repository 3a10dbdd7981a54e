#!/usr/bin/env python3
"""What npm ci installs for the page tests (tests/web/package-lock.json, which it installs exactly)
downloads no browser: the tests ask for puppeteer-core, never puppeteer, whose install script
downloads Chrome; the lock holds no puppeteer either, under any package; and no package in it
has an install script, the only thing npm ci runs, so nothing fetches anything once the
packages are unpacked. The browsers are Debian's.
    web_packages_test.py SOURCE_DIR"""
import json
import os
import sys
import unittest

SOURCE_DIR = sys.argv.pop(1)
WEB_TESTS = os.path.join(SOURCE_DIR, 'tests', 'web')


def read(name):
    with open(os.path.join(WEB_TESTS, name), encoding='utf-8') as f:
        return json.load(f)


class WebPackages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.asked = read('package.json').get('dependencies', {})
        cls.locked = read('package-lock.json')['packages']

    def test_the_tests_ask_for_puppeteer_core_alone(self):
        self.assertIn('puppeteer-core', self.asked)
        self.assertNotIn('puppeteer', self.asked, 'tests/web/package.json asks for puppeteer, which downloads Chrome')

    def test_the_lock_is_what_the_tests_ask_for(self):
        self.assertEqual(self.locked[''].get('dependencies', {}), self.asked,
                         'tests/web/package-lock.json was not made from tests/web/package.json')

    def test_the_lock_holds_no_puppeteer(self):
        found = [path for path in self.locked if path.split('node_modules/')[-1] == 'puppeteer']
        self.assertEqual(found, [], 'tests/web/package-lock.json holds puppeteer, which downloads Chrome')

    def test_no_package_has_an_install_script(self):
        scripted = [path for path, entry in self.locked.items() if entry.get('hasInstallScript')]
        self.assertEqual(scripted, [], 'npm ci would run these packages\' install scripts')


if __name__ == '__main__':
    unittest.main()
