"""Reading the trainer over the accessibility bus and typing into it through XTEST, as a blind
learner's screen reader and keyboard would. Shared by the live walk-throughs."""
import os
import re
import subprocess
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi  # noqa: E402

TIMEOUT = 15.0
SUFFIX = " - Tastwerk V1.31"
OUT = "."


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


# Lists may hold thousands of rows (the voice list): a walk never enters them.
CONTAINERS = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE,
              pyatspi.ROLE_LIST_BOX}


def walk(obj, depth=0, into_lists=True):
    yield obj
    if depth > 30 or (not into_lists and depth > 0 and obj.getRole() in CONTAINERS):
        return
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1, into_lists)


def find(root, pred, into_lists=True):
    for o in walk(root, into_lists=into_lists):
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


def has(o, state):
    return o.getState().contains(state)


def showing(o):
    return has(o, pyatspi.STATE_SHOWING)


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


def type_text(s, delay=30):
    xdo("type", "--clearmodifiers", "--delay", str(delay), "--", s)


problems = []


def check(cond, message):
    if not cond:
        problems.append(message)
        print("FAIL:", message)
    return cond


def check_focusable_names(window, where, into_lists=True):
    focusable = 0
    for o in walk(window, into_lists=into_lists):
        st = o.getState()
        if st.contains(pyatspi.STATE_FOCUSABLE) and st.contains(pyatspi.STATE_SHOWING):
            focusable += 1
            check(o.name.strip() != "", f"{where}: focusable {o.getRoleName()} without a name")
    check(focusable > 0, f"{where}: no focusable control found")


def dialog(title):
    return wait_for(f"dialog {title!r}", lambda: top_window(lambda n: n == title))


def focused_in(window):
    """The control of the window that has the keyboard focus (a list counts as one control)."""
    return find(window, lambda o: o is not window and has(o, pyatspi.STATE_FOCUSED), into_lists=False)


def main_frame():
    return top_window(lambda n: n.endswith(SUFFIX))


def status(prefix):
    label = find(main_frame(), lambda o: o.getRole() == pyatspi.ROLE_LABEL and o.name.startswith(prefix))
    return label.name if label else None


def wait_status(pattern):
    return wait_for(f"status field matching {pattern!r}",
                    lambda: (lambda s: s if s and re.fullmatch(pattern, s) else None)(
                        status(pattern.split(":")[0] + ":")))


def field(name):
    return wait_for(f"field {name!r}", lambda: find(main_frame(), lambda o: o.name == name))


def caret(name):
    return field(name).queryText().caretOffset


def wait_text(name, expected):
    try:
        wait_for(f"{name} text {expected!r}", lambda: text_of(field(name)) == expected, 5.0)
    except Failed:
        check(False, f"{name} holds {text_of(field(name))!r}, expected {expected!r}")


def focus_main():
    focus_x_window(re.escape(SUFFIX) + "$")


def screenshot(name):
    subprocess.run(["import", "-window", "root", os.path.join(OUT, name)], check=False)
