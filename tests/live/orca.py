"""A learner's session beside a real Orca, driven by keys only (run by orca.sh, which starts the
services). What the learner hears and feels is read from the speech service's detailed log, the
stand-in braille display's log and a recording of the trainer's own sound sink."""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

import a11y
from a11y import Failed, caret, check, field, problems, text_of, wait_for, wait_status

PROGRAM, OUT = sys.argv[1], sys.argv[2]
a11y.OUT = OUT
SPEECH_LOG = os.environ["TW_SPEECH_LOG"]
BRAILLE_LOG = os.environ["TW_BRAILLE_LOG"]
SLOW = 60.0  # Orca, speech and a loaded machine: waits are long, and end as soon as the condition holds
TITLE = "Probe"
LINES = [("Lege die Zeigefinger auf f und j. Tippe: fff jjj {{grundreihe-01.mp3}}", "fff jjj"),
         ("Jetzt abwechselnd: fjf jfj {{grundreihe-02.mp3}}", "fjf jfj")]
TRAINER = ":Tastwerk:"  # our connections to the speech service
ORCA = ":Orca:"

# ---- The speech service's log -------------------------------------------------------------------
STAMP = re.compile(r"^\[(\w{3} \w{3} +\d+ [\d:]+ \d{4}) : (\d+)\]")
CLIENT = re.compile(r"speechd:\s+(\d+):DATA:\|SET self CLIENT_NAME \"?([^\"\s]+)", re.I)
SPEAK = re.compile(r"speechd:\s+(\d+):DATA:\|SPEAK\s*$", re.I)
QUEUED = re.compile(r"Queueing message \|(.*)\| with priority (\d)")
SENT = re.compile(r"Command sent to output module: \|(.*)\| \(")
ENDED = re.compile(r"Event from output module while speaking: \|702 END")
STOPPED = re.compile(r"INDEX MARK: __spd_stopped")


def plain(ssml):
    return re.sub(r"\s+", " ", re.sub(r"<[^>]*>", "", ssml)).strip()


class Speech:
    """Every message with its client, priority, when it was queued, spoken and ended, and how."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b""
        self.clients, self.speaking_fd, self.stamp = {}, None, 0.0
        self.queued = []  # dicts: client, text, prio, t
        self.spoken = []  # dicts: text, start, end, how ("end" or "stopped")

    def read(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            m = STAMP.match(line)
            if m:
                self.stamp = time.mktime(time.strptime(m.group(1), "%a %b %d %H:%M:%S %Y")) + int(m.group(2)) / 1e6
            if m := CLIENT.search(line):
                self.clients[m.group(1)] = m.group(2)
            elif m := SPEAK.search(line):
                self.speaking_fd = m.group(1)
            elif m := QUEUED.search(line):
                self.queued.append({"client": self.clients.get(self.speaking_fd, "?"), "text": plain(m.group(1)),
                                    "prio": int(m.group(2)), "t": self.stamp})
            elif m := SENT.search(line):
                self.spoken.append({"text": plain(m.group(1)), "start": self.stamp, "end": None, "how": None})
            elif ENDED.search(line) or STOPPED.search(line):
                open_ = [s for s in self.spoken if s["how"] is None]
                if open_:
                    open_[-1]["how"] = "end" if ENDED.search(line) else "stopped"
                    open_[-1]["end"] = self.stamp
        return self

    def mark(self):
        self.read()
        return len(self.queued)

    def since(self, mark, client=None):
        return [q for q in self.read().queued[mark:] if client is None or client in q["client"]]

    def outcome(self, text, after):
        """How the first spoken message with this text that started after `after` ended."""
        for s in self.read().spoken:
            if s["text"] == text and s["start"] >= after:
                return s["how"]
        return None

    def orca_intervals(self):
        orca_texts = {q["text"] for q in self.read().queued if ORCA in q["client"]}
        return [(s["start"], s["end"] or time.time(), s["text"]) for s in self.spoken if s["text"] in orca_texts]


def shown_lines():
    with open(BRAILLE_LOG, encoding="utf-8", errors="replace") as f:
        return [m.group(1).rstrip() for m in re.finditer(r'^Visual "(.*)"\s*$', f.read(), re.M)]


# ---- Keys and windows, as a learner's keyboard and window manager ------------------------------
def xdo(*args, check_=True):
    return subprocess.run(["xdotool", *args], check=check_, capture_output=True, text=True).stdout


def window(title_regex, timeout=SLOW):
    def search():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_regex],
                             capture_output=True, text=True).stdout.split()
        return ids[-1] if ids else None
    return wait_for(f"window {title_regex!r}", search, timeout)


def activate(title_regex):
    wid = window(title_regex)
    xdo("windowactivate", "--sync", wid, check_=False)
    return wid


def gone(title_regex, timeout=SLOW):
    wait_for(f"window {title_regex!r} closed", lambda: not subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", title_regex], capture_output=True, text=True).stdout.split(),
        timeout)


def keys(*names):
    for k in names:
        xdo("key", "--clearmodifiers", k)
        time.sleep(0.4)  # Orca echoes each key; a learner types no faster here


def type_slowly(text):
    for c in text:
        xdo("type", "--clearmodifiers", "--", c)
        time.sleep(0.35)


def quiet(speech, seconds=1.5, timeout=SLOW):
    """Waits until nothing new was queued for a while (Orca's announcements are done)."""
    end = time.monotonic() + timeout
    last, since = speech.mark(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.2)
        n = speech.mark()
        if n != last:
            last, since = n, time.monotonic()
        elif time.monotonic() - since >= seconds:
            return


# ---- The trainer's own sounds ------------------------------------------------------------------
class Recorder:
    RATE = 8000

    def __init__(self, path):
        self.path = path
        self.t0 = time.time()
        self.proc = subprocess.Popen(["parecord", "--device=nullsink.monitor", "--raw", "--format=s16le",
                                      f"--rate={self.RATE}", "--channels=1", "--latency-msec=20", path])

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def loud_stretches(self, min_len=1.0, gap=0.6, level=300):
        """(start, end) wall times of sounds longer than min_len: the audio texts, not the clicks."""
        import array
        data = array.array("h")
        with open(self.path, "rb") as f:
            raw = f.read()
        data.frombytes(raw[:len(raw) // 2 * 2])
        block = self.RATE // 20
        loud = [max(map(abs, data[i:i + block]), default=0) > level for i in range(0, len(data), block)]
        stretches, start, last = [], None, None
        for i, on in enumerate(loud):
            t = self.t0 + i / 20
            if on:
                if start is None or t - last > gap:
                    if start is not None:
                        stretches.append((start, last))
                    start = t
                last = t
        if start is not None:
            stretches.append((start, last))
        return [(a, b) for a, b in stretches if b - a >= min_len]


# ---- The session ---------------------------------------------------------------------------------
def program_folder():
    """The trainer with its sounds and audio texts, and one short training file of our own."""
    src = os.path.dirname(PROGRAM)
    prog = os.path.join(os.environ["HOME"], "prog")
    shutil.copytree(src, prog, ignore=shutil.ignore_patterns("Trainingstexte", "Tastwandler*"))
    os.makedirs(os.path.join(prog, "Trainingstexte", TITLE))
    with open(os.path.join(prog, "Trainingstexte", "01-Probe.kat"), "w", encoding="utf-8") as f:
        f.write(f"0 {TITLE}\n1 {TITLE}\n")
    with open(os.path.join(prog, "Trainingstexte", TITLE, "01-probe.txt"), "w", encoding="utf-8") as f:
        f.write("Probe f und j\n" + "".join(f"{a}\n{b}\n" for a, b in LINES))
    return os.path.join(prog, os.path.basename(PROGRAM))


def trainer_said(speech, mark, what, pred=lambda q: True):
    return wait_for(what, lambda: next((q for q in speech.since(mark, TRAINER) if q["text"].strip() and pred(q)),
                                       None), SLOW)


def heard_whole(speech, q, what):
    how = wait_for(f"{what} spoken to its end or cut", lambda: speech.outcome(q["text"], q["t"] - 0.01), SLOW)
    check(how == "end", f"{what} ({q['text']!r}) was {how}")


def scenario(proc, speech, rec):
    activate("^Bestätigen$")
    keys("Return")  # start now: "Ja"
    activate("^Trainingsbereich w")
    keys("Return")
    activate("^Trainingsdatei w")
    keys("Return")
    activate(re.escape(a11y.SUFFIX) + "$")
    wait_status(r"Zeile: 1/2")

    # Speech "Ein" through the screen reader on a first start: the line is spoken by itself.
    first = trainer_said(speech, 0, "the first line spoken by itself")
    print("first line spoken as:", repr(first["text"]))
    quiet(speech)

    line = LINES[0][1]
    wrong = line[:-1] + "f"
    typing_from = speech.mark()
    type_slowly(wrong)
    mark = speech.mark()
    keys("Return")
    wait_status(r"Fehler: 1")
    again = trainer_said(speech, mark, "the line spoken again after the wrong line")
    heard_whole(speech, again, "the line after the wrong line")
    wait_for("the typed text cut back", lambda: text_of(field("Eingabe")) == line, SLOW)
    kept = caret("Eingabe")
    type_slowly(line[kept:])
    next_mark = speech.mark()
    keys("Return")
    wait_status(r"Zeile: 2/2")
    heard = [(q["client"].split(":")[1], q["text"]) for q in speech.since(typing_from)]
    print("heard for one line typed wrong, then right:")
    for who, text in heard:
        print(f"  {who}: {text}")

    # The next line: asked for with Ctrl+Up and spelled with Ctrl+1, heard whole beside Orca's echo.
    trainer_said(speech, next_mark, "the second line spoken by itself")
    quiet(speech)
    mark = speech.mark()
    keys("ctrl+Up")
    asked = trainer_said(speech, mark, "the line asked for with Ctrl+Up")
    heard_whole(speech, asked, "the line asked for with Ctrl+Up")
    quiet(speech)
    mark = speech.mark()
    keys("ctrl+1")
    spelled = trainer_said(speech, mark, "the line spelled with Ctrl+1", lambda q: "Friedrich" in q["text"])
    heard_whole(speech, spelled, "the spelled line")
    quiet(speech)

    # Escape in a dialog, then the options walked with Tab.
    keys("ctrl+o")
    activate("^Optionen einstellen$")
    quiet(speech)
    keys("Escape")
    gone("^Optionen einstellen$")
    activate(re.escape(a11y.SUFFIX) + "$")
    quiet(speech)
    mark = speech.mark()
    keys("ctrl+o")
    activate("^Optionen einstellen$")
    quiet(speech)
    for _ in range(13):  # past the speech group, the voices and the volume
        keys("Tab")
        time.sleep(0.6)
    quiet(speech)
    names = [q["text"] for q in speech.since(mark)]
    check(not any(q["text"] == "Sprachunterstützung" for q in speech.since(mark, TRAINER)),
          f"the dialog announced the speech group beside Orca: {names}")
    check(sum(t.startswith("Sprachunterstützung") for t in names) <= 1,
          f"the speech group was named more than once: {names}")
    print("options dialog heard:", names)
    closed = speech.mark()
    keys("Escape")
    gone("^Optionen einstellen$")
    activate(re.escape(a11y.SUFFIX) + "$")
    shown_mark = len(shown_lines())

    # Back in the writable input field: Orca must not call it read-only.
    quiet(speech)
    back = [q["text"] for q in speech.since(closed, ORCA) if "Eingabe" in q["text"]]
    print("Orca on returning to the input field:", back)
    check(not any("nur lesbar" in t or "read only" in t for t in back),
          f"Orca calls the writable input field read-only: {back}")

    # The rest of the file: Orca's braille is back, the completion dialog is read as it opens.
    type_slowly(LINES[1][1])
    typing_to = speech.mark()
    keys("Return")
    activate("^Das Training ist abgeschlossen$")
    wait_for("the result read when the completion dialog opens",
             lambda: any("Fehleingaben" in q["text"] for q in speech.since(typing_to, ORCA)), SLOW)
    try:
        wait_for("Orca's braille on the display after the options dialog",
                 lambda: any("fjf" in s or "abgeschlossen" in s for s in shown_lines()[shown_mark:]), 20)
    except Failed:
        check(False, f"the display showed {shown_lines()[shown_mark:][-5:]} after the options dialog")

    # Each typed letter echoed once by Orca.
    typed = sum(c.isalpha() for c in wrong + line[kept:] + LINES[1][1])
    echoed = [q["text"] for q in speech.read().queued[typing_from:typing_to]
              if ORCA in q["client"] and re.fullmatch(r"[fjFJ]", q["text"])]
    check(len(echoed) == typed, f"Orca echoed {len(echoed)} of {typed} typed letters")

    quiet(speech)
    keys("Escape")  # closes the completion dialog
    gone("^Das Training ist abgeschlossen$")
    activate(re.escape(a11y.SUFFIX) + "$")
    keys("alt+F4")
    end = time.monotonic() + SLOW
    while proc.poll() is None and time.monotonic() < end:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Bestätigen$"],
                             capture_output=True, text=True).stdout.split()
        if ids:  # a question before closing: yes
            xdo("windowactivate", "--sync", ids[-1], check_=False)
            keys("Return")
        time.sleep(0.5)
    check(proc.poll() is not None, "the trainer did not exit after Alt+F4")

    # Whether an audio text played under Orca's speech is reported, not asserted: on a loaded
    # machine Orca announces a new focus seconds late, after the audio text has begun. The
    # trainer's sink also carries the typing sounds, so only stretches before typing are texts.
    rec.stop()
    for a, b in rec.loud_stretches(min_len=3.0):
        over = [(round(max(a, s) - a, 2), t) for s, e, t in speech.orca_intervals() if s < b - 0.3 and e > a + 0.3]
        print(f"sound of {b - a:.1f} s at {a - rec.t0:.1f} s of the recording; Orca meanwhile: {over}")


def main():
    os.makedirs(OUT, exist_ok=True)
    program = program_folder()
    speech = Speech(SPEECH_LOG)
    rec = Recorder(os.path.join(os.environ["HOME"], "trainer-sink.raw"))
    log = open(os.path.join(OUT, "tastwerk-orca.log"), "w")
    proc = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT, cwd=os.environ["HOME"])
    try:
        scenario(proc, speech, rec)
    except Failed as e:
        problems.append(str(e))
        print("FAIL:", e)
        subprocess.run(["import", "-window", "root", os.path.join(OUT, "orca-failure.png")], check=False)
    finally:
        rec.stop()
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        log.close()
    if problems:
        print(f"{len(problems)} problem(s); logs in {OUT}")
        return 1
    print("session beside Orca passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
