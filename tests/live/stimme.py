"""A stored voice outlasts the options opened at once: the trainer starts with a voice of the speech
service stored, the options are opened while the service is still listing its voices (some 13,000
with espeak-ng's) and closed with Enter. The voice must still be in the settings file, and the next
start must show it chosen and speak with it. Run by screenreader.sh under scripts/with-services.sh."""
import os
import re
import signal
import subprocess
import sys

import a11y
from a11y import (SUFFIX, Failed, check, dialog, focus_main, focus_x_window, keys, problems, screenshot, showing,
                  top_window, wait_for)
from optionen import TITLE, selected_voice, voice_list
from spoken import SpeechLog

PROGRAM, OUT = sys.argv[1], sys.argv[2]
a11y.OUT = OUT
CI = os.environ.get("CI") == "true"

VOICE = "German+Adam"
STORED = f"{VOICE} (de, speech-dispatcher)"
LISTED = "voice list complete:"  # the program's speech log line (tw.speech) when the list is there


def settings_file():
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "Tastwerk", "Software", "Tastwerk.reg")


def store_voice():
    """Speech "Ein" with the voice, nothing else stored."""
    os.makedirs(os.path.dirname(settings_file()), exist_ok=True)
    with open(settings_file(), "w", encoding="utf-8") as f:
        f.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n"
                f"\"Sapi\"=dword:00000000\r\n\"Stimme\"=\"{STORED}\"\r\n\"VoiceVolume\"=dword:00000050\r\n")


def stored_voice():
    with open(settings_file(), encoding="utf-8-sig") as f:
        m = re.search(r'^"Stimme"="(.*)"\s*$', f.read(), re.M)
    return m.group(1) if m else None


class Program:
    """The trainer with its speech messages in a log of its own, to tell when its list was complete."""

    def __init__(self, name):
        self.log_path = os.path.join(OUT, f"tastwerk-{name}.log")
        self.log = open(self.log_path, "w")
        env = dict(os.environ, QT_LOGGING_RULES="tw.speech.debug=true")
        self.proc = subprocess.Popen([PROGRAM], stdout=self.log, stderr=subprocess.STDOUT, cwd=os.environ["HOME"],
                                     env=env)

    def listed(self):
        self.log.flush()
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return next((line.strip() for line in f if LISTED in line), None)

    def close(self):
        """Beenden (Alt+F4) as the learner ends it; the settings are saved on the way."""
        if self.proc.poll() is None:
            try:
                focus_main()
                keys("alt+F4")
                self.proc.wait(30)
            except (Failed, subprocess.TimeoutExpired, subprocess.CalledProcessError):
                check(False, "the trainer did not end on Alt+F4")
        self.stop()

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


def past_start_question():
    wait_for("start question", lambda: top_window(lambda n: n == "Bestätigen"), 60.0)
    focus_x_window("^Best")
    keys("Escape")  # "Nein": no area now
    wait_for("the start question answered", lambda: top_window(lambda n: n == "Bestätigen") is None)
    wait_for("the main window", lambda: top_window(lambda n: n.endswith(SUFFIX)))


def open_options():
    focus_main()
    keys("ctrl+o")
    dlg = dialog(TITLE)
    focus_x_window(f"^{TITLE}$")
    return dlg


def first_start(program):
    past_start_question()
    dlg = open_options()
    rows = voice_list(dlg).childCount
    early = program.listed() is None
    print(f"options opened with {rows} voice rows; voice list complete then: {not early}")
    keys("Return")  # OK is the default button
    wait_for("options dialog closed", lambda: not showing(dlg), 10.0)
    early = early and program.listed() is None
    if not early:
        message = "the voice list was complete before OK: the options were not confirmed early enough"
        # A machine so slow that the window comes after the list cannot show the fault; say so.
        print("NOTE:", message)
    check(stored_voice() == STORED, f"after OK the settings file holds the voice {stored_voice()!r}, "
                                    f"expected {STORED!r}")
    wait_for("the voice list read", program.listed, 120.0)
    program.close()
    check(stored_voice() == STORED, f"after closing the settings file holds the voice {stored_voice()!r}")
    return early


def next_start(program, speech):
    past_start_question()
    wait_for("the voice list read", program.listed, 120.0)
    print("next start:", program.listed())
    # The stored voice speaks: exploring the keyboard says so in the chosen voice.
    mark = speech.mark() if speech else None
    focus_main()
    keys("ctrl+t")
    if speech:
        try:
            voice, text = wait_for("exploring announced", lambda: next(
                ((v, t) for v, t in speech.spoken_since(mark) if "Tastatur erkunden" in t), None), 20.0)
            print(f"spoken in {voice}: {text!r}")
            check(voice == VOICE, f"the next start spoke in {voice!r}, expected {VOICE!r}")
        except Failed:
            check(False, f"exploring was not announced; heard {speech.spoken_since(mark)[-5:]}")
    keys("Escape", "Escape")
    dlg = open_options()
    chosen = wait_for("a voice chosen in the options", lambda: selected_voice(voice_list(dlg)), 10.0)
    check(chosen == STORED, f"the next start shows {chosen!r} chosen, expected {STORED!r}")
    keys("Escape")
    wait_for("options dialog closed", lambda: not showing(dlg), 10.0)
    program.close()
    check(stored_voice() == STORED, f"after the next start the settings file holds {stored_voice()!r}")


def main():
    os.makedirs(OUT, exist_ok=True)
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, capture_output=True)
    path = os.environ.get("TW_SPEECH_LOG")
    if not (path and os.path.exists(path)):
        print("no private speech service (scripts/with-services.sh): nothing to list voices")
        return 1 if CI else 77
    speech = SpeechLog(path)
    store_voice()
    programs = []
    try:
        programs.append(Program("stimme-1"))
        early = first_start(programs[-1])
        programs.append(Program("stimme-2"))
        next_start(programs[-1], speech)
    except Failed as e:
        problems.append(str(e))
        print("FAIL:", e)
        screenshot("screenshot-stimme-failure.png")
    finally:
        for p in programs:
            if not p.log.closed:
                p.stop()
    if problems:
        print(f"{len(problems)} problem(s); program output in {OUT}")
        return 1
    print("the stored voice outlasted the early options" + ("" if early else " (list was complete early)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
