"""Renders a few songs of our own, with their exact beat grids, to check the beat analyser and the
level generator on music outside the shared beat set (Tools/song-sets.txt says which are tuned on
and which are held out).

Usage: /usr/bin/python3 Tools/assets/check-songs.py [OUT_DIR [NAME...]]
       (default: $TMPDIR/tamsine-check-songs, every song; NAMEs render only those songs)

Each song is written as NAME.mid, NAME.flac and NAME.beats in OUT_DIR, laid out like the shared set:
4/4 throughout, one beat of silence, the first notes on the beat at tick 480, and NAME.beats lists
beat k at tick 480 * (k + 1), in seconds, to the song's last bar. The songs have an intro, a verse,
a quiet breakdown of pad only, and a chorus, so that sections and quiet passages are exercised too.
A song may change its drum pattern for the chorus: r9's drums go to double time there (kick on every
beat, snare between), while its beat, the bass and the chords stay where they were.
Nothing is written into the repository.
"""

import os
import random
import sys

import common
from common import Score, note

DRUMS, BASS, CHORDS, LEAD = 9, 0, 1, 2
KICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE, CLAVE, SIDE = 36, 38, 42, 46, 49, 51, 75, 37

PROGRESSIONS = [["C", "Am", "F", "G"], ["Dm", "Bb", "F", "C"], ["Em", "C", "G", "D"], ["A", "F#m", "D", "E"]]
TRIADS = {
    "C": ["C", "E", "G"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"], "G": ["G", "B", "D"],
    "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"], "Em": ["E", "G", "B"], "D": ["D", "F#", "A"],
    "A": ["A", "C#", "E"], "F#m": ["F#", "A", "C#"], "E": ["E", "G#", "B"],
}

# name, bpm, drum pattern, bars of intro / verse / breakdown / chorus, programs (bass, chords, lead),
# and optionally the chorus's own drum pattern
SONGS = [
    ("r1_halftime_150", 150.0, "halftime", (4, 16, 4, 16), (34, 81, 80)),
    ("r2_shuffle_100", 100.0, "shuffle", (4, 12, 4, 12), (33, 4, 65)),
    ("r3_disco_118", 118.0, "disco", (4, 16, 4, 16), (38, 50, 81)),
    ("r4_slow_64", 64.0, "ballad", (2, 8, 4, 8), (32, 0, 73)),
    ("r5_fast_168", 168.0, "punk", (4, 16, 4, 16), (34, 30, 29)),
    ("r6_clave_105", 105.0, "clave", (4, 12, 4, 12), (33, 11, 56)),
    ("r7_sparse_84", 84.0, "sparse", (2, 12, 4, 12), (32, 0, 71)),
    ("r8_break_132", 132.0, "break", (4, 16, 4, 16), (38, 89, 62)),
    ("r9_double_96", 96.0, "rock", (4, 12, 4, 12), (33, 4, 30), "double"),
    ("r10_slowrock_62", 62.0, "rock", (2, 8, 4, 8), (33, 0, 71)),
    ("r11_slowhalf_66", 66.0, "halftime", (2, 8, 4, 8), (32, 4, 73)),
]

# Per pattern: (beat within the bar, drum key, velocity) hits, in eighths or sixteenths of a bar.
PATTERNS = {
    "halftime": [(0, KICK, 110), (2, SNARE, 115), (2.75, KICK, 80)] + [(i * 0.5, HAT, 60) for i in range(8)],
    "shuffle": [(0, KICK, 105), (1, SNARE, 100), (2, KICK, 100), (3, SNARE, 100)]
    + [(b + o, HAT, 70 if o == 0 else 50) for b in range(4) for o in (0, 2 / 3)],
    "disco": [(b, KICK, 110) for b in range(4)] + [(1, SNARE, 95), (3, SNARE, 95)]
    + [(b + 0.5, OPEN_HAT, 70) for b in range(4)],
    "ballad": [(0, KICK, 95), (2, SNARE, 85), (2.5, KICK, 70)] + [(i * 0.5, HAT, 45) for i in range(8)],
    "punk": [(0, KICK, 115), (1, SNARE, 110), (2, KICK, 115), (2.5, KICK, 90), (3, SNARE, 110)]
    + [(b, HAT, 75) for b in range(4)],
    "clave": [(0, CLAVE, 90), (0.75, CLAVE, 90), (1.5, CLAVE, 90), (2.5, CLAVE, 90), (3, CLAVE, 90),
              (0, KICK, 100), (2, KICK, 95), (1, SIDE, 70), (3, SIDE, 70)]
    + [(i * 0.5, RIDE, 50) for i in range(8)],
    "sparse": [(0, KICK, 90), (2, SIDE, 60)],
    "break": [(0, KICK, 115), (1, SNARE, 105), (1.75, KICK, 85), (2.25, KICK, 95), (3, SNARE, 105),
              (3.5, SNARE, 60)] + [(i * 0.5, HAT, 55) for i in range(8)],
    "rock": [(0, KICK, 110), (1, SNARE, 105), (2, KICK, 105), (2.5, KICK, 85), (3, SNARE, 105)]
    + [(i * 0.5, HAT, 60) for i in range(8)],
    "double": [(b, KICK, 110) for b in range(4)] + [(b + 0.5, SNARE, 110) for b in range(4)]
    + [(i * 0.25, HAT, 55) for i in range(16)],
}


def chord(name, octave):
    out, last = [], -1
    for n in TRIADS[name]:
        p = note(n + str(octave))
        while p <= last:
            p += 12
        out.append(p)
        last = p
    return out


def compose(bpm, pattern, bars, programs, rng, chorus_pattern=None):
    intro, verse, breakdown, chorus = bars
    score = Score(bpm)
    score.program(BASS, programs[0])
    score.program(CHORDS, programs[1])
    score.program(LEAD, programs[2])
    prog = rng.choice(PROGRESSIONS)
    start = 1.0  # one beat of silence; the first notes sound at tick 480
    total = intro + verse + breakdown + chorus
    for bar in range(total):
        b0 = start + 4 * bar
        part = "intro" if bar < intro else "verse" if bar < intro + verse else \
            "break" if bar < intro + verse + breakdown else "chorus"
        name = prog[bar % 4]
        root = note(TRIADS[name][0] + "2")
        if part == "break":
            for p in chord(name, 4):
                score.note(CHORDS, b0, 3.9, p, 38)
            continue
        if part != "intro" or bar == 0:
            if bar == 0 or part == "chorus" and bar == intro + verse + breakdown:
                score.note(DRUMS, b0, 0.5, CRASH, 100)
        drum_gain = 0.6 if part == "intro" else 1.0
        drums = PATTERNS[chorus_pattern if part == "chorus" and chorus_pattern else pattern]
        for beat, key, vel in drums:
            if part == "intro" and key not in (KICK, HAT, RIDE, CLAVE):
                continue
            score.note(DRUMS, b0 + beat, 0.25, key, vel * drum_gain)
        # Bass on the beat with a passing eighth; chords as the bar's first and third beats.
        for beat in range(4):
            score.note(BASS, b0 + beat, 0.45, root + (7 if beat == 2 else 0), 90 if beat == 0 else 72)
        if part != "intro":
            for beat in (0, 2):
                for p in chord(name, 4):
                    score.note(CHORDS, b0 + beat, 1.8, p, 62)
        if part == "chorus":
            tones = chord(name, 5)
            for beat in range(4):
                score.note(LEAD, b0 + beat, 0.9, tones[(bar + beat) % 3], 75)
    end_beat = start + 4 * total
    return score, end_beat


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.environ.get("TMPDIR", "/tmp"), "tamsine-check-songs")
    os.makedirs(out, exist_ok=True)
    only = set(argv[2:])
    for name, bpm, pattern, bars, programs, *chorus in SONGS:
        if only and name not in only:
            continue
        rng = random.Random(name)
        score, end_beat = compose(bpm, pattern, bars, programs, rng, chorus[0] if chorus else None)
        mid = os.path.join(out, name + ".mid")
        wav = os.path.join(out, name + ".wav")
        score.save(mid, end_beat=end_beat + 4)
        common.render_midi(mid, wav, gain=0.5)
        common.run(["sox", wav, os.path.join(out, name + ".flac")])
        os.remove(wav)
        beats = int(end_beat) - 1  # beat k at (k + 1) beats of the grid, up to the last bar's end
        with open(os.path.join(out, name + ".beats"), "w") as f:
            for k in range(beats):
                f.write("%.6f\n" % ((k + 1) * 60.0 / bpm))
        print("%s: %d beats at %.0f bpm" % (name, beats, bpm))


if __name__ == "__main__":
    main(sys.argv)
