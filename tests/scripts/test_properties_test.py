#!/usr/bin/env python3
"""Every test of the test build, as ctest lists it: one label of those that tests/CMakeLists.txt
names at its head, which say what the test needs and which the presets select by; a time
limit; and for a test written as a script, that limit passed on to it in
SPRITEBURST_CTEST_TIMEOUT, which its own count of its waits reads. And CONTRIBUTING.md's
recipes as they are written: each ctest pattern matches a test of the build, each target is
one that it has made, and each pattern of a page test's name matches a page test.
    test_properties_test.py SOURCE_DIR BUILD_DIR"""
import json
import os
import re
import subprocess
import sys
import unittest

SOURCE_DIR, BUILD_DIR = sys.argv.pop(1), sys.argv.pop(1)
SCRIPT_RUNNERS = {'bash', 'python3', 'node'}


def named_labels():
    """The labels in tests/CMakeLists.txt's opening comment, 'NAME  what it needs' each."""
    with open(os.path.join(SOURCE_DIR, 'tests', 'CMakeLists.txt'), encoding='utf-8') as f:
        head = []
        for line in f:
            if not line.startswith('#'):
                break
            head.append(line)
    return set(re.findall(r'(?:^#|\s{2,})\s*([a-z]+)\s{2,}\S', ''.join(head), re.M))


class EveryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        listing = subprocess.run(['ctest', '--test-dir', BUILD_DIR, '--show-only=json-v1'], check=True,
                                 capture_output=True, text=True, timeout=30).stdout
        cls.tests = [(t['name'], t.get('command', []), {p['name']: p['value'] for p in t.get('properties', [])})
                     for t in json.loads(listing)['tests']]

    def test_the_build_has_its_tests(self):
        self.assertGreater(len(self.tests), 100)

    def test_has_one_label_of_those_named(self):
        labels = named_labels()
        self.assertEqual(labels, {'unit', 'program', 'gl', 'wine', 'web', 'sanitize'})
        for name, _, properties in self.tests:
            with self.subTest(test=name):
                self.assertEqual(len(properties.get('LABELS', [])), 1, properties.get('LABELS'))
                self.assertIn(properties['LABELS'][0], labels)

    def test_has_a_limit_and_a_script_is_told_it(self):
        for name, command, properties in self.tests:
            with self.subTest(test=name):
                self.assertGreater(properties.get('TIMEOUT', 0), 0)
                if command and os.path.basename(command[0]) in SCRIPT_RUNNERS:
                    self.assertIn(f"SPRITEBURST_CTEST_TIMEOUT={properties['TIMEOUT']:g}",
                                  properties.get('ENVIRONMENT', []))

    def test_contributings_recipes_name_what_there_is(self):
        with open(os.path.join(SOURCE_DIR, 'CONTRIBUTING.md'), encoding='utf-8') as f:
            recipes = '\n'.join(line for line in f if line.startswith('      '))  # the indented commands
        patterns = re.findall(r"ctest --test-dir build-test -R '([^']+)'", recipes)
        targets = re.findall(r'cmake --build --preset test --target (\S+)', recipes)
        page_patterns = re.findall(r"--test-name-pattern='([^']+)' tests/web/page\.test\.mjs", recipes)
        self.assertTrue(patterns and targets and page_patterns, 'the recipes were not found')
        names = [name for name, _, _ in self.tests]
        for pattern in patterns:
            with self.subTest(pattern=pattern):
                self.assertTrue(any(re.search(pattern, name) for name in names), 'no test matches it')
        made = {name for _, _, files in os.walk(BUILD_DIR) for name in files}  # every file the build wrote
        for target in targets:
            with self.subTest(target=target):
                self.assertIn(target, made)
        with open(os.path.join(SOURCE_DIR, 'tests', 'web', 'page.test.mjs'), encoding='utf-8') as f:
            titles = re.findall(r"test\(\s*[`']([^`']+)[`']", f.read())
        for pattern in page_patterns:
            with self.subTest(page_pattern=pattern):
                self.assertTrue(any(re.search(pattern, title) for title in titles), 'no page test matches it')


if __name__ == '__main__':
    unittest.main()
