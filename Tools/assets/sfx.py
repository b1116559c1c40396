"""Synthesises the game's short sounds with numpy (and the win fanfare with fluidsynth).

Every sound is built from sines, noise and filters below; a fixed seed makes the output the same
on every run. Outputs: Assets/Resources/Audio/{Hit,Dash,Win,SpringRelease,Click,Miss}.ogg and the sound
manager's clips in Assets/Resources/sounds/.
"""

import numpy as np
from scipy import signal

import common
from common import RATE, Score, note

RNG = np.random.default_rng(20240611)


# ---------------------------------------------------------------- building blocks

def timeline(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def silence(seconds):
    return np.zeros(int(round(seconds * RATE)))


def noise(seconds):
    return RNG.standard_normal(int(round(seconds * RATE)))


def decay(t, tau, attack=0.002):
    """Exponential decay with a short linear attack so that no sound starts with a click."""
    env = np.exp(-t / tau)
    if attack > 0:
        env *= np.clip(t / attack, 0.0, 1.0)
    return env


def band(x, lo, hi, order=2):
    sos = signal.butter(order, [lo, hi], btype="bandpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def lowpass(x, cutoff, order=2):
    sos = signal.butter(order, cutoff, btype="lowpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def highpass(x, cutoff, order=2):
    sos = signal.butter(order, cutoff, btype="highpass", fs=RATE, output="sos")
    return signal.sosfilt(sos, x)


def sweep(t, f0, f1, seconds, curve="exp"):
    """Phase of a tone gliding from f0 to f1 over the given time, then holding f1."""
    x = np.clip(t / seconds, 0.0, 1.0)
    f = f0 * (f1 / f0) ** x if curve == "exp" else f0 + (f1 - f0) * x
    return 2 * np.pi * np.cumsum(f) / RATE


def bell(freq, seconds, tau=0.35, bright=1.0):
    """Struck bell/chime: a few partials, the higher ones dying faster."""
    t = timeline(seconds)
    out = np.zeros_like(t)
    for ratio, amp, tau_k in [(1.0, 1.0, 1.0), (2.0, 0.45 * bright, 0.6), (3.01, 0.2 * bright, 0.4),
                              (4.2, 0.12 * bright, 0.25), (5.43, 0.06 * bright, 0.18)]:
        if freq * ratio < RATE / 2.2:
            out += amp * np.sin(2 * np.pi * freq * ratio * t) * decay(t, tau * tau_k, 0.001)
    return fade_tail(out, 0.03)


def pluck(freq, seconds, tau=0.18):
    t = timeline(seconds)
    x = np.zeros_like(t)
    for k in range(1, 7):
        if freq * k < RATE / 2.2:
            x += np.sin(2 * np.pi * freq * k * t) / k ** 1.6 * decay(t, tau / (1 + 0.35 * (k - 1)), 0.001)
    return fade_tail(x, 0.03)


def place(dst, src, at):
    """Mixes src into dst starting at 'at' seconds (grows dst if needed)."""
    src = fade_tail(src, 0.02)
    i = int(round(at * RATE))
    if i + len(src) > len(dst):
        dst = np.concatenate([dst, np.zeros(i + len(src) - len(dst))])
    dst[i:i + len(src)] += src
    return dst


def stereo(x, pan=0.0, width=0.0, delay_ms=0.0):
    """Constant-power pan (-1 left .. 1 right); 'width' adds a short delayed copy for space."""
    left = x * np.cos((pan + 1) * np.pi / 4)
    right = x * np.sin((pan + 1) * np.pi / 4)
    if width > 0:
        d = int(RATE * delay_ms / 1000.0)
        right = right + width * np.concatenate([np.zeros(d), x[:len(x) - d]])
    return np.stack([left, right], axis=1)


def fade_tail(x, seconds=0.01):
    n = min(len(x), int(seconds * RATE))
    x = x.copy()
    x[-n:] *= np.linspace(1.0, 0.0, n)[:, None] if x.ndim == 2 else np.linspace(1.0, 0.0, n)
    return x


def room(x, mix=0.18, seconds=0.35):
    """A small synthetic room: decaying noise convolved in; keeps sounds from feeling dry."""
    x = fade_tail(x, 0.015)  # a source cut off mid-ring would click before its echo
    t = timeline(seconds)
    ir = RNG.standard_normal(len(t)) * np.exp(-t / (seconds / 5))
    ir = lowpass(ir, 6000)
    ir /= np.sqrt(np.sum(ir ** 2))
    wet = signal.fftconvolve(x, ir)
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry + mix * wet


# ---------------------------------------------------------------- the game's sounds

def hit():
    """A crisp strike: a noise crack, a falling thump and a short metallic ring."""
    t = timeline(0.32)
    crack = highpass(noise(0.32), 2500) * decay(t, 0.012, 0.0005)
    thump = np.sin(sweep(t, 900, 160, 0.06)) * decay(t, 0.07, 0.001)
    snap = band(noise(0.32), 1200, 5000) * decay(t, 0.035, 0.0005)
    ring = sum(a * np.sin(2 * np.pi * f * t) for f, a in [(1480, 0.5), (2960 * 1.007, 0.25), (4410, 0.12)])
    ring = ring * decay(t, 0.09, 0.001)
    x = 0.9 * crack + 1.0 * thump + 0.6 * snap + 0.35 * ring
    return fade_tail(stereo(room(x, 0.12, 0.2), 0.0, 0.25, 7))


def dash():
    """A whoosh: noise through a resonant band-pass that sweeps up and back, panned left to right."""
    seconds = 0.55
    t = timeline(seconds)
    x = noise(seconds)
    # state-variable filter with a time-varying centre; a loop is fine for 26k samples
    centre = 350 * (3200 / 350) ** np.sin(np.pi * np.clip(t / 0.42, 0, 1)) ** 1.5
    q = 2.2
    low = bp = 0.0
    out = np.empty_like(x)
    for i in range(len(x)):
        f = 2 * np.sin(np.pi * centre[i] / RATE)
        low += f * bp
        high = x[i] - low - bp / q
        bp += f * high
        out[i] = bp
    env = np.sin(np.pi * np.clip(t / seconds, 0, 1)) ** 2 * (0.4 + 0.6 * np.clip(t / 0.2, 0, 1))
    y = out * env
    pan = np.linspace(-0.8, 0.8, len(y))
    return fade_tail(np.stack([y * np.cos((pan + 1) * np.pi / 4), y * np.sin((pan + 1) * np.pi / 4)], axis=1))


def win_fanfare():
    """A short brass fanfare (trumpets, brass section, timpani, cymbal) rendered with the GM soundfont."""
    s = Score(140)
    TPT, BRASS, TIMP, DR = 0, 1, 2, 9
    for ch, prog, vol, rev in [(TPT, 56, 110, 50), (BRASS, 61, 96, 60), (TIMP, 47, 100, 40), (DR, 0, 90, 50)]:
        s.program(ch, prog)
        s.cc(ch, 7, vol)
        s.cc(ch, 91, rev)
    third = 1.0 / 3
    s.line(TPT, 0.0, "G4:%f G4:%f G4:%f C5:1 E5:.5 G5:.5 C6:2.5" % (third, third, third), 100, gate=0.85)
    s.line(TPT, 2.0, "E5:.5 G5:.5 E6:2.5", 84, gate=0.85)
    for p in ("C4", "E4", "G4", "C5"):
        s.note(BRASS, 3.0, 2.6, note(p), 92)
    s.note(BRASS, 1.0, 1.0, note("C4"), 80)
    s.note(BRASS, 1.0, 1.0, note("G4"), 80)
    for i in range(6):
        s.note(TIMP, 2.25 + 0.125 * i, 0.12, note("C3"), 70 + 6 * i)
    s.note(TIMP, 3.0, 1.5, note("C3"), 112)
    s.note(DR, 3.0, 2.0, 49, 100)
    mid, wav = common.work_path("Win.mid"), common.work_path("Win-raw.wav")
    s.save(mid, end_beat=3.0 + 2.6 + 1.2)
    common.render_midi(mid, wav, gain=0.6)
    data, rate = common.read_wav(wav)
    data = common.remove_dc(data, rate)
    # the renderer pads silence at the end; keep up to where the ring has died down
    level = np.max(np.abs(data), axis=1)
    last = np.nonzero(level > 0.002)[0][-1]
    return fade_tail(data[:min(len(data), last + int(0.05 * RATE))], 0.3)


def spring_release():
    """A 'boing': a tone that wobbles quickly around a falling pitch while it dies away."""
    t = timeline(0.7)
    wobble = 1 + 0.28 * np.exp(-t / 0.18) * np.sin(2 * np.pi * 13 * t)
    f = 420 * (240 / 420) ** np.clip(t / 0.5, 0, 1) * wobble
    phase = 2 * np.pi * np.cumsum(f) / RATE
    x = (np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.12 * np.sin(3 * phase)) * decay(t, 0.22, 0.003)
    twang = band(noise(0.7), 1500, 4000) * decay(t, 0.01, 0.0005) * 0.4
    return fade_tail(stereo(x + twang, 0.0, 0.2, 9), 0.05)


def click():
    """A short UI tick: a high blip over a tiny noise transient."""
    t = timeline(0.06)
    x = np.sin(2 * np.pi * 1900 * t) * decay(t, 0.008, 0.0008)
    x += 0.3 * highpass(noise(0.06), 4000) * decay(t, 0.003, 0.0003)
    x += 0.4 * np.sin(2 * np.pi * 950 * t) * decay(t, 0.012, 0.0008)
    return fade_tail(stereo(x), 0.005)


# ---------------------------------------------------------------- the sound manager's clips

def woodblock(freq):
    t = timeline(0.16)
    x = np.sin(2 * np.pi * freq * t) * decay(t, 0.035, 0.0008) + 0.5 * np.sin(2 * np.pi * freq * 2.76 * t) * decay(t, 0.015, 0.0008)
    x += 0.2 * band(noise(0.16), 2000, 6000) * decay(t, 0.004, 0.0003)
    return fade_tail(stereo(room(x, 0.1, 0.15)), 0.01)


# rising C-major pentatonic for the ten collect sounds
COLLECT_NOTES = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "A6"]


def collect(i):
    f = 440.0 * 2 ** ((note(COLLECT_NOTES[i]) - 69) / 12)
    x = bell(f, 0.5, tau=0.22) + 0.25 * bell(2 * f, 0.5, tau=0.12, bright=0.5)
    return fade_tail(stereo(room(x, 0.15, 0.3), 0.0, 0.25, 11), 0.02)


def deal():
    t = timeline(0.14)
    swish = band(noise(0.14), 1800, 7000) * (np.clip(t / 0.01, 0, 1) * np.exp(-t / 0.03))
    thump = np.sin(sweep(t, 260, 120, 0.04)) * decay(t, 0.025, 0.001)
    return fade_tail(stereo(0.8 * swish + 0.5 * thump, 0.15), 0.01)


def hint():
    out = silence(0.0)
    for at, n in [(0.0, "E6"), (0.12, "A6")]:
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        t = timeline(0.45)
        tone = (np.sin(2 * np.pi * f * t) + 0.2 * np.sin(4 * np.pi * f * t)) * decay(t, 0.14, 0.004)
        out = place(out, tone, at)
    return fade_tail(stereo(room(out, 0.2, 0.4), 0.0, 0.3, 13), 0.02)


def magic():
    """Sparkles: a fast rising run of chimes over a shimmering noise bed."""
    out = silence(1.1)
    run = ["C6", "E6", "G6", "A6", "C7", "D7", "E7", "G7", "A7", "C8"]
    for i, n in enumerate(run):
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        out = place(out, 0.5 * bell(f, 0.45, tau=0.12, bright=0.4), 0.045 * i)
    t = timeline(1.1)
    shimmer = band(noise(1.1), 5000, 12000) * np.sin(np.pi * np.clip(t / 0.9, 0, 1)) * 0.12
    shimmer *= 0.6 + 0.4 * np.sin(2 * np.pi * 17 * t)
    out[:len(shimmer)] += shimmer
    left = out
    right = np.concatenate([np.zeros(int(0.012 * RATE)), out[:-int(0.012 * RATE)]])
    return fade_tail(np.stack([left, right], axis=1), 0.05)


def undo():
    t = timeline(0.26)
    phase = sweep(t, 900, 280, 0.2)
    x = (np.sin(phase) + 0.3 * np.tanh(3 * np.sin(phase))) * decay(t, 0.09, 0.004)
    return fade_tail(stereo(lowpass(x, 3000)), 0.02)


def auto_complete_show():
    out = silence(0.0)
    for i, n in enumerate(["C5", "E5", "G5", "C6", "E6", "G6"]):
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        out = place(out, (0.7 + 0.06 * i) * pluck(f, 0.4, tau=0.14), 0.055 * i)
    return fade_tail(stereo(room(out, 0.18, 0.35), 0.0, 0.3, 10), 0.02)


def pop(f0, f1):
    t = timeline(0.16)
    x = np.sin(sweep(t, f0, f1, 0.07)) * decay(t, 0.045, 0.002)
    x += 0.2 * np.sin(2 * sweep(t, f0, f1, 0.07)) * decay(t, 0.02, 0.002)
    return fade_tail(stereo(room(x, 0.1, 0.15)), 0.01)


def win_jingle():
    """The sound manager's win sound: a bright chime arpeggio resolving on a held chord."""
    out = silence(1.6)
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        out = place(out, 0.6 * bell(f, 0.6, tau=0.2), 0.1 * i)
    for n in ["C6", "E6", "G6", "C7"]:
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        out = place(out, 0.35 * bell(f, 1.2, tau=0.45), 0.45)
    return fade_tail(stereo(room(out, 0.2, 0.5), 0.0, 0.3, 12), 0.1)


def crown_show():
    """A regal shimmer: a G major chord with tremolo and a sparkle on top."""
    t = timeline(1.3)
    x = np.zeros_like(t)
    for n, a in [("G5", 1.0), ("B5", 0.8), ("D6", 0.8), ("G6", 0.6)]:
        f = 440.0 * 2 ** ((note(n) - 69) / 12)
        x += a * (np.sin(2 * np.pi * f * t) + 0.15 * np.sin(4 * np.pi * f * t))
    env = np.clip(t / 0.08, 0, 1) * np.exp(-t / 0.5) * (0.8 + 0.2 * np.sin(2 * np.pi * 9 * t))
    x *= env
    x += 0.15 * band(noise(1.3), 6000, 14000) * decay(t, 0.25, 0.05) * (1 - t / 1.3)
    return fade_tail(stereo(room(x, 0.25, 0.5), 0.0, 0.3, 14), 0.1)


def error():
    out = silence(0.0)
    t = timeline(0.13)
    for at, f in [(0.0, 196.0), (0.16, 174.6)]:
        phase = 2 * np.pi * f * t
        tone = (np.sign(np.sin(phase)) * 0.5 + np.sin(phase)) * np.clip(t / 0.005, 0, 1) * np.clip((0.13 - t) / 0.02, 0, 1)
        out = place(out, lowpass(tone, 1800), at)
    return fade_tail(stereo(out), 0.01)


def miss():
    # A missed bug or gap: a dull falling buzz, low and short, unlike the bright strike of a hit.
    # No noise: the result does not depend on the shared random state.
    t = timeline(0.24)
    phase = sweep(t, 230.0, 120.0, 0.24)
    tone = np.tanh(2.5 * np.sin(phase)) + 0.5 * np.tanh(2.5 * np.sin(phase * 1.012))
    tone = lowpass(tone, 1400) * decay(t, 0.09, 0.004)
    return fade_tail(stereo(room(tone, 0.12, 0.2)), 0.02)


def main():
    made = [
        common.save_sound(hit(), "Audio", "Hit.ogg", peak_db=-1.0),
        common.save_sound(dash(), "Audio", "Dash.ogg", peak_db=-2.0),
        common.save_sound(win_fanfare(), "Audio", "Win.ogg", peak_db=-1.5),
        common.save_sound(spring_release(), "Audio", "SpringRelease.ogg", peak_db=-5.0),
        common.save_sound(click(), "Audio", "Click.ogg", peak_db=-4.0),
        common.save_sound(woodblock(720), "sounds", "move_1.ogg", peak_db=-4.0),
        common.save_sound(woodblock(560), "sounds", "move_2.ogg", peak_db=-4.0),
    ]
    for i in range(10):
        made.append(common.save_sound(collect(i), "sounds", "collect_%d.ogg" % (i + 1), peak_db=-3.0))
    made += [
        common.save_sound(deal(), "sounds", "deal.ogg", peak_db=-4.0),
        common.save_sound(hint(), "sounds", "hint.ogg", peak_db=-3.0),
        common.save_sound(magic(), "sounds", "magic.ogg", peak_db=-3.0),
        common.save_sound(undo(), "sounds", "undo.ogg", peak_db=-6.0),
        common.save_sound(auto_complete_show(), "sounds", "auto_complete_show.ogg", peak_db=-3.0),
        common.save_sound(pop(380, 900), "sounds", "dlg_open.ogg", peak_db=-4.0),
        common.save_sound(pop(820, 340), "sounds", "dlg_close.ogg", peak_db=-4.0),
        common.save_sound(win_jingle(), "sounds", "win.ogg", peak_db=-2.0),
        common.save_sound(crown_show(), "sounds", "crown_show.ogg", peak_db=-2.0),
        common.save_sound(error(), "sounds", "error.ogg", peak_db=-14.0),
        common.save_sound(miss(), "Audio", "Miss.ogg", peak_db=-4.0),
    ]
    for path in made:
        print("wrote", path)


if __name__ == "__main__":
    main()
