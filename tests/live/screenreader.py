"""The trainer as a screen reader sees it: keys go in through xdotool (XTEST), and everything is
read back over the accessibility bus. Run by screenreader.sh inside a private X server and session."""
import os
import re
import signal
import subprocess
import sys

import pyatspi

import a11y
from a11y import (SUFFIX, Failed, app, caret, check, check_focusable_names, dialog, field, find,
                  focus_x_window, keys, main_frame, problems, screenshot, showing, status, text_of, top_window,
                  type_text, wait_for, wait_status, wait_text)
from optionen import VOICE_A, change_voice, nachtippen_run, reset_then_cancel, speak_line_with, walk_options
from spoken import BrailleLog, SpeechLog
from schrift import font_settings
from vordergrund import second_start

PROGRAM, OUT = sys.argv[1], sys.argv[2]
a11y.OUT = OUT
CI = os.environ.get("CI") == "true"


def list_items(window):
    lst = wait_for("list", lambda: find(window, lambda o: o.getRole() == pyatspi.ROLE_LIST))
    return [lst.getChildAtIndex(i).name for i in range(lst.childCount)]


def scenario():
    # Start question: area and file are not chosen yet.
    box = wait_for("start question", lambda: top_window(lambda n: n == "Bestätigen"))
    question = find(box, lambda o: "Trainingsbereich" in (o.name or "") or "Trainingsbereich" in (o.description or ""))
    check(question is not None, "start question does not mention the training area")
    check_focusable_names(box, "start question")
    focus_x_window("^Best")
    keys("Return")  # "Ja" is the default button

    areas = dialog("Trainingsbereich wählen")
    check_focusable_names(areas, "area dialog")
    area_names = list_items(areas)
    check(len(area_names) >= 2, f"area list too short: {area_names}")
    focus_x_window("^Trainingsbereich w")
    keys("Return")

    files = dialog("Trainingsdatei wählen")
    check_focusable_names(files, "file dialog")
    file_names = list_items(files)
    check(len(file_names) >= 2, f"file list too short: {file_names}")
    focus_x_window("^Trainingsdatei w")
    keys("Return")

    caption = area_names[0] + SUFFIX
    wait_for(f"caption {caption!r}", lambda: top_window(lambda n: n == caption))
    wait_status(r"Zeile: 1/\d+")
    wait_status(r"Fehler: 0")
    wait_status(r"Modus: (Nachtippen|Überschreiben)")
    frame = main_frame()
    check(find(frame, lambda o: o.name == file_names[0]) is not None,
          f"no control is named after the file title {file_names[0]!r}")
    check_focusable_names(frame, "main window")

    # The second file through the menu: Alt+K opens "Aktionen", d picks "Trainings&datei wählen...".
    focus_x_window(re.escape(SUFFIX) + "$")
    keys("alt+k")
    item = wait_for("open menu with \"Trainingsdatei wählen...\"",
                    lambda: find(app(), lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and showing(o)
                                 and o.name.replace("&", "").startswith("Trainingsdatei w")))
    check(item.getState().contains(pyatspi.STATE_ENABLED), "\"Trainingsdatei wählen...\" is disabled")
    # Menu items take no keyboard focus of their own; the arrow keys select them, so each needs a name.
    entries = [c for c in item.parent if c.getRole() == pyatspi.ROLE_MENU_ITEM and showing(c)]
    check(len(entries) > 1 and all(c.name.strip() for c in entries),
          f"menu Aktionen: items without a name among {[c.name for c in entries]}")
    keys("d")
    files = dialog("Trainingsdatei wählen")
    focus_x_window("^Trainingsdatei w")
    keys("Down", "Return")
    wait_for(f"title {file_names[1]!r}",
             lambda: find(main_frame(), lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name == file_names[1]))
    zeilen = wait_status(r"Zeile: 1/\d+")
    total = zeilen.split("/")[1]

    # The default mode shows the line in the input field and the learner types over it; the caret
    # marks how far the line is typed.
    check(status("Modus:") == "Modus: Überschreiben", f"unexpected mode: {status('Modus:')}")
    vorlage = find(main_frame(), lambda o: o.name == "Vorlage")
    check(vorlage is None or not showing(vorlage), "the template field is shown while typing over it")
    line = wait_for("a line to type", lambda: text_of(field("Eingabe")))
    print("line to type:", repr(line))
    check(caret("Eingabe") == 0, f"caret at {caret('Eingabe')} before typing")
    focus_x_window(re.escape(SUFFIX) + "$")
    wait_for("focus on Eingabe", lambda: field("Eingabe").getState().contains(pyatspi.STATE_FOCUSED), 5.0)

    # A wrong line: the last letter differs.
    wrong = line[:-1] + ("j" if line[-1] != "j" else "f")
    type_text(wrong)
    wait_text("Eingabe", wrong)
    check(caret("Eingabe") == len(wrong), f"caret at {caret('Eingabe')} after typing {wrong!r}")
    keys("Return")
    wait_status(r"Fehler: 1")
    check(status("Zeile:") == zeilen, f"a wrong line moved on: {status('Zeile:')}")
    # Cut back to the last correct word: the line is shown again, the caret after the kept part.
    wait_text("Eingabe", line)
    kept = caret("Eingabe")
    check(0 <= kept < len(wrong) and (kept == 0 or " " in line[kept - 1:kept + 1]),
          f"after the wrong line the caret is at {kept} in {line!r}")

    # The rest of the line, correct this time.
    type_text(line[kept:])
    wait_text("Eingabe", line)
    check(caret("Eingabe") == len(line), f"caret at {caret('Eingabe')} after the correct line")
    keys("Return")
    wait_status(rf"Zeile: 2/{total}")
    check(status("Fehler:") == "Fehler: 1", f"errors after the correct line: {status('Fehler:')}")
    wait_for("the next line", lambda: text_of(field("Eingabe")) not in ("", line), 5.0)
    check(caret("Eingabe") == 0, f"caret at {caret('Eingabe')} on the new line")
    check_focusable_names(main_frame(), "main window while training")
    screenshot("screenshot.png")
    progress(file_names[1])


def progress(file_title):
    """Ctrl+F: the runs as a table whose every cell a screen reader reads with its column header;
    the line just finished is already stored."""
    keys("ctrl+f")
    window = dialog("Fortschritt")
    check_focusable_names(window, "progress window")
    table = wait_for("the table of runs", lambda: find(window, lambda o: o.getRole() == pyatspi.ROLE_TABLE
                                                       and o.name.startswith("Übungen")))
    t = table.queryTable()
    headers = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    for name in ("Datum", "Datei", "Anschläge pro Minute", "Fehler auf 100"):
        check(name in headers, f"progress table: no column {name!r} among {headers}")
    wait_for("a stored run", lambda: table.queryTable().nRows >= 1, 10.0)
    t = table.queryTable()
    row = {headers[c]: t.getAccessibleAt(0, c).name for c in range(t.nColumns)}
    print("progress row:", row)
    check(row.get("Datei") == file_title, f"progress table: the newest run is {row}, not {file_title!r}")
    check(row.get("Zeilen") == "1", f"progress table: lines of the run {row.get('Zeilen')!r}, expected 1")
    focused = wait_for("focus in the table", lambda: find(table, lambda o: o.getState().contains(pyatspi.STATE_FOCUSED)), 5.0)
    check(bool(focused.name), "the focused cell has no name")
    focus_x_window("^Fortschritt$")
    keys("Escape")
    wait_for("the progress window to close", lambda: top_window(lambda n: n == "Fortschritt") is None)
    focus_x_window(re.escape(SUFFIX) + "$")


def options_and_voices(speech, braille):
    """The options walked with Tab; the other mode and a voice chosen; a run in that mode; then
    another voice, which must be the one that speaks the line."""
    mark = speech.mark() if speech else None
    walk_options(speech, braille, VOICE_A if speech else "German")
    line = text_of(field("Vorlage"))
    if speech:
        speak_line_with(speech, mark, line, VOICE_A, "after choosing a voice")
    nxt, mark = nachtippen_run(speech)
    if speech:
        speak_line_with(speech, mark, nxt, VOICE_A, "on the next line")
        change_voice(speech)
        reset_then_cancel(speech)


def services():
    """The logs of the private speech service and braille display (scripts/with-services.sh)."""
    path = os.environ.get("TW_SPEECH_LOG")
    speech = SpeechLog(path) if path and os.path.exists(path) else None
    path = os.environ.get("TW_BRAILLE_LOG")
    braille = BrailleLog(path) if path and os.path.exists(path) else None
    if speech is None:
        message = "no private speech service (scripts/with-services.sh): voices and announcements not checked"
        if CI:
            check(False, message)
        else:
            print("SKIPPED:", message)
    return speech, braille


def main():
    os.makedirs(OUT, exist_ok=True)
    # The accessibility bus must be up before the program asks for it.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, capture_output=True)
    # A screen reader runs: the trainer then announces through it (speech and braille).
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:ScreenReaderEnabled", "variant:boolean:true"], check=True, capture_output=True)
    speech, braille = services()
    log = open(os.path.join(OUT, "tastwerk.log"), "w")
    proc = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT, cwd=os.environ["HOME"])
    try:
        scenario()
        options_and_voices(speech, braille)
        font_settings(speech)
        second_start(PROGRAM)
    except Failed as e:
        problems.append(str(e))
        print("FAIL:", e)
        screenshot("screenshot-failure.png")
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
    print("screen reader walk-through passed; screenshot in", os.path.join(OUT, "screenshot.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
