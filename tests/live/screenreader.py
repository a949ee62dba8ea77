"""The trainer as a screen reader sees it: keys go in through xdotool (XTEST), and everything is
read back over the accessibility bus. Run by screenreader.sh inside a private X server and session."""
import os
import re
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi  # noqa: E402

PROGRAM, OUT = sys.argv[1], sys.argv[2]
TIMEOUT = 15.0
SUFFIX = " - Tastwerk V1.31"


class Failed(Exception):
    pass


def wait_for(what, fn, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            result = fn()
            if result:
                return result
        except Exception as e:  # objects vanish while windows open and close
            last = e
        time.sleep(0.05)
    raise Failed(f"timed out waiting for {what}" + (f" (last error: {last})" if last else ""))


def walk(obj, depth=0):
    yield obj
    if depth > 30:
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, pred):
    for o in walk(root):
        if pred(o):
            return o
    return None


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Tastwerk":
            # Read live values: nobody runs the event loop that keeps a cache current.
            try:
                a.set_cache_mask(Atspi.Cache.NONE)
            except AttributeError:
                pass
            return a
    return None


def showing(o):
    return o.getState().contains(pyatspi.STATE_SHOWING)


def top_window(name_pred):
    a = app()
    if a is None:
        return None
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w is not None and name_pred(w.name) and showing(w):
            return w
    return None


def text_of(o):
    return o.queryText().getText(0, -1)


def caret(name):
    return field(name).queryText().caretOffset


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def focus_x_window(title_regex):
    """Gives the X window with that title the keyboard: there is no window manager to do it."""
    def search():
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_regex],
                           capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[-1] if ids else None
    wid = wait_for(f"X window {title_regex!r}", search)
    xdo("windowfocus", "--sync", wid)


def keys(*names):
    xdo("key", "--clearmodifiers", "--delay", "30", *names)


def type_text(s):
    xdo("type", "--clearmodifiers", "--delay", "30", "--", s)


problems = []


def check(cond, message):
    if not cond:
        problems.append(message)
        print("FAIL:", message)


def check_focusable_names(window, where):
    focusable = 0
    for o in walk(window):
        st = o.getState()
        if st.contains(pyatspi.STATE_FOCUSABLE) and st.contains(pyatspi.STATE_SHOWING):
            focusable += 1
            check(o.name.strip() != "", f"{where}: focusable {o.getRoleName()} without a name")
    check(focusable > 0, f"{where}: no focusable control found")


def dialog(title):
    return wait_for(f"dialog {title!r}", lambda: top_window(lambda n: n == title))


def list_items(window):
    lst = wait_for("list", lambda: find(window, lambda o: o.getRole() == pyatspi.ROLE_LIST))
    return [lst.getChildAtIndex(i).name for i in range(lst.childCount)]


def status(prefix):
    frame = main_frame()
    label = find(frame, lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith(prefix))
    return label.name if label else None


def wait_status(pattern):
    return wait_for(f"status field matching {pattern!r}",
                    lambda: (lambda s: s if s and re.fullmatch(pattern, s) else None)(
                        status(pattern.split(":")[0] + ":")))


def main_frame():
    return top_window(lambda n: n.endswith(SUFFIX))


def field(name):
    return wait_for(f"field {name!r}", lambda: find(main_frame(), lambda o: o.name == name))


def wait_text(name, expected):
    def same():
        t = text_of(field(name))
        return t == expected
    try:
        wait_for(f"{name} text {expected!r}", same, 5.0)
    except Failed:
        check(False, f"{name} holds {text_of(field(name))!r}, expected {expected!r}")


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(OUT, name)], check=False)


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


def main():
    os.makedirs(OUT, exist_ok=True)
    # The accessibility bus must be up before the program asks for it.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, capture_output=True)
    log = open(os.path.join(OUT, "tastwerk.log"), "w")
    proc = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT, cwd=os.environ["HOME"])
    try:
        scenario()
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
