"""The font dialog as a learner with low vision uses it, by keyboard alone: every control named in
its Tab order, the fields announced to the screen reader, a larger size and a yellow background
chosen, and the training fields drawn with them afterwards."""
import re
import subprocess

import pyatspi

from a11y import (CONTAINERS, Failed, check, dialog, field, focus_main, focus_x_window, focused_in, keys, screenshot,
                  showing, type_text, wait_for)
from optionen import key_of

TITLE = "Schrifteinstellungen"
# (name, role); the bridge names a combo box by its current entry, so those two go by description.
ORDER = [
    ("Schriftart", "list"),
    (r"Schriftgröße \(5-35\):?", pyatspi.ROLE_TEXT),
    ("Schriftgröße ändern", None),
    ("Fett", pyatspi.ROLE_CHECK_BOX),
    ("Schriftfarbe", pyatspi.ROLE_COMBO_BOX),
    ("Hintergrundfarbe", pyatspi.ROLE_COMBO_BOX),
    ("Vorschau", pyatspi.ROLE_TEXT),
    ("OK", pyatspi.ROLE_PUSH_BUTTON),
    ("Abbrechen", pyatspi.ROLE_PUSH_BUTTON),
]
SIZE = 20


def control(o):
    """A row of a list stands for its list."""
    while o is not None and o.parent is not None and o.parent.getRole() in CONTAINERS:
        o = o.parent
    return o


def label(o):
    return o.description if o.getRole() == pyatspi.ROLE_COMBO_BOX else o.name


def fits(o, expected):
    name, role = expected
    if role == "list":
        return o.getRole() in CONTAINERS and o.name == name
    return re.fullmatch(name, label(o)) is not None and (role is None or o.getRole() == role)


def move(dlg, key, before):
    keys(key)
    return wait_for(f"focus to move on from {label(before)!r} with {key}",
                    lambda: (lambda o: o if o is not None and key_of(o) != key_of(before) else None)(
                        control(focused_in(dlg))), 5.0)


def attributes(name):
    text = field(name).queryText()
    run = text.getAttributes(0)[0]  # "size:12;...;family-name:\"Arial\""
    return dict(a.split(":", 1) for a in run.split(";") if ":" in a)


def pixel(x, y):
    """The colour at a screen position, from a picture of the whole screen."""
    out = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    return tuple(int(v) for v in re.search(r"\((\d+),(\d+),(\d+)", out).groups())


def inside_corner(name):
    """A point near the lower left corner of a field, where neither text nor scroll bar is drawn."""
    e = field(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + 8, e.y + e.height - 8


def font_settings(speech):
    mark = speech.mark() if speech else None
    before = attributes("Vorlage")
    focus_main()
    keys("alt+a")
    keys("s")
    dlg = dialog(TITLE)
    focus_x_window(f"^{TITLE}$")
    # Shown with the focus on Abbrechen; a moment later the font list takes it and announces itself.
    cur = wait_for("focus on the font list", lambda: (lambda o: o if o is not None and fits(o, ORDER[0]) else None)(
        control(focused_in(dlg))), 5.0)
    seen = [cur]
    while len(seen) <= len(ORDER):
        cur = move(dlg, "Tab", cur)
        seen.append(cur)
    names = [label(o) for o in seen]
    print("Tab order:", names)
    check(all(fits(o, e) for o, e in zip(seen, ORDER + [ORDER[0]])),
          f"Tab order {names}, expected {[n for n, _ in ORDER]} and back to the font list")
    for o in seen:
        check(o.name.strip() != "", f"focused {o.getRoleName()} without a name")

    # The size is taken from the field when it is left; the background is one step down the list.
    cur = move(dlg, "Tab", cur)
    keys("End", "BackSpace", "BackSpace")
    type_text(str(SIZE))
    for _ in range(4):
        cur = move(dlg, "Tab", cur)
    if check(fits(cur, ORDER[5]), f"expected the background list, focus on {label(cur)!r}"):
        keys("Down")
        wait_for("a yellow background chosen", lambda: cur.name == "Gelb (Hintergrund)", 5.0)
    screenshot("screenshot-font.png")
    if speech:
        queued = speech.queued_since(mark)
        print("announced:", [q for q in queued if re.match(r"Schrift|Hintergrund", q)])
        for w in [r"Schriftart: .+", rf"Schriftgröße \(5 bis 35\): \d+", r"Schriftfarbe: \*Schwarz",
                  r"Hintergrundfarbe: \*Weiß \(Hintergrund\)"]:
            check(any(re.fullmatch(w, q) for q in queued), f"nothing like {w!r} announced")
    keys("alt+k")  # "O&K"
    wait_for("font dialog closed", lambda: not showing(dlg), 5.0)

    # The training fields are drawn in the new size on the new background.
    after = wait_for(f"the template in {SIZE} points",
                     lambda: (lambda a: a if a.get("size") == str(SIZE) else None)(attributes("Vorlage")), 5.0)
    print("template before:", before, "after:", after)
    check(before.get("size") != str(SIZE), f"the template was in {SIZE} points before")
    try:
        wait_for("the template on yellow", lambda: pixel(*inside_corner("Vorlage")) == (255, 255, 0), 5.0)
    except Failed:
        check(False, f"the template is drawn on {pixel(*inside_corner('Vorlage'))}, not on yellow")
    screenshot("screenshot-font-applied.png")
