#!/bin/bash
# Builds the Debian package from an existing build (./test or ./run first) and checks it the way a
# user meets it: desktop entries, AppStream data, manual pages and lintian; then installs it with
# apt, runs the installed programs (the trainer and the converter under a private Xvfb), makes sure
# nothing was written into the program folder, and purges it again, leaving nothing under /usr.
# Installing needs root (sudo is used otherwise). The package stays in BUILD_DIR/package/.
#   scripts/debian-package.sh          BUILD_DIR defaults to build/
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
LIBDIR=/usr/lib/tastwerk
SECONDS=0

SUDO=()
[[ $(id -u) -eq 0 ]] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli man xdotool xwininfo Xvfb dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "$tool fehlt: scripts/setup.sh installiert es"; exit 1; }
done
if dpkg-query -W -f='${Status}' tastwerk 2>/dev/null | grep -q 'installed'; then
  echo "tastwerk ist schon installiert; dieser Test entfernt es am Ende. Erst: apt-get purge tastwerk"
  exit 1
fi

T=$(mktemp -d "${TMPDIR:-/tmp}/tw-package.XXXXXX")
installed=0 xvfb= dbus=
cleanup() {
  [[ -n "$dbus" ]] && kill "$dbus" 2>/dev/null
  [[ -n "$xvfb" ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  ((installed)) && "${SUDO[@]}" apt-get purge -y -q tastwerk >/dev/null 2>&1
  rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() { echo "FEHLER: $*" >&2; exit 1; }
step() { printf '\n== %s (%ss)\n' "$*" "$SECONDS"; }

step "Paket bauen"
cmake --build "$BUILD_DIR" -j "$(nproc)" >/dev/null
rm -rf "$BUILD_DIR/package"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >"$T/cpack.log" 2>&1 ||
  { cat "$T/cpack.log"; fail "cpack"; }
debs=("$BUILD_DIR"/package/tastwerk_*.deb)
((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "kein tastwerk_*.deb in $BUILD_DIR/package"
DEB=${debs[0]}
dpkg-deb -f "$DEB" Package Version Architecture Depends Recommends Suggests
# shlibdeps must have found the Qt libraries the programs link.
dpkg-deb -f "$DEB" Depends | grep -q 'libqt6widgets6' || fail "Depends ohne Qt: shlibdeps lief nicht"

step "Inhalt"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's#^\./#/#; s#/$##' | sort >"$T/contents"
for p in /usr/bin/tastwerk /usr/bin/tastwandler /usr/bin/tastwerk-cli \
  $LIBDIR/Tastwerk $LIBDIR/Tastwandler $LIBDIR/tastwerk-cli $LIBDIR/Config/SpracheCharText.txt \
  $LIBDIR/Sounds/Click.wav $LIBDIR/Trainingstexte \
  /usr/share/applications/tastwerk.desktop /usr/share/applications/tastwandler.desktop \
  /usr/share/doc/tastwerk/copyright /usr/share/doc/tastwerk/changelog.gz; do
  grep -qx "$p" "$T/contents" || fail "$p fehlt im Paket"
done
for name in tastwerk tastwandler; do
  for size in scalable 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
    ext=png; [[ $size == scalable ]] && ext=svg
    grep -qx "/usr/share/icons/hicolor/$size/apps/$name.$ext" "$T/contents" || fail "Symbol $size/$name.$ext fehlt"
  done
done
for page in tastwerk tastwandler tastwerk-cli; do
  for dir in man1 de/man1; do
    grep -qx "/usr/share/man/$dir/$page.1.gz" "$T/contents" || fail "Handbuchseite $dir/$page.1.gz fehlt"
  done
done

mkdir "$T/root"
dpkg-deb -x "$DEB" "$T/root"

step "Desktop-Einträge"
for f in "$T"/root/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" || fail "desktop-file-validate $(basename "$f")"
  icon=$(sed -n 's/^Icon=//p' "$f")
  [[ -f $T/root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "$(basename "$f"): Symbol $icon fehlt"
  exec_=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")
  grep -qx "/usr/bin/$exec_" "$T/contents" || fail "$(basename "$f"): Exec=$exec_ nicht in /usr/bin"
done

step "AppStream"
metainfo=("$T"/root/usr/share/metainfo/*.metainfo.xml)
((${#metainfo[@]} == 2)) || fail "zwei AppStream-Dateien erwartet, gefunden: ${#metainfo[@]}"
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"
for f in "${metainfo[@]}"; do
  # Screenshots are published under the names they have in the package.
  grep -o '<image[^>]*>[^<]*</image>' "$f" | sed 's#.*/\([^/<]*\)</image>#\1#' | while read -r shot; do
    [[ -f $T/root/usr/share/tastwerk/screenshots/$shot ]] || fail "$(basename "$f"): Bildschirmfoto $shot fehlt im Paket"
  done
  grep -o '<binary>[^<]*</binary>' "$f" | sed 's#<[^>]*>##g' | while read -r bin; do
    grep -qx "/usr/bin/$bin" "$T/contents" || fail "$(basename "$f"): $bin nicht in /usr/bin"
  done
  desktop=$(sed -n 's#.*<launchable type="desktop-id">\([^<]*\)</launchable>.*#\1#p' "$f")
  [[ -f $T/root/usr/share/applications/$desktop ]] || fail "$(basename "$f"): $desktop fehlt"
done

step "Handbuchseiten"
for page in "$T"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man $page"
  [[ -z "$warnings" ]] || { echo "$warnings"; fail "Warnungen in $(basename "$page")"; }
  cmp -s "$page" "$T/root/usr/share/man/de/man1/$(basename "$page")" || fail "$(basename "$page"): de/ weicht ab"
done
# Every sub-command has its section in the tastwerk-cli page.
cli_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$T/root/usr/share/man/man1/tastwerk-cli.1.gz" 2>/dev/null)
for cmd in $("$BUILD_DIR/bin/tastwerk-cli" --help | sed -n '/^Befehle:/,/^$/p' | awk 'NR > 1 && NF {print $1}'); do
  grep -qE "^ {3}$cmd( |$)" <<<"$cli_page" || fail "tastwerk-cli.1 ohne Abschnitt für $cmd"
done

step "lintian"
# Errors fail; warnings and infos are printed for the record.
lintian --fail-on error --info "$DEB" || fail "lintian meldet Fehler"

step "Installieren"
"${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "$DEB" >"$T/apt.log" 2>&1 ||
  { cat "$T/apt.log"; fail "apt-get install"; }
installed=1
dpkg-query -L tastwerk | sort >"$T/installed"
touch "$T/stamp"
sleep 1 # file times may be coarse

step "tastwerk-cli inhalt"
[[ $(command -v tastwerk-cli) == /usr/bin/tastwerk-cli ]] || fail "tastwerk-cli nicht in /usr/bin"
# Started from the program folder, so a write relative to the working folder would land there.
(cd "$LIBDIR" && /usr/bin/tastwerk-cli inhalt) >"$T/inhalt.txt" || fail "tastwerk-cli inhalt"
head -n 20 "$T/inhalt.txt"
for kat in "$LIBDIR"/Trainingstexte/*.kat; do
  grep -qF "($(basename "$kat")," "$T/inhalt.txt" || fail "Bereich $(basename "$kat") fehlt in der Ausgabe"
done
! grep -q '^Ausgelassen:' "$T/inhalt.txt" || fail "tastwerk-cli inhalt lässt mitgelieferte Dateien aus"
man -w tastwerk >/dev/null 2>&1 || echo "Hinweis: man findet tastwerk nicht (Handbuchseiten beim Installieren ausgelassen?)"

step "Programme unter Xvfb"
mkdir -p "$T/home" "$T/run" && chmod 700 "$T/run"
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_DATA_HOME=$T/home/.local/share \
  XDG_CACHE_HOME=$T/home/.cache XDG_RUNTIME_DIR=$T/run GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb
# No sound or speech servers: the programs find none at once and stay silent.
export PULSE_SERVER=unix:$T/no-pulse SPEECHD_ADDRESS=unix_socket:$T/no-speechd
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >"$T/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 400); do [[ -s "$T/display" ]] && break; sleep 0.05; done
[[ -s "$T/display" ]] || { cat "$T/xvfb.log"; fail "Xvfb startet nicht"; }
export DISPLAY=:$(tr -d '\n' <"$T/display")
read -r addr dbus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS=$addr

# run_window PROGRAM TITLE MIN_WIDTH [QUESTION]: starts the installed program from the program folder,
# waits (generously: the machine may be busy) for a viewable main window of that title and width,
# answers the start question with Escape, then closes the window as a window manager would, so
# that the program's own shutdown (settings, remembered positions) runs too.
run_window() {
  local program=$1 title=$2 min_width=$3 question=${4:-} log=$T/$(basename "$1").log pid id= w info width q
  (cd "$LIBDIR" && exec "$program") >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 180); do
    kill -0 "$pid" 2>/dev/null || { cat "$log"; fail "$program endete von selbst"; }
    for w in $(xdotool search --all --pid "$pid" --name "$title" 2>/dev/null); do
      info=$(xwininfo -id "$w" 2>/dev/null) || continue
      width=$(sed -n 's/^ *Width: //p' <<<"$info")
      if grep -q 'Map State: IsViewable' <<<"$info" && ((width >= min_width)); then
        id=$w
        break 2
      fi
    done
    sleep 0.5
  done
  [[ -n $id ]] || { kill "$pid"; cat "$log"; fail "$program: kein Hauptfenster \"$title\""; }
  echo "$program: Fenster \"$(xdotool getwindowname "$id")\" ${width}x$(sed -n 's/^ *Height: //p' <<<"$info") nach ${SECONDS}s"
  if [[ -n $question ]]; then
    for _ in $(seq 120); do
      q=$(xdotool search --all --pid "$pid" --onlyvisible --name "^$question\$" 2>/dev/null | head -n 1) && break
      sleep 0.5
    done
    for _ in $(seq 60); do
      xdotool search --all --pid "$pid" --onlyvisible --name "^$question\$" >/dev/null 2>&1 || break
      xdotool key Escape
      sleep 1
    done
  fi
  for _ in $(seq 12); do
    python3 "$ROOT/scripts/x11-close.py" "$id" >/dev/null 2>&1 || true
    for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.5; done
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    cat "$log"
    fail "$program schließt sich nicht"
  fi
  wait "$pid" || { cat "$log"; fail "$program endete mit Fehler"; }
}
run_window /usr/bin/tastwerk 'Tastwerk V1\.31' 1000 'Bestätigen'
# The settings written at the end went to the user's folder.
[[ -f $XDG_CONFIG_HOME/Tastwerk/Software/Tastwerk.reg ]] || fail "keine Einstellungen in $XDG_CONFIG_HOME/Tastwerk"
run_window /usr/bin/tastwandler 'Tastwerk-Zeilenkonverter' 300
echo "Geschrieben wurde nur im Benutzerordner:"
(cd "$HOME" && find . -type f ! -path './.dbus/*' ! -path './.cache/*' | sort)

step "Programmordner unverändert"
changed=$(find "$LIBDIR" -newer "$T/stamp" -print)
[[ -z "$changed" ]] || fail "im Programmordner geändert: $changed"
find "$LIBDIR" | sort | comm -23 - "$T/installed" >"$T/extra"
[[ ! -s "$T/extra" ]] || fail "neu im Programmordner: $(cat "$T/extra")"
"${SUDO[@]}" dpkg --verify tastwerk || fail "dpkg --verify tastwerk"

step "Entfernen"
"${SUDO[@]}" apt-get purge -y -q tastwerk >"$T/apt.log" 2>&1 || { cat "$T/apt.log"; fail "apt-get purge"; }
installed=0
left=()
while read -r p; do
  [[ $p == /usr/* ]] || continue
  # Shared folders (/usr/bin, the icon theme) stay; every file and our own folders must go.
  if [[ -e $p || -L $p ]] && { [[ ! -d $p ]] || [[ $p == $LIBDIR* || $p == /usr/share/doc/tastwerk* || $p == /usr/share/tastwerk* ]]; }; then
    left+=("$p")
  fi
done <"$T/installed"
((${#left[@]} == 0)) || fail "nach dem Entfernen übrig: ${left[*]}"
leftover=$(find /usr \( -iname '*tastwerk*' -o -iname '*tastwandler*' \) -print 2>/dev/null)
[[ -z "$leftover" ]] || fail "nach dem Entfernen übrig: $leftover"

step "Paket geprüft: $DEB"
