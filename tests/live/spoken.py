"""What the private services heard: the speech service's log (at its most detailed level it names
the synthesis voice before every text it hands to the synthesiser) and the stand-in braille
display's log. Both files only grow; each reader remembers how far it has read."""
import re

SETTING = re.compile(r"^synthesis_voice=(.*)$")
SPOKEN = re.compile(r"Command sent to output module: \|<speak>(.*)</speak>\|")
QUEUED = re.compile(r"Queueing message \|(.*)\| with priority")
SHOWN = re.compile(r'^Visual "(.*)"\s*$')


class GrowingFile:
    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = b""

    def new_lines(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        data = self.rest + data
        lines = data.split(b"\n")
        self.rest = lines.pop()  # an incomplete last line waits for the rest
        return [line.decode("utf-8", "replace") for line in lines]


class SpeechLog:
    """Texts sent to the synthesiser with the voice they were spoken in, and texts queued by
    any client (a screen reader's announcements may be cut off before they are spoken)."""

    def __init__(self, path):
        self.file = GrowingFile(path)
        self.voice = None
        self.spoken = []  # (voice, text)
        self.queued = []

    def read(self):
        for line in self.file.new_lines():
            m = SETTING.match(line)
            if m:
                self.voice = m.group(1)
                continue
            m = SPOKEN.search(line)
            if m:
                self.spoken.append((self.voice, m.group(1)))
                continue
            m = QUEUED.search(line)
            if m:
                self.queued.append(m.group(1))
        return self

    def mark(self):
        self.read()
        return len(self.spoken), len(self.queued)

    def spoken_since(self, mark):
        return self.read().spoken[mark[0]:]

    def queued_since(self, mark):
        return self.read().queued[mark[1]:]


class BrailleLog:
    def __init__(self, path):
        self.file = GrowingFile(path)
        self.shown = []

    def mark(self):
        self.shown_since(0)
        return len(self.shown)

    def shown_since(self, mark):
        for line in self.file.new_lines():
            m = SHOWN.match(line)
            if m:
                self.shown.append(m.group(1).rstrip())
        return self.shown[mark:]
