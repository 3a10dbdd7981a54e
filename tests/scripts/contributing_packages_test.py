#!/usr/bin/env python3
"""CONTRIBUTING.md's table of Debian packages, row by row, against what each script installs.

A script installs what its install_missing_packages lines name, the lists they expand
(scripts/lib/*.sh and the script's own), what the helpers it calls install
(install_browser_packages, install_web_servers, install_wine) and what the scripts it runs
install. Its row names packages in code spans, "the build's" for the build's list, and
"`scripts/X`'s" for another script's: every package the script installs must be in its row,
and every package its row names must be one that it installs. A name made when the script
runs, such as libclang-rt-$(...)-dev, matches the row's libclang-rt-N-dev.
    contributing_packages_test.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

SOURCE = Path(sys.argv[1])
LIBRARIES = [SOURCE / 'scripts/lib/common.sh', SOURCE / 'scripts/lib/windows.sh']
HELPERS = ['install_browser_packages', 'install_web_servers', 'install_wine']


def lists_in(text):
    """The shell arrays written out in `text`, added to as well (NAME+=(...)): name -> words."""
    found = {}
    for name, body in re.findall(r'^\s*([A-Za-z_]+)\+?=\(([^)]*)\)', text, re.M):
        found.setdefault(name, []).extend(word.strip('"') for word in body.split() if not word.startswith('#'))
    return found


def expanded(words, lists):
    """`words` with each "${NAME[@]}" replaced by that list's words, lists within lists too."""
    for word in words:
        array = re.fullmatch(r'"?\$\{([A-Za-z_]+)\[@\]\}"?', word)
        if array:
            yield from expanded(lists.get(array.group(1), []), lists)
        else:
            yield word


LISTS = {}
for library in LIBRARIES:
    LISTS.update(lists_in(library.read_text()))


def installed_by_lines(text, lists):
    """The packages that install_missing_packages and apt-get download lines in `text` name;
    a name made as the script runs ($var, $(...)) as a pattern, with ".+" for what it makes."""
    packages = set()
    for line in re.findall(r'(?:install_missing_packages|apt-get download -q) ([^#\n]*)', text):
        line = re.sub(r'\$\([^)]*\)', '$made', line)
        words = []
        for word in line.split():
            if word in ('||', '&&', '>', '>&2', ';') or word.startswith(('>', '2>')):
                break
            words.append(word)
        for word in expanded(words, lists):
            word = word.strip('"').split('=')[0]
            if word.startswith('$'):
                continue  # a list made as the script runs, such as nginx's libraries
            packages.add(word)
    return packages


def matches(package, word):
    pattern = re.escape(package).replace(r'\$made', '.+')
    pattern = re.sub(r'\\\$[a-z]+', '.+', pattern)
    return re.fullmatch(pattern, word) is not None


def function_body(name):
    for library in LIBRARIES:
        match = re.search(r'^%s\(\) \{\n(.*?)^\}' % name, library.read_text(), re.M | re.S)
        if match:
            return match.group(1)
    raise SystemExit('no function %s in scripts/lib' % name)


def commands_of(text):
    """`text` without its comments and quoted strings, which name scripts without running them."""
    text = re.sub(r'"(?:[^"\\]|\\.)*"', '""', text)
    return re.sub(r'(^|\s)#.*', r'\1', text, flags=re.M)


def installed_by(script, seen=()):
    """What scripts/`script` installs, with its helpers' and the scripts' it runs."""
    text = (SOURCE / 'scripts' / script).read_text()
    lists = dict(LISTS, **lists_in(text))
    packages = installed_by_lines(text, lists)
    commands = commands_of(text)
    for helper in HELPERS:
        if re.search(r'\b%s\b' % helper, commands):
            packages |= installed_by_lines(function_body(helper), lists)
    for other in set(re.findall(r'(?<![\w/.])scripts/([a-z-]+)\b(?!/)', commands)) - {script, *seen}:
        if (SOURCE / 'scripts' / other).is_file():
            packages |= installed_by(other, (*seen, script))
    return packages


def rows():
    """CONTRIBUTING.md's package table: (the scripts of the first cell, the second cell)."""
    text = (SOURCE / 'CONTRIBUTING.md').read_text()
    table = text[text.index('| Command | Debian packages |'):]
    table = table[:table.index('\n\n')]
    for line in table.splitlines()[2:]:
        command, packages = line.split('|')[1:3]
        yield re.findall(r'`scripts/([a-z-]+)', command), command.strip(), packages


PACKAGE = re.compile(r'[a-zA-Z0-9][a-zA-Z0-9+.-]+(:i386)?')
failures = []
for scripts, command, cell in rows():
    if not scripts:
        continue  # cpack -G DEB: the packaging's own refusal names them
    named = {word for span in re.findall(r'`([^`]*)`', cell) if not span.startswith(('scripts/', 'apt-get', '~'))
             for word in span.split() if PACKAGE.fullmatch(word)}
    meant = set(named)
    if "the build's" in cell:
        meant |= set(LISTS['BUILD_PACKAGES'])
    for other in re.findall(r"`scripts/([a-z-]+)[^`]*`'s", cell):
        meant |= installed_by(other)
    installed = set().union(*(installed_by(script) for script in scripts))
    unnamed = {p for p in installed if not any(matches(p, word) for word in meant)}
    if unnamed:
        failures.append('%s installs what its row does not name: %s' % (command, ' '.join(sorted(unnamed))))
    never = {word for word in named if not any(matches(p, word) for p in installed)}
    if never:
        failures.append('%s: its row names what it never installs: %s' % (command, ' '.join(sorted(never))))

for failure in failures:
    print('FAILED: ' + failure)
sys.exit(1 if failures else 0)
