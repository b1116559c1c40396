"""Composes the game's song "Petal Run" (D major, 120 bpm), renders it and writes its beat grid.

The song is written here note by note. Beat 0 of the grid is the first kick, after a lead-in of
LEAD_IN_BEATS beats of soft pad (no drums). There is a kick on every beat of the grid, so the
analysis JSON is simply the composition's beat grid: beat i lies at lead-in + i * 60 / BPM seconds.

Outputs: Tools/assets/song/Song.mid, Assets/Resources/Music/Song.ogg, Assets/Resources/Music/Song.json.
"""

import json
import os
import random

import numpy as np
from scipy import signal

import common
from common import Score, note

BPM = 120.0
LEAD_IN_BEATS = 3          # 1.5 s of pad swell before beat 0
TAIL_SECONDS = 1.8         # the final chord rings out after the last beat
SEC_PER_BEAT = 60.0 / BPM

# channels
LEAD, LEAD2, KEYS, PAD, BASS, ARP, BELL, FLUTE, DRUMS = 0, 1, 2, 3, 4, 5, 6, 7, 9
# General MIDI drum keys
KICK, SNARE, CLAP, HAT, OPEN_HAT, CRASH, RIDE, TOM_LO, TOM_MID, TOM_HI, SIDE = 36, 38, 39, 42, 46, 49, 51, 45, 47, 50, 37

CHORDS = {
    "D": ["D", "F#", "A"], "Em": ["E", "G", "B"], "F#m": ["F#", "A", "C#"], "G": ["G", "B", "D"],
    "A": ["A", "C#", "E"], "Bm": ["B", "D", "F#"],
}

# ---------------------------------------------------------------- sections: (name, chords per bar)
INTRO = ["D", "Bm", "G", "A"]
VERSE = ["D", "A", "Bm", "G", "D", "A", "G", "A", "Bm", "F#m", "G", "D", "Em", "G", "A", "A"]
CHORUS = ["G", "A", "F#m", "Bm", "G", "A", "D", "D", "G", "A", "F#m", "Bm", "Em", "A", "D", "D"]
BRIDGE = ["Bm", "G", "D", "A", "Bm", "G", "Em", "A"]
OUTRO = ["G", "A", "D", "D", "G", "A", "F#m", "Bm", "G", "A"]
FINAL = ["D"]  # one beat: the closing hit

SECTIONS = [("intro", INTRO), ("verse1", VERSE), ("chorus1", CHORUS), ("bridge", BRIDGE),
            ("verse2", VERSE), ("chorus2", CHORUS), ("outro", OUTRO)]

# ---------------------------------------------------------------- melodies (one string per bar)
VERSE_MELODY = [
    "F#5:.5 A5:.5 A5:1 F#5:.5 E5:.5 D5:1",
    "E5:1 C#5:.5 E5:.5 A5:1.5 r:.5",
    "B5:.5 A5:.5 F#5:1 D5:.5 F#5:.5 B4:1",
    "G5:1.5 F#5:.5 E5:1 D5:1",
    "F#5:.5 A5:.5 A5:1 F#5:.5 A5:.5 D6:1",
    "C#6:1 B5:.5 A5:.5 E5:2",
    "D5:.5 E5:.5 G5:1 B5:1 A5:.5 G5:.5",
    "E5:1 F#5:.5 E5:.5 C#5:1 r:1",
    "D5:.5 F#5:.5 B5:1.5 A5:.5 F#5:1",
    "C#5:.5 F#5:.5 A5:1.5 F#5:.5 E5:1",
    "D5:.5 G5:.5 B5:1.5 A5:.5 G5:1",
    "F#5:2 A5:1 D5:1",
    "E5:.5 G5:.5 B5:1 G5:.5 B5:.5 E6:1",
    "D6:1 B5:.5 G5:.5 D5:2",
    "E5:.5 F#5:.5 G5:.5 A5:.5 B5:.5 C#6:.5 D6:.5 E6:.5",
    "C#6:2 r:2",
]
CHORUS_MELODY = [
    "B5:.5 B5:.5 A5:.5 B5:.5 D6:1 B5:1",
    "C#6:.5 C#6:.5 B5:.5 C#6:.5 E6:1 C#6:1",
    "A5:.5 A5:.5 F#5:.5 A5:.5 C#6:1 A5:.5 F#5:.5",
    "B5:2 r:1 F#5:.5 A5:.5",
    "B5:.5 B5:.5 A5:.5 B5:.5 D6:1 E6:1",
    "E6:.5 D6:.5 C#6:.5 D6:.5 E6:1 A5:1",
    "D6:1.5 A5:.5 F#5:1 A5:1",
    "D6:3 r:1",
    "B5:.5 B5:.5 A5:.5 B5:.5 D6:1 B5:1",
    "C#6:.5 C#6:.5 B5:.5 C#6:.5 E6:1 C#6:1",
    "A5:.5 A5:.5 F#5:.5 A5:.5 C#6:1 A5:.5 F#5:.5",
    "B5:2 r:1 F#5:.5 A5:.5",
    "G5:.5 G5:.5 F#5:.5 G5:.5 B5:1 E6:1",
    "C#6:.5 C#6:.5 B5:.5 C#6:.5 E6:1.5 C#6:.5",
    "D6:1 A5:.5 F#5:.5 A5:.5 B5:.5 A5:1",
    "D6:2 r:2",
]
BRIDGE_MELODY = [
    "F#5:2 D5:1 F#5:1",
    "G5:3 B5:1",
    "A5:2 F#5:2",
    "E5:3 r:1",
    "F#5:1 B5:1 D6:2",
    "B5:2 G5:1 B5:1",
    "B5:2 G5:1 E5:1",
    "C#6:1 B5:.5 A5:.5 E5:2",
]
OUTRO_MELODY = CHORUS_MELODY[4:8] + CHORUS_MELODY[0:4] + ["B5:2 D6:2", "C#6:2 E6:2"]
# the chorus hook on the glockenspiel over the intro
INTRO_BELL = ["r:2 B5:.5 A5:.5 F#5:1", "r:2 D6:.5 B5:.5 F#5:1", "r:2 B5:.5 A5:.5 G5:1", "E5:1 F#5:1 A5:1 C#6:1"]


def voice(chord, prev, low=57, high=74):
    """Closest inversion of a triad to the previous voicing, kept between low and high."""
    pcs = [note(n + "4") % 12 for n in CHORDS[chord]]
    best, best_cost = None, None
    for base in range(low, high - 6):
        cand = sorted({base + ((pc - base) % 12) for pc in pcs})
        if len(cand) != 3 or cand[-1] > high:
            continue
        cost = sum(abs(a - b) for a, b in zip(cand, prev)) if prev else abs(cand[0] - 62)
        if best_cost is None or cost < best_cost:
            best, best_cost = cand, cost
    return best


def root(chord, octave):
    return note(CHORDS[chord][0] + str(octave))


class Song:
    def __init__(self):
        self.s = Score(BPM)
        self.rng = random.Random(7)  # fixed seed: the render is the same on every machine
        self.prev_voicing = None

    def b(self, bar, beat=0.0):
        """Absolute beat in the MIDI file of a beat inside a bar of the song grid."""
        return LEAD_IN_BEATS + bar * 4 + beat

    def setup(self):
        s = self.s
        for ch, prog, vol, pan, rev in [
            (LEAD, 80, 56, 64, 40),    # square lead
            (LEAD2, 11, 127, 76, 60),  # vibraphone double
            (KEYS, 4, 76, 50, 50),     # electric piano
            (PAD, 89, 85, 64, 80),     # warm pad
            (BASS, 33, 104, 64, 10),   # finger bass
            (ARP, 46, 110, 88, 60),    # harp arpeggio
            (BELL, 9, 100, 40, 70),    # glockenspiel
            (FLUTE, 73, 110, 58, 70),  # flute for the bridge
            (DRUMS, 0, 127, 64, 30),
        ]:
            s.program(ch, prog)
            s.cc(ch, 7, vol)
            s.cc(ch, 10, pan)
            s.cc(ch, 91, rev)
            s.cc(ch, 11, 127)

    def lead_in(self):
        """A soft swell on the tonic and a rising harp figure; no percussion before beat 0."""
        s = self.s
        steps = 24
        for i in range(steps + 1):
            s.cc(PAD, 11, 30 + 97 * i / steps, beat=LEAD_IN_BEATS * i / steps)
        for p in voice("D", None):
            s.note(PAD, 0.0, LEAD_IN_BEATS + 3.8, p, 70)
        for i, n in enumerate(["D4", "F#4", "A4", "D5", "F#5", "A5"]):
            s.note(ARP, 0.5 * i, 1.0, note(n), 58 + 4 * i)

    def chords(self, bar, chord, style):
        s = self.s
        v = voice(chord, self.prev_voicing)
        self.prev_voicing = v
        t = self.b(bar)
        if style in ("pad", "intro"):
            for p in v:
                s.note(PAD, t, 3.95, p, 64 if style == "pad" else 56)
        if style in ("verse", "chorus", "intro"):
            # syncopated electric piano: 1, and-of-2, 4 (chorus adds the and-of-3)
            hits = [(0, 1.0, 78), (1.5, 1.0, 70), (3.0, 0.9, 72)] if style != "chorus" else \
                   [(0, 0.9, 84), (1.5, 0.9, 74), (2.5, 0.4, 68), (3.0, 0.9, 76)]
            for off, dur, vel in hits:
                for p in v:
                    s.note(KEYS, t + off, dur, p, vel + self.rng.randint(-4, 4))
        if style == "chorus":
            for p in v:
                s.note(PAD, t, 3.95, p, 58)

    def bass(self, bar, chord, style, next_chord):
        s = self.s
        t = self.b(bar)
        r = root(chord, 2)
        if r < note("B1"):
            r += 12
        fifth = r + 7
        if style == "intro":
            s.note(BASS, t, 1.9, r, 92)
            s.note(BASS, t + 2, 1.9, r, 86)
        elif style == "verse":
            for off, p, dur, vel in [(0, r, .9, 100), (1, r, .45, 84), (1.5, r + 12, .4, 80), (2, r, .9, 96),
                                     (3, fifth, .45, 84), (3.5, r + 12, .4, 80)]:
                s.note(BASS, t + off, dur, p, vel)
        elif style == "chorus":
            for i in range(8):
                p = r + 12 if i in (3, 7) else r
                s.note(BASS, t + 0.5 * i, 0.42, p, 100 if i % 2 == 0 else 86)
        elif style == "bridge":
            s.note(BASS, t, 2.9, r, 94)
            approach = root(next_chord, 2) if next_chord else r
            if approach < note("B1"):
                approach += 12
            s.note(BASS, t + 3, 0.9, approach - 2 if approach - 2 >= r else approach + 2, 80)

    def arp(self, bar, chord, vel=60):
        s = self.s
        v = voice(chord, None, low=66, high=84)
        pattern = [v[0], v[1], v[2], v[1] + 12 if v[1] + 12 <= 88 else v[1], v[2], v[1], v[0] + 12, v[1]]
        for i, p in enumerate(pattern):
            s.note(ARP, self.b(bar, 0.5 * i), 0.5, p, vel + (6 if i % 2 == 0 else 0))

    def drums(self, bar, style, last_of_section, first_of_section):
        s = self.s
        hum = self.rng
        for beat in range(4):
            t = self.b(bar, beat)
            # the kick on every beat is what the game's grid follows: keep it steady and loud
            s.note(DRUMS, t, 0.25, KICK, 112 if style != "bridge" else 100)
        if first_of_section:
            s.note(DRUMS, self.b(bar), 1.0, CRASH, 96)
        if style == "intro":
            for i in range(8):
                s.note(DRUMS, self.b(bar, 0.5 * i), 0.2, HAT, 52 + hum.randint(-5, 5) + (8 if i % 2 == 0 else 0))
        elif style == "verse":
            for i in range(8):
                s.note(DRUMS, self.b(bar, 0.5 * i), 0.2, HAT, 60 + hum.randint(-6, 6) + (10 if i % 2 == 0 else 0))
            for beat in (1, 3):
                s.note(DRUMS, self.b(bar, beat), 0.25, SNARE, 98)
        elif style == "chorus":
            for i in range(8):
                key = OPEN_HAT if i % 2 == 1 else HAT
                s.note(DRUMS, self.b(bar, 0.5 * i), 0.2, key, 66 + hum.randint(-6, 6))
            for beat in (1, 3):
                s.note(DRUMS, self.b(bar, beat), 0.25, SNARE, 104)
                s.note(DRUMS, self.b(bar, beat), 0.25, CLAP, 80)
        elif style == "bridge":
            for i in range(4):
                s.note(DRUMS, self.b(bar, i), 0.3, RIDE, 62 + hum.randint(-5, 5))
            s.note(DRUMS, self.b(bar, 2), 0.25, SNARE, 86)
            s.note(DRUMS, self.b(bar, 1), 0.2, SIDE, 60)
            s.note(DRUMS, self.b(bar, 3), 0.2, SIDE, 60)
        if last_of_section:
            # fill over beats 3 and 4: snare and toms on the sixteenths between the kicks
            fill = [SNARE, SNARE, TOM_HI, TOM_HI, TOM_MID, TOM_MID, TOM_LO, TOM_LO]
            for i, key in enumerate(fill):
                s.note(DRUMS, self.b(bar, 2 + 0.25 * i), 0.2, key, 76 + 4 * i)

    def melody(self, bar, text, style):
        s = self.s
        t = self.b(bar)
        if style == "verse":
            s.line(LEAD, t, text, 86)
        elif style == "verse2":
            s.line(LEAD, t, text, 88)
            s.line(LEAD2, t, text, 70, transpose=-12)
        elif style == "chorus":
            s.line(LEAD, t, text, 96)
            s.line(LEAD2, t, text, 86)
        elif style == "bridge":
            s.line(FLUTE, t, text, 100, gate=0.98)
            s.line(LEAD2, t, text, 80, gate=0.98, transpose=-12)
        elif style == "bell":
            s.line(BELL, t, text, 104)

    def build(self):
        self.setup()
        self.lead_in()
        bar = 0
        for name, chords in SECTIONS:
            kind = name.rstrip("12")
            for i, chord in enumerate(chords):
                nxt = chords[i + 1] if i + 1 < len(chords) else None
                last = i == len(chords) - 1
                first = i == 0
                style = {"intro": "intro", "verse": "verse", "chorus": "chorus", "bridge": "bridge",
                         "outro": "chorus"}[kind]
                self.chords(bar, chord, "pad" if kind == "bridge" else style)
                self.bass(bar, chord, style, nxt)
                self.drums(bar, style, last and kind != "outro", first)
                if kind == "intro":
                    self.melody(bar, INTRO_BELL[i], "bell")
                elif kind == "verse":
                    self.melody(bar, VERSE_MELODY[i], "verse" if name == "verse1" else "verse2")
                    if name == "verse2":
                        self.arp(bar, chord, 54)
                elif kind == "chorus":
                    self.melody(bar, CHORUS_MELODY[i], "chorus")
                    self.arp(bar, chord, 58 if name == "chorus1" else 64)
                elif kind == "bridge":
                    self.melody(bar, BRIDGE_MELODY[i], "bridge")
                elif kind == "outro":
                    self.melody(bar, OUTRO_MELODY[i], "chorus")
                    self.arp(bar, chord, 56)
                bar += 1
        # the closing hit on the downbeat after the outro: the last beat of the grid
        self.final_bar = bar
        t = self.b(bar)
        s = self.s
        for key, vel in [(KICK, 118), (CRASH, 110), (SNARE, 100)]:
            s.note(DRUMS, t, 2.0, key, vel)
        s.note(BASS, t, 3.0, root("D", 2), 104)
        for p in voice("D", self.prev_voicing):
            s.note(KEYS, t, 3.0, p, 86)
            s.note(PAD, t, 3.0, p, 60)
        s.note(LEAD, t, 2.5, note("D6"), 92)
        s.note(LEAD2, t, 3.0, note("D6"), 84)
        s.note(LEAD2, t, 3.0, note("A5"), 70)
        return bar * 4 + 1  # beats in the grid, the closing hit included


def kick_onsets(wav, expected, before=0.03, after=0.05):
    """Onset of the kick near each expected beat, measured in the mix.

    The mix is band-passed to the kick's range (40-120 Hz, zero phase so nothing moves in time); the
    onset is where the band's envelope first reaches half of its peak inside the window.
    """
    data, rate = common.read_wav(wav)
    mono = data.mean(axis=1)
    sos = signal.butter(4, [40.0, 120.0], btype="bandpass", fs=rate, output="sos")
    env = np.abs(signal.hilbert(signal.sosfiltfilt(sos, mono)))
    out = []
    for t in expected:
        a, b = int((t - before) * rate), int((t + after) * rate)
        seg = env[a:b]
        out.append((a + int(np.nonzero(seg >= 0.5 * seg.max())[0][0])) / rate)
    return out


def first_drum_onset(drum_wav, threshold=2.5 / 32768):
    """First sample of the drums-only render whose level passes the threshold (the file is silent before)."""
    data, rate = common.read_wav(drum_wav)
    idx = np.nonzero(np.max(np.abs(data), axis=1) > threshold)[0]
    return float(idx[0]) / rate if len(idx) else None


def write_analysis(path, analysis):
    """The game's analysis format, one beat per line so that diffs stay readable."""
    lines = ['{"tempo": %s,' % json.dumps(analysis["tempo"]), ' "beats": [']
    beats = analysis["beats"]
    for i, b in enumerate(beats):
        lines.append('  {"time": %s, "is_beat": %s}%s' % (json.dumps(b["time"]), json.dumps(b["is_beat"]),
                                                         "," if i + 1 < len(beats) else ""))
    lines.append(' ],')
    lines.append(' "audio_duration": %s}' % json.dumps(analysis["audio_duration"]))
    text = "\n".join(lines) + "\n"
    assert json.loads(text) == analysis
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def renderer_latency():
    """Samples from a kick's note-on to its first audible sample, at tick 0 and at 1.5 s.

    Equal values mean the renderer puts an event exactly on its tick (the gap is the drum sample's
    own attack): beat times in the MIDI file are then beat times in the audio file.
    """
    out = []
    for beat in (0.0, float(LEAD_IN_BEATS)):
        s = Score(BPM)
        s.program(DRUMS, 0)
        s.cc(DRUMS, 91, 0)
        s.note(DRUMS, beat, 0.25, KICK, 112)
        mid, wav = common.work_path("latency.mid"), common.work_path("latency.wav")
        s.save(mid, end_beat=beat + 2)
        common.render_midi(mid, wav, gain=0.45)
        data, rate = common.read_wav(wav)
        level = np.max(np.abs(data), axis=1)
        out.append(int(np.nonzero(level > 2.5 / 32768)[0][0]) - int(round(beat * SEC_PER_BEAT * rate)))
    return out


def main():
    song = Song()
    beats = song.build()
    end_beat = LEAD_IN_BEATS + (beats - 1) + TAIL_SECONDS / SEC_PER_BEAT
    mid = os.path.join(common.TOOLS_DIR, "song", "Song.mid")
    song.s.save(mid, end_beat=end_beat)

    # drums-only render of the same score to measure where the renderer puts beat 0
    drum_only = Score(BPM)
    drum_only.events = {DRUMS: song.s.events[DRUMS]}
    drum_only.end_tick = song.s.end_tick
    drum_mid = common.work_path("SongDrums.mid")
    drum_only.save(drum_mid, end_beat=end_beat)

    raw = common.work_path("Song-raw.wav")
    drum_wav = common.work_path("SongDrums.wav")
    common.render_midi(mid, raw, gain=0.45)
    common.render_midi(drum_mid, drum_wav, gain=0.45)

    first_beat = LEAD_IN_BEATS * SEC_PER_BEAT
    at_zero, at_beat0 = renderer_latency()
    print("renderer: a lone kick's first audible sample lies %d samples after its note-on at tick 0 and %d "
          "samples after it at %.1f s (equal: no offset added)" % (at_zero, at_beat0, first_beat))
    if at_zero != at_beat0:
        raise SystemExit("the renderer shifts events: the beat grid would not match the audio")
    onset = first_drum_onset(drum_wav)
    print("first drum onset in the drums-only render: %.4f s (grid beat 0 at %.4f s, %+.1f ms)"
          % (onset, first_beat, (onset - first_beat) * 1000))

    data, rate = common.read_wav(raw)
    total = int(round((first_beat + (beats - 1) * SEC_PER_BEAT + TAIL_SECONDS) * rate))
    data = data[:total]
    data = common.remove_dc(data, rate)
    if len(data) < total:
        data = np.concatenate([data, np.zeros((total - len(data), data.shape[1]))])
    fade = int(0.6 * rate)
    data[-fade:] *= np.linspace(1.0, 0.0, fade)[:, None] ** 2
    wav = common.work_path("Song.wav")
    common.write_wav(wav, common.normalise(data, -1.0))
    ogg = common.out_path("Music", "Song.ogg")
    common.encode_ogg(wav, ogg)

    duration = float(common.run(["soxi", "-D", ogg]).strip())
    grid = [round(first_beat + i * SEC_PER_BEAT, 4) for i in range(beats)]
    analysis = {"tempo": BPM, "beats": [{"time": t, "is_beat": True} for t in grid],
                "audio_duration": round(duration, 3)}
    write_analysis(common.out_path("Music", "Song.json"), analysis)

    onsets = kick_onsets(wav, grid[:8])
    print("kick onsets (half-peak of the 40-120 Hz band) in the mix near the first 8 beats: " +
          ", ".join("%.3f (%+d ms)" % (o, round((o - g) * 1000)) for o, g in zip(onsets, grid)))
    print("song: %d beats, first %.3f s, last %.3f s, duration %.3f s" % (beats, grid[0], grid[-1], duration))


if __name__ == "__main__":
    main()
