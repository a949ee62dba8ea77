"""The options dialog as a blind learner uses it: every control reached with Tab in its order and
named, the announcements of the screen reader, the mode switched for a run, the voice changed."""
import re
import time

import pyatspi

from a11y import (CONTAINERS, Failed, caret, check, check_focusable_names, dialog, field, focus_main, focus_x_window,
                  find, focused_in, has, keys, screenshot, showing, status, text_of, type_text, wait_for,
                  wait_status, wait_text)

TITLE = "Optionen einstellen"
GROUP = "Sprachunterstützung"
# The controls in their Tab order, as a screen reader names them; the group is one stop, on its
# chosen item.
ORDER = [
    ("Vorlage überschreiben", None),
    ("Verstecke Vorlage beim Nachtippen", None),
    ("Korrekturmöglichkeit", None),
    ("Groß-/Kleinschreibung beachten", None),
    ("Textcursor groß", None),
    ("Protokollierung", None),
    ("Audiotexte wiedergeben", None),
    ("Fehler erklären", None),
    ("Sounds wiedergeben", None),
    ("Sounds", None),
    (GROUP + "/Ein", None),
    ("Stimmen", None),
    (r"Lautstärke \(5-100\):?", pyatspi.ROLE_TEXT),
    (r".*Lautstärke.*", "not text"),
    (r"Geschwindigkeit \(-10-\+10\):?", pyatspi.ROLE_TEXT),
    (r".*Geschwindigkeit.*", "not text"),
    ("Standard", pyatspi.ROLE_PUSH_BUTTON),
    ("OK", pyatspi.ROLE_PUSH_BUTTON),
    ("Abbrechen", pyatspi.ROLE_PUSH_BUTTON),
]
VOICES = ORDER.index(("Stimmen", None))  # the voice list's stop; the volume field follows it
ANNOUNCED = ["Sprachunterstützung", "Stimmen", "Lautstärke 5 bis 100", "Geschwindigkeit -10 bis +10"]
# Two voices of the speech service, told apart in its log by their names.
VOICE_A, VOICE_B = "German+Adam", "German+klatt"


def label(o):
    if o.getRole() == pyatspi.ROLE_RADIO_BUTTON and o.parent is not None:
        return f"{o.parent.name}/{o.name}"
    return o.name


def matches(o, expected):
    name, role = expected
    if not re.fullmatch(name, label(o)):
        return False
    if role == "not text":
        return o.getRole() != pyatspi.ROLE_TEXT
    return role is None or o.getRole() == role


def key_of(o):
    return (o.getRoleName(), label(o), o.getIndexInParent())


def move_focus(dlg, key, before):
    """Presses a key and returns the control that then has the focus (it must be another one)."""
    keys(key)
    return wait_for(f"focus to move on from {label(before)!r} with {key}",
                    lambda: (lambda o: o if o is not None and key_of(o) != key_of(before) else None)(
                        focused_in(dlg)), 5.0)


def voice_list(dlg):
    return wait_for("voice list", lambda: find(
        dlg, lambda o: o.name == "Stimmen" and o.getRole() in CONTAINERS, into_lists=False))


def selected_voice(lst):
    table = lst.queryTable()
    rows = table.getSelectedRows()
    return table.getAccessibleAt(rows[0], 0).name if rows else None


def choose_voice(dlg, name):
    """Picks a voice by typing the start of its description, as a learner would in a long list."""
    lst = voice_list(dlg)
    want = f"{name} (de, "  # then the voice's family
    for _ in range(3):
        type_text(f"{name} ", delay=10)
        try:
            return wait_for(f"voice {want!r} selected", lambda: (selected_voice(lst) or "").startswith(want), 5.0)
        except Failed:
            time.sleep(0.5)  # the list starts a new search after this pause
    check(False, f"voice {want!r} could not be chosen; selected: {selected_voice(lst)!r}")
    return False


def open_options():
    focus_main()
    keys("ctrl+o")
    dlg = dialog(TITLE)
    focus_x_window(f"^{TITLE}$")
    first = wait_for("focus on the first check box", lambda: (lambda o: o if o is not None and matches(
        o, ORDER[0]) else None)(focused_in(dlg)), 5.0)
    return dlg, first


def close_with_ok(dlg):
    keys("alt+k")  # "O&K"
    wait_for("options dialog closed", lambda: not showing(dlg), 5.0)


def walk_options(speech, braille, voice):
    """First visit: switches to typing below the template, speech "Ein" with the voice, and checks
    the Tab order and what the screen reader is told on the way."""
    marks = (speech.mark() if speech else None, braille.mark() if braille else None)
    dlg, cur = open_options()
    check_focusable_names(dlg, "options dialog", into_lists=False)
    cb1, cb8 = cur, find_named(dlg, ORDER[1][0])
    check(has(cb1, pyatspi.STATE_CHECKED), "typing over the template is not the mode at the start")
    check(not has(cb8, pyatspi.STATE_ENABLED), "hiding the template is offered while typing over it")
    keys("space")
    wait_for("mode check box cleared and hiding the template offered",
             lambda: not has(cb1, pyatspi.STATE_CHECKED) and has(cb8, pyatspi.STATE_ENABLED), 5.0)

    seen = [cur]
    while cur.getRole() != pyatspi.ROLE_RADIO_BUTTON and len(seen) < len(ORDER):
        cur = move_focus(dlg, "Tab", cur)
        seen.append(cur)
    # A screen reader runs and nothing is stored yet: the trainer speaks through it ("Ein").
    check(cur.getRole() == pyatspi.ROLE_RADIO_BUTTON and label(cur) == GROUP + "/Ein",
          f"Tab reached {label(cur)!r}, expected the chosen speech item {GROUP}/Ein")
    lst = voice_list(dlg)
    check(has(lst, pyatspi.STATE_ENABLED), "voice list disabled with speech \"Ein\"")
    ein = find_named(dlg, "Ein", pyatspi.ROLE_RADIO_BUTTON)
    for _ in range(2):
        if not has(ein, pyatspi.STATE_CHECKED):
            cur = move_focus(dlg, "Up", cur)
    wait_for("speech \"Ein\" chosen and the voice list enabled",
             lambda: has(ein, pyatspi.STATE_CHECKED) and has(lst, pyatspi.STATE_ENABLED), 5.0)
    seen[-1] = cur  # the group's stop is now on "Ein": Tab must leave the group from there

    cur = move_focus(dlg, "Tab", cur)
    seen.append(cur)
    if check(matches(cur, ORDER[VOICES]), f"after the speech group Tab reached {label(cur)!r}"):
        # The first row is the screen reader, which takes neither volume nor rate.
        volume = find_named(dlg, ORDER[VOICES + 1][0], pyatspi.ROLE_TEXT)
        keys("Home")
        wait_for("the screen reader row selected", lambda: selected_voice(lst) == "ScreenReader (JAWS/NVDA)", 5.0)
        check(not has(volume, pyatspi.STATE_ENABLED), "volume enabled for the screen reader")
        choose_voice(dlg, voice)
        wait_for("volume enabled for a voice", lambda: has(volume, pyatspi.STATE_ENABLED), 5.0)
    while len(seen) <= len(ORDER) and not (len(seen) > 1 and matches(seen[-1], ORDER[0])):
        cur = move_focus(dlg, "Tab", cur)
        seen.append(cur)
    names = [label(o) for o in seen]
    print("Tab order:", names)
    for o in seen:
        check(o.name.strip() != "", f"focused {o.getRoleName()} without a name")
    check(len(seen) == len(ORDER) + 1 and all(matches(o, e) for o, e in zip(seen, ORDER + [ORDER[0]])),
          f"Tab order {names}, expected {[n for n, _ in ORDER]} and back to the first")
    back = move_focus(dlg, "shift+Tab", cur)
    check(matches(back, ORDER[-1]), f"Shift+Tab from the first control reached {label(back)!r}")
    screenshot("screenshot-options.png")

    check_announcements(speech, braille, marks)
    close_with_ok(dlg)


def find_named(dlg, name, role=None):
    return wait_for(f"control {name!r}", lambda: find(
        dlg, lambda o: re.fullmatch(name, o.name) is not None and (role is None or o.getRole() == role),
        into_lists=False), 5.0)


def check_announcements(speech, braille, marks):
    """The dialog tells the screen reader about the speech group, the voice list and the two value
    fields: to be heard (queued at the speech service) and shown on the braille display."""
    if speech:
        print("announced:", [q for q in speech.queued_since(marks[0]) if q in ANNOUNCED])
        try:
            wait_for("announcements queued at the speech service",
                     lambda: all(a in speech.queued_since(marks[0]) for a in ANNOUNCED), 5.0)
        except Failed:
            check(False, f"announcements heard: {[q for q in speech.queued_since(marks[0]) if len(q) < 40]}, "
                         f"expected all of {ANNOUNCED}")
    if braille:
        print("shown in braille:", braille.shown_since(marks[1]))
        try:
            wait_for("announcements on the braille display",
                     lambda: all(a in braille.shown_since(marks[1]) for a in ANNOUNCED), 5.0)
        except Failed:
            check(False, f"braille display showed {braille.shown_since(marks[1])}, expected all of {ANNOUNCED}")


def nachtippen_run(speech):
    """Typing below the template: the input field starts empty, a wrong line is cut back to its
    last correct word, the correct line moves on."""
    wait_status(r"Modus: Nachtippen")
    zeilen = wait_status(r"Zeile: \d+/\d+")
    nr, total = (int(x) for x in zeilen.split(": ")[1].split("/"))
    fehler = int(status("Fehler:").split(": ")[1])
    vorlage = field("Vorlage")
    check(showing(vorlage), "the template field is not shown while typing below it")
    line = wait_for("the line in the template field", lambda: text_of(field("Vorlage")))
    print("line to type below the template:", repr(line))
    wait_text("Eingabe", "")
    # A new line puts the focus on the template; the first key typed there moves to the input field.
    focus_main()
    wait_for("focus on the template", lambda: has(field("Vorlage"), pyatspi.STATE_FOCUSED), 5.0)

    wrong = line[:-1] + ("j" if line[-1] != "j" else "f")
    type_text(wrong)
    wait_text("Eingabe", wrong)
    check(has(field("Eingabe"), pyatspi.STATE_FOCUSED), "typing in the template left the focus there")
    check(text_of(field("Vorlage")) == line, "typing in the template changed it")
    keys("Return")
    wait_status(rf"Fehler: {fehler + 1}")
    check(status("Zeile:") == zeilen, f"a wrong line moved on: {status('Zeile:')}")
    kept = wait_for("the typed text cut back", lambda: (lambda t: [t] if t != wrong else None)(
        text_of(field("Eingabe"))), 5.0)[0]
    k = len(kept)
    check(line.startswith(kept) and k < len(wrong) and (k == 0 or " " in line[k - 1:k + 1]),
          f"after the wrong line the input field holds {kept!r} of {line!r}")
    check(caret("Eingabe") == len(kept), f"caret at {caret('Eingabe')} after cutting back to {kept!r}")
    check(text_of(field("Vorlage")) == line, "the template changed after a wrong line")

    type_text(line[len(kept):])
    wait_text("Eingabe", line)
    mark = speech.mark() if speech else None
    keys("Return")
    wait_status(rf"Zeile: {nr + 1}/{total}")
    check(status("Fehler:") == f"Fehler: {fehler + 1}", f"errors after the correct line: {status('Fehler:')}")
    wait_text("Eingabe", "")
    nxt = wait_for("the next line in the template field", lambda: (lambda t: t if t != line else None)(
        text_of(field("Vorlage"))), 5.0)
    wait_for("focus back on the template", lambda: has(field("Vorlage"), pyatspi.STATE_FOCUSED), 5.0)
    screenshot("screenshot-nachtippen.png")
    return nxt, mark


def words(text):
    return re.sub(r"\W+", " ", text).strip()


def a_word(line):
    found = re.findall(r"[^\W\d_]{2,}", line)
    return max(found, key=len) if found else None


def spoken_line(speech, mark, word, what):
    """The first text after the mark that carries the word of the line, with its voice."""
    try:
        return wait_for(what, lambda: next(((v, t) for v, t in speech.spoken_since(mark) if word in t), None), 10.0)
    except Failed:
        check(False, f"{what}: nothing with {word!r} was spoken; heard {speech.spoken_since(mark)[-5:]}")
        return None, None


def speak_line_with(speech, mark, line, voice, after):
    """The line is spoken in the voice by itself (speech "Ein") and again on Ctrl+Up."""
    word = a_word(line)
    if not check(word is not None, f"no word to listen for in {line!r}"):
        return
    v, text = spoken_line(speech, mark, word, f"the line spoken by itself {after}")
    if text is not None:
        print(f"spoken by itself in {v}: {text!r}")
        check(v == voice, f"the line was spoken by itself in {v!r} {after}, expected {voice!r}")
    mark = speech.mark()
    focus_main()
    keys("ctrl+Up")  # "Text &sprechen"
    v, text = spoken_line(speech, mark, word, f"the line spoken on Ctrl+Up {after}")
    if text is not None:
        print(f"spoken on Ctrl+Up in {v}: {text!r}")
        check(v == voice, f"Ctrl+Up spoke the line in {v!r} {after}, expected {voice!r}")


def change_voice(speech):
    """Choosing another voice in the options changes the voice in which the line is spoken."""
    dlg, cur = open_options()
    for _ in range(len(ORDER)):
        if matches(cur, ORDER[VOICES]):
            break
        cur = move_focus(dlg, "Tab", cur)
    if not check(matches(cur, ORDER[VOICES]), f"Tab did not reach the voice list, stopped at {label(cur)!r}"):
        keys("Escape")
        return
    check(selected_voice(voice_list(dlg)) == f"{VOICE_A} (de, speech-dispatcher)",
          "the chosen voice is not selected again")
    mark = speech.mark()
    choose_voice(dlg, VOICE_B)
    # Moving to a voice lets it say its own name (the service reads "+" as a pause).
    own = words(f"{VOICE_B} (de, speech-dispatcher)")
    try:
        wait_for(f"{own!r} spoken in its voice",
                 lambda: (VOICE_B, own) in [(v, words(t)) for v, t in speech.spoken_since(mark)], 10.0)
    except Failed:
        check(False, f"the chosen voice did not say its name; heard {speech.spoken_since(mark)[-5:]}")
    mark = speech.mark()
    close_with_ok(dlg)
    speak_line_with(speech, mark, text_of(field("Vorlage")), VOICE_B, "after choosing another voice")


def reset_then_cancel(speech):
    """"Standard" changes only the dialog: after Cancel the mode and the voice are as before."""
    dlg, cur = open_options()
    cb1 = cur
    keine = find_named(dlg, "Keine", pyatspi.ROLE_RADIO_BUTTON)
    check(not has(cb1, pyatspi.STATE_CHECKED), "the options do not show typing below the template")
    keys("alt+r")  # "Standa&rd"
    wait_for("the defaults in the dialog",
             lambda: has(cb1, pyatspi.STATE_CHECKED) and has(keine, pyatspi.STATE_CHECKED), 5.0)
    keys("Escape")
    wait_for("options dialog closed", lambda: not showing(dlg), 5.0)
    check(status("Modus:") == "Modus: Nachtippen", f"after Cancel the mode is {status('Modus:')!r}")
    check(showing(field("Vorlage")), "after Cancel the template field is hidden")
    line = text_of(field("Vorlage"))
    mark = speech.mark()
    focus_main()
    keys("ctrl+Up")
    v, text = spoken_line(speech, mark, a_word(line), "the line spoken on Ctrl+Up after Cancel")
    if text is not None:
        check(v == VOICE_B, f"after Cancel Ctrl+Up spoke in {v!r}, expected {VOICE_B!r}")
