#!/bin/bash
# Fails when a file below the windows (cmake/window-free.txt) includes a Qt Gui or Widgets header
# in any spelling (<QFont>, <qfont.h>, <QtGui/QFont>, "QtWidgets/qwidget.h", <QtGui>) or a header
# of a window folder. With a build folder it also links every window-free library against the
# window-free Qt modules alone (target tw_layering, cmake/TwLayering.cmake).
#   scripts/check-layering.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

qt_headers=${TW_QT_HEADERS:-$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)}
if [[ ! -d "$qt_headers/QtCore" ]]; then
  echo "check-layering: Qt headers not found (set TW_QT_HEADERS)" >&2
  exit 2
fi
# Window-free code may use these modules; every other Qt module is window code or builds on it.
allowed_modules=(QtCore QtNetwork QtDBus QtConcurrent QtSql)

free=() windows=()
while read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  if [[ "$line" == -* ]]; then windows+=("${line#-}"); else free+=("$line"); fi
done <cmake/window-free.txt
window_folders=("${windows[@]}" dialogs)

python3 - "$qt_headers" "${#allowed_modules[@]}" "${allowed_modules[@]}" \
  "${#free[@]}" "${free[@]}" "${#window_folders[@]}" "${window_folders[@]}" <<'PY'
import os, re, sys

args = sys.argv[1:]
qt = args.pop(0)
def take():
    n = int(args.pop(0)); items = args[:n]; del args[:n]; return items
allowed, free, windows = take(), take(), take()

modules = [m for m in os.listdir(qt) if m.startswith("Qt") and os.path.isdir(os.path.join(qt, m))]
forbidden = {m for m in modules if m not in allowed}
names_ok = set()
for m in allowed:
    names_ok.update(os.listdir(os.path.join(qt, m)))
bare_forbidden = {}
for m in forbidden:
    for n in os.listdir(os.path.join(qt, m)):
        if n not in names_ok:
            bare_forbidden.setdefault(n, m)

def inside(path, folders):
    return any(path == f or path.startswith(f + "/") for f in folders)

window_headers = {}
for w in windows:
    for d, _, files in os.walk(w):
        for f in files:
            if f.endswith(".h"):
                window_headers.setdefault(f, os.path.join(d, f))
own_headers = set()
for f in free:
    for d, _, files in os.walk(f):
        if not inside(d, windows):
            own_headers.update(n for n in files if n.endswith(".h"))

include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
faults = 0
for top in free:
    for d, _, files in os.walk(top):
        if inside(d, windows):
            continue
        for f in sorted(files):
            if not f.endswith((".h", ".hpp", ".cpp", ".cc", ".cxx")):
                continue
            path = os.path.join(d, f)
            with open(path, encoding="utf-8", errors="replace") as fh:
                for no, line in enumerate(fh, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    name = m.group(2).strip()
                    first = name.split("/", 1)[0]
                    why = None
                    if "/" in name and first in forbidden:
                        why = first
                    elif "/" not in name and name in bare_forbidden:
                        why = bare_forbidden[name]
                    else:
                        base = os.path.basename(name)
                        if base in window_headers and base not in own_headers:
                            why = "window header " + window_headers[base]
                    if why:
                        close = ">" if m.group(1) == "<" else '"'
                        print(f"{path}:{no}: below the windows, includes {m.group(1)}{name}{close} ({why})")
                        faults += 1
if faults:
    print(f"check-layering: {faults} include(s) of window code below the windows", file=sys.stderr)
    sys.exit(1)
PY

if [[ $# -ge 1 ]]; then
  cmake --build "$1" --target tw_layering
fi
echo "check-layering: ok"
