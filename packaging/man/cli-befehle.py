#!/usr/bin/env python3
"""Fills the command section of the tastwerk-cli manual page from the program's own help texts,
so that the page cannot drift from what "tastwerk-cli BEFEHL --help" says.

Usage: cli-befehle.py TASTWERK-CLI VORLAGE.md AUSGABE.md
"""
import re
import subprocess
import sys

# Every ASCII punctuation character may be escaped in pandoc's Markdown; these would otherwise
# start emphasis, links, raw HTML or escapes.
SPECIAL = set('\\`*_{}[]<>#|~^$@')


def md(text):
    return ''.join('\\' + c if c in SPECIAL else c for c in text)


def run(cli, *args):
    out = subprocess.run([cli, *args], check=True, capture_output=True, text=True, encoding='utf-8')
    return out.stdout


def command_names(overview):
    names, inside = [], False
    for line in overview.splitlines():
        if line.startswith('Befehle:'):
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            names.append(line.split()[0])
    return names


OPTION = re.compile(r'^  (\S.*?)\s{2,}(\S.*)$')


def option_block(lines):
    """Indented "  TERM   text" lines with deeper continuation lines become a definition list."""
    entries = []
    for line in lines:
        m = OPTION.match(line)
        if m and not line.startswith('   '):
            entries.append([m.group(1), m.group(2)])
        elif entries:
            entries[-1][1] += ' ' + line.strip()
        else:
            return None
    return '\n\n'.join('**%s**\n:   %s' % (md(term), md(text)) for term, text in entries)


def section(cli, name):
    text = run(cli, name, '--help')
    first, _, body = text.partition('\n')
    usage = first.removeprefix('Aufruf: tastwerk-cli ').strip()
    if usage == first.strip():
        sys.exit('Unerwartete Hilfe von %s %s --help: %r' % (cli, name, first))
    parts = ['## %s' % md(usage)]
    for para in re.split(r'\n\s*\n', body.strip('\n')):
        lines = para.splitlines()
        if all(l.startswith('  ') for l in lines):
            block = option_block(lines)
            if block is None:
                sys.exit('Unerwartete Optionszeilen in %s --help: %r' % (name, para))
            parts.append(block)
        else:
            parts.append(md(' '.join(l.strip() for l in lines)))
    return '\n\n'.join(parts)


def main():
    cli, template, output = sys.argv[1:4]
    names = command_names(run(cli, '--help'))
    if not names:
        sys.exit('%s --help nennt keine Befehle' % cli)
    commands = '\n\n'.join(section(cli, n) for n in names)
    with open(template, encoding='utf-8') as f:
        page = f.read()
    if '@BEFEHLE@' not in page:
        sys.exit('%s: Platzhalter @BEFEHLE@ fehlt' % template)
    with open(output, 'w', encoding='utf-8') as f:
        f.write(page.replace('@BEFEHLE@', commands))


if __name__ == '__main__':
    main()
