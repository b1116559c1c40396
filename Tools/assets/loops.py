"""Two seamless music loops of our own: the title screen's music and the sound manager's background loop.

Each loop is written as MIDI, rendered with fluidsynth past its end, and the part that rings past the
loop point (release and reverb) is folded back onto the start, so the file loops without a gap or click.
Outputs: Assets/Resources/Audio/TitleMusic.ogg, Assets/Resources/sounds/bgm.ogg.
"""

import common
from common import Score, note

CHORDS = {
    "F": ["F", "A", "C"], "Dm": ["D", "F", "A"], "Bb": ["Bb", "D", "F"], "C": ["C", "E", "G"],
    "Am": ["A", "C", "E"], "Gm": ["G", "Bb", "D"], "Csus": ["C", "F", "G"],
    "G": ["G", "B", "D"], "Em": ["E", "G", "B"], "D": ["D", "F#", "A"], "Cmaj": ["C", "E", "G"],
}


def triad(name, octave):
    """Root-position triad stacked upwards from the root in the given octave."""
    out, last = [], -1
    for n in CHORDS[name]:
        p = note(n + str(octave))
        while p <= last:
            p += 12
        out.append(p)
        last = p
    return out


def render_loop(score, bars, beats_per_bar, bpm, name, tail_seconds=4.0, gain=0.5):
    loop_beats = bars * beats_per_bar
    mid = common.work_path(name + ".mid")
    wav = common.work_path(name + "-raw.wav")
    score.save(mid, end_beat=loop_beats + tail_seconds * bpm / 60.0)
    common.render_midi(mid, wav, gain=gain)
    data, rate = common.read_wav(wav)
    data = common.remove_dc(data, rate)
    n = int(round(loop_beats * 60.0 / bpm * rate))
    loop = data[:n].copy()
    tail = data[n:]
    loop[:len(tail)] += tail[:n]
    return loop


def title_music():
    """'Morning Petals': 80 bpm, 8 bars in F major, music box over harp and a warm pad (24 s)."""
    bpm, bars = 80.0, 8
    s = Score(bpm)
    MBOX, HARP, PAD, BASS = 0, 1, 2, 3
    for ch, prog, vol, pan, rev in [(MBOX, 10, 100, 70, 80), (HARP, 46, 96, 50, 70),
                                    (PAD, 89, 70, 64, 90), (BASS, 32, 92, 64, 30)]:
        s.program(ch, prog)
        s.cc(ch, 7, vol)
        s.cc(ch, 10, pan)
        s.cc(ch, 91, rev)
    prog = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "Csus"]
    melody = [
        "A5:1 C6:1 A5:.5 G5:.5 F5:1",
        "D5:1.5 F5:.5 A5:2",
        "Bb5:1 A5:.5 G5:.5 F5:1 D5:1",
        "E5:1 G5:1 C6:2",
        "A5:1 C6:1 F6:1.5 E6:.5",
        "E6:1 C6:1 A5:2",
        "Bb5:.5 C6:.5 D6:1 C6:1 Bb5:.5 A5:.5",
        "G5:3 r:1",
    ]
    for bar, (chord, line) in enumerate(zip(prog, melody)):
        t = bar * 4
        s.line(MBOX, t, line, 78, gate=0.95)
        tri = triad(chord, 4)
        for p in tri:
            s.note(PAD, t, 3.95, p - 12 if p > 69 else p, 52)
        arp = [tri[0] - 12, tri[1] - 12, tri[2] - 12, tri[0], tri[1], tri[2], tri[0], tri[1] - 12]
        for i, p in enumerate(arp):
            s.note(HARP, t + 0.5 * i, 1.2, p, 56 + (8 if i == 0 else 0))
        s.note(BASS, t, 1.9, note(CHORDS[chord][0] + "2"), 70)
        s.note(BASS, t + 2, 1.9, note(CHORDS[chord][0] + "2") + 7, 62)
    loop = render_loop(s, bars, 4, bpm, "TitleMusic")
    return common.save_sound(loop, "Audio", "TitleMusic.ogg", peak_db=-3.0)


def bgm():
    """'Garden Hop': 128 bpm, 8 bars in G major, marimba and kalimba with light percussion (15 s)."""
    bpm, bars = 128.0, 8
    s = Score(bpm)
    MAR, KAL, BASS, PAD, DR = 0, 1, 2, 3, 9
    for ch, prog, vol, pan, rev in [(MAR, 12, 100, 50, 50), (KAL, 108, 100, 78, 60), (BASS, 45, 100, 64, 20),
                                    (PAD, 88, 60, 64, 80), (DR, 0, 96, 64, 30)]:
        s.program(ch, prog)
        s.cc(ch, 7, vol)
        s.cc(ch, 10, pan)
        s.cc(ch, 91, rev)
    prog = ["G", "Em", "Cmaj", "D", "G", "Em", "Cmaj", "D"]
    melody = [
        "B5:.5 D6:.5 r:.5 B5:.5 A5:.5 G5:.5 A5:1",
        "B5:.5 G5:.5 r:.5 E5:.5 G5:1 r:1",
        "C6:.5 E6:.5 r:.5 C6:.5 B5:.5 A5:.5 G5:1",
        "A5:.5 F#5:.5 r:.5 D5:.5 F#5:.5 A5:.5 D6:1",
        "B5:.5 D6:.5 r:.5 B5:.5 A5:.5 G5:.5 A5:1",
        "B5:.5 E6:.5 r:.5 D6:.5 B5:1 G5:1",
        "E6:.5 D6:.5 C6:.5 B5:.5 A5:.5 G5:.5 E5:1",
        "F#5:.5 G5:.5 A5:.5 C6:.5 B5:1 r:1",
    ]
    for bar, (chord, line) in enumerate(zip(prog, melody)):
        t = bar * 4
        s.line(KAL, t, line, 88, gate=0.9)
        tri = triad(chord, 4)
        for off in (0.5, 1.5, 2.5, 3.5):  # off-beat marimba chords
            for p in tri:
                s.note(MAR, t + off, 0.4, p, 62)
        for p in tri:
            s.note(PAD, t, 3.9, p - 12, 46)
        r = note(CHORDS[chord][0] + "2")
        for off, p in [(0, r), (1, r + 12), (2, r + 7), (3, r + 12)]:
            s.note(BASS, t + off, 0.45, p, 86)
        for beat in range(4):
            s.note(DR, t + beat, 0.2, 36, 78)           # soft kick
            s.note(DR, t + beat + 0.5, 0.2, 70, 52)     # maracas on the off-beats
            s.note(DR, t + beat + 0.25, 0.1, 70, 34)
            s.note(DR, t + beat + 0.75, 0.1, 70, 34)
        for beat in (1, 3):
            s.note(DR, t + beat, 0.2, 37, 64)           # side stick
    loop = render_loop(s, bars, 4, bpm, "bgm")
    return common.save_sound(loop, "sounds", "bgm.ogg", peak_db=-3.0)


def main():
    for path in (title_music(), bgm()):
        print("wrote", path, common.run(["soxi", "-D", path]).strip(), "s")


if __name__ == "__main__":
    main()
