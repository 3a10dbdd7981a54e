#!/usr/bin/env python3
"""Every test of the test build, as ctest lists it: one label of those that tests/CMakeLists.txt
names at its head, which say what the test needs and which the presets select by; a time
limit; and for a test written as a script, that limit passed on to it in
SPRITEBURST_CTEST_TIMEOUT, which its own count of its waits reads.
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


if __name__ == '__main__':
    unittest.main()
