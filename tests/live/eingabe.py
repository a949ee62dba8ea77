"""Dead keys and AltGr on a German keymap, the template read with its caret, and a middle-click
paste, as a learner at a real X keyboard does them. Keys go in through XTEST, the field and the
log are read back over the accessibility bus. Run by screenreader.sh inside a private X server."""
import glob
import os
import shutil
import signal
import subprocess
import sys

import pyatspi

import a11y
from spoken import SpeechLog
from a11y import (Failed, caret, check, dialog, field, find, focus_main, focus_x_window, has, keys, main_frame,
                  problems, screenshot, status, text_of, wait_for, wait_status, wait_text, xdo)

PROGRAM, OUT = sys.argv[1], sys.argv[2]
a11y.OUT = OUT

AREA = "Akzente"
TITLE = "1.1 Akzente: é und à"  # a colon in the title, as in the shipped course
LINES = ["Café à la carte", "Maître ^ ` ´ @ ê"]

# The keys a German keyboard needs for each character: dead keys first, AltGr for @.
DEAD = {
    "é": ["dead_acute", "e"], "à": ["dead_grave", "a"], "î": ["dead_circumflex", "i"],
    "ê": ["dead_circumflex", "e"], "è": ["dead_grave", "e"], "^": ["dead_circumflex", "space"],
    "`": ["dead_grave", "space"], "´": ["dead_acute", "dead_acute"],
}


def type_german(text):
    for ch in text:
        if ch in DEAD:
            keys(*DEAD[ch])
        elif ch == "@":
            # AltGr+Q; held as a real key, not a keysym xdotool maps for the moment.
            xdo("keydown", "ISO_Level3_Shift")
            xdo("key", "q")
            xdo("keyup", "ISO_Level3_Shift")
        elif ch == " ":
            keys("space")
        else:
            keys(ch)


def program_folder(home):
    """A program folder of its own: the trainer beside a training area written here."""
    real = os.path.dirname(os.path.realpath(PROGRAM))
    prog = os.path.join(home, "prog")
    os.makedirs(os.path.join(prog, "Trainingstexte", AREA))
    exe = os.path.join(prog, "Tastwerk")
    try:
        os.link(os.path.realpath(PROGRAM), exe)
    except OSError:
        shutil.copy2(os.path.realpath(PROGRAM), exe)
    for name in ("Sounds", "Config", "Mp3Texte"):
        if os.path.exists(os.path.join(real, name)):
            os.symlink(os.path.join(real, name), os.path.join(prog, name))
    with open(os.path.join(prog, "Trainingstexte", "akzente.kat"), "w", encoding="utf-8") as f:
        f.write(f"0 {AREA}\n1 {AREA}\n")
    with open(os.path.join(prog, "Trainingstexte", AREA, "01.txt"), "w", encoding="utf-8") as f:
        f.write(TITLE + "\n" + "".join(f"{line}\n{line}\n" for line in LINES))
    return exe


def settings(config):
    """Nachtippen, the log on, no audio texts."""
    os.makedirs(os.path.join(config, "Tastwerk", "Software"), exist_ok=True)
    with open(os.path.join(config, "Tastwerk", "Software", "Tastwerk.reg"), "w", encoding="utf-8") as f:
        f.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n"
                "\"Modus\"=dword:00000000\r\n\"Protokoll\"=dword:00000001\r\n\"Mp3Text\"=dword:00000000\r\n")


def german_keymap():
    subprocess.run(["setxkbmap", "-layout", "de"], check=True, capture_output=True)
    query = subprocess.run(["setxkbmap", "-query"], check=True, capture_output=True, text=True).stdout
    if "de" not in [v.strip() for line in query.splitlines() if line.startswith("layout:")
                    for v in line.split(":", 1)[1].split(",")]:
        raise Failed(f"German keymap not active: {query!r}")


# Owns the X primary selection with a text, as another program's selection would be, until killed.
SELECTION_OWNER = """
import sys
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk
Gtk.Clipboard.get(Gdk.SELECTION_PRIMARY).set_text(sys.argv[1], -1)
print("ready", flush=True)
Gtk.main()
"""
SELECTION_READER = """
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk
print(Gtk.Clipboard.get(Gdk.SELECTION_PRIMARY).wait_for_text() or "", end="")
"""
PASTED = "geschummelt"


def focused(name):
    return wait_for(f"focus on {name}", lambda: has(field(name), pyatspi.STATE_FOCUSED))


def scenario():
    box = wait_for("start question", lambda: a11y.top_window(lambda n: n == "Bestätigen"))
    check(box is not None, "no start question")
    focus_x_window("^Best")
    keys("Return")
    dialog("Trainingsbereich wählen")
    focus_x_window("^Trainingsbereich w")
    keys("Return")
    dialog("Trainingsdatei wählen")
    focus_x_window("^Trainingsdatei w")
    keys("Return")
    wait_status(r"Zeile: 1/2")
    wait_status(r"Modus: Nachtippen")
    wait_text("Vorlage", LINES[0])
    focus_main()
    focused("Vorlage")

    # The template read key by key: the caret the screen reader follows moves with the keys.
    vorlage = field("Vorlage")
    check(not vorlage.getState().contains(pyatspi.STATE_EDITABLE), "the template is announced as editable")
    n = len(LINES[0])
    for key, where in (("Right", 1), ("Right", 2), ("Right", 3), ("End", n), ("Left", n - 1), ("Home", 0),
                       ("ctrl+End", n), ("ctrl+Home", 0)):
        keys(key)
        try:
            wait_for(f"template caret at {where} after {key}", lambda: caret("Vorlage") == where, 5.0)
        except Failed as e:
            check(False, f"{e}; caret at {caret('Vorlage')}")
    # Selecting by keyboard leaves the template as it is and puts it into the X selection.
    keys("shift+End")
    try:
        wait_for("template selected", lambda: vorlage.queryText().getNSelections() == 1, 5.0)
    except Failed as e:
        check(False, str(e))
    keys("Home")
    check(text_of(vorlage) == LINES[0], f"the template changed: {text_of(vorlage)!r}")
    check(text_of(field("Eingabe")) == "", "keys in the template wrote into the input field")

    # A middle-click pastes the X selection in other programs; here it must insert nothing.
    owner = subprocess.Popen([sys.executable, "-c", SELECTION_OWNER, PASTED], stdout=subprocess.PIPE, text=True)
    try:
        check(owner.stdout.readline().strip() == "ready", "no program took the X selection")
        held = subprocess.run([sys.executable, "-c", SELECTION_READER], capture_output=True, text=True,
                              timeout=30).stdout
        check(held == PASTED, f"the X selection holds {held!r}, not {PASTED!r}")
        x, y, w, h = field("Eingabe").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdo("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        xdo("click", "2")
        xdo("click", "1")  # the focus to the input field, as a learner would click into it
        focused("Eingabe")
    finally:
        owner.kill()
        owner.wait()
    check(caret("Eingabe") == 0, f"caret at {caret('Eingabe')} after the clicks")

    # Line 1 with dead keys; anything the click had pasted would stand in the field as well.
    type_german(LINES[0])
    wait_text("Eingabe", LINES[0])
    keys("Return")
    wait_status(r"Zeile: 2/2")
    wait_status(r"Fehler: 0")
    wait_text("Vorlage", LINES[1])

    explore_keyboard()

    # Line 2 wrong in its last letter (è for ê), then mended.
    focus_main()
    wrong = LINES[1][:-1] + "è"
    type_german(wrong)
    wait_text("Eingabe", wrong)
    keys("Return")
    wait_status(r"Fehler: 1")
    kept = LINES[1].rsplit(" ", 1)[0]
    wait_text("Eingabe", kept)
    type_german(LINES[1][len(kept):])
    wait_text("Eingabe", LINES[1])
    keys("Return")

    # The end: the completion dialog, then the log is offered and read over the bus.
    dialog("Das Training ist abgeschlossen")
    focus_x_window("^Das Training ist abgeschlossen")
    keys("Escape")
    wait_for("question to show the log", lambda: a11y.top_window(lambda n: n == "Bestätigen"))
    focus_x_window("^Best")
    keys("Return")
    viewer = dialog("Protokoll lesen")
    text_field = wait_for("log text", lambda: find(viewer, lambda o: o.name == "Protokoll lesen"
                                                    and o.getRole() != pyatspi.ROLE_FRAME
                                                    and o.getRole() != pyatspi.ROLE_DIALOG))
    log = text_of(text_field).replace("\r\n", "\n").replace("\r", "\n")
    for expected in (f"Trainingstitel: {TITLE}", f"Zeile: 1/2 (Richtig)\nText: {LINES[0]}",
                     f"Zeile: 2/2 (Falsch)\nText: {LINES[1]}\nGetippt: {wrong}",
                     f"Zeile: 2/2 (Richtig)\nText: {LINES[1]}", "Fehleingaben: 1"):
        check(expected in log, f"the log viewer lacks {expected!r}: {log!r}")
    focus_x_window("^Protokoll lesen")
    keys("Escape")

    # The file beside: every title gets its log, colon and all; written in Windows-1252.
    folder = os.path.join(os.environ["HOME"], "Documents", "Tastwerk")
    files = wait_for("the log file", lambda: glob.glob(os.path.join(glob.escape(folder), f"*_{AREA}_{TITLE}.pro")), 5.0)
    with open(files[0], "rb") as f:
        saved = f.read().decode("cp1252").replace("\r\n", "\n").replace("\r", "\n")
    check(f"Getippt: {wrong}" in saved, f"the log file lacks the typed line: {saved!r}")


def explore_keyboard():
    """Ctrl+T: each key is named with its finger through the speech service, dead keys too, and
    nothing reaches the input field; two Escapes end it."""
    path = os.environ.get("TW_SPEECH_LOG")
    if not path or not os.path.exists(path):
        check(os.environ.get("CI") != "true", "no private speech service (scripts/with-services.sh)")
        print("SKIPPED: exploring the keyboard, no private speech service")
        return
    speech = SpeechLog(path)
    mark = speech.mark()
    focus_main()
    keys("ctrl+t")
    wait_status(r"Modus: Tastatur erkunden")
    # Each key is waited for before the next, so that no announcement cuts off the one before.
    # (Dead keys are named by the same table; xdotool reaches them here only through AltGr.)
    for key, said in (("f", "f: linker Zeigefinger, Grundreihe, mit Tastmarke"),
                      ("Shift_R", "Umschalt rechts: rechter kleiner Finger")):
        keys(key)
        try:
            wait_for(f"{key} named", lambda: any(said in t for t in speech.queued_since(mark)), 20.0)
        except Failed:
            check(False, f"{key}: heard only {speech.queued_since(mark)!r}")
    check(text_of(field("Eingabe")) == "", f"exploring wrote {text_of(field('Eingabe'))!r} into the input field")
    keys("Escape")
    keys("Escape")
    wait_status(r"Modus: Nachtippen")


def main():
    os.makedirs(OUT, exist_ok=True)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, capture_output=True)
    # A screen reader runs: exploring the keyboard speaks through it.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:ScreenReaderEnabled", "variant:boolean:true"], check=True, capture_output=True)
    home = os.environ["HOME"]
    exe = program_folder(home)
    settings(os.environ["XDG_CONFIG_HOME"])
    german_keymap()
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_IM_MODULE="compose")
    log = open(os.path.join(OUT, "tastwerk-eingabe.log"), "w")
    proc = subprocess.Popen([exe], stdout=log, stderr=subprocess.STDOUT, cwd=home, env=env)
    try:
        scenario()
    except Failed as e:
        problems.append(str(e))
        print("FAIL:", e)
        screenshot("screenshot-eingabe-failure.png")
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        log.close()
    if problems:
        print(f"{len(problems)} problem(s); screenshot and program output in {OUT}")
        return 1
    print("dead keys, template caret and middle-click passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
