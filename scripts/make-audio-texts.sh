#!/bin/bash
# Generates the missing audio texts: for every audio marker ("{{name.mp3}}") in an A line of a
# training file below data/Trainingstexte, data/Mp3Texte/name.mp3 is spoken by espeak-ng
# (German) from the line's text and encoded with lame. Existing files are kept.
#   scripts/make-audio-texts.sh [--force]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for tool in espeak-ng lame python3; do
  command -v "$tool" >/dev/null || { echo "make-audio-texts: $tool fehlt" >&2; exit 1; }
done
exec python3 - "$ROOT" "$@" <<'PY'
import os
import re
import subprocess
import sys
import tempfile

root = sys.argv[1]
force = "--force" in sys.argv[2:]
texts = os.path.join(root, "data", "Trainingstexte")
out_dir = os.path.join(root, "data", "Mp3Texte")
SAFE_NAME = re.compile(r"^[A-Za-z0-9][A-Za-z0-9._-]*\.mp3$", re.IGNORECASE)


def decode(raw):
    if raw.startswith(b"\xef\xbb\xbf"):
        return raw[3:].decode("utf-8", "replace")
    if raw.startswith(b"\xff\xfe") or raw.startswith(b"\xfe\xff"):
        return raw.decode("utf-16", "replace")
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1252", "replace")


def audio_lines(path):
    with open(path, "rb") as f:
        lines = re.split(r"\r\n|\r|\n", decode(f.read()))
    for i, line in enumerate(lines[1:], start=1):
        if i % 2 == 0:  # B lines keep markers as text
            continue
        line = line.replace("\t", " ").replace("\u201c", '"').replace("\u201d", '"').strip()
        a, b = line.find("{{"), line.find("}}")
        if a < 0 or b < a:
            continue
        name = line[a + 2:b].strip()
        if name == "+":
            continue
        text = (line[:a] + line[b + 2:]).replace("{{+}}", "").strip()
        yield name, text


made = skipped = 0
os.makedirs(out_dir, exist_ok=True)
for folder, _, files in sorted(os.walk(texts)):
    for fn in sorted(files):
        if not fn.lower().endswith(".txt"):
            continue
        for name, text in audio_lines(os.path.join(folder, fn)):
            # The name comes from a text file: only plain file names inside the audio folder.
            if not SAFE_NAME.match(name) or not text:
                print(f"übersprungen: {fn}: {name!r}", file=sys.stderr)
                skipped += 1
                continue
            target = os.path.join(out_dir, name)
            if os.path.exists(target) and not force:
                continue
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, "t.wav")
                subprocess.run(["espeak-ng", "-v", "de", "-s", "150", "-w", wav, "--stdin"],
                               input=text.encode("utf-8"), check=True)
                subprocess.run(["lame", "--quiet", "-m", "m", "-b", "48", wav, target], check=True)
            made += 1
            print(f"{name}: {text}")
print(f"{made} Audiotexte erzeugt, {skipped} übersprungen")
PY
