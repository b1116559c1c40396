"""Helpers shared by the asset scripts: paths, running tools, WAV/Ogg output, MIDI building."""

import os
import shutil
import subprocess
import sys
import wave
import zlib

import numpy as np

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(TOOLS_DIR, "..", ".."))
RES = os.path.join(ROOT, "Assets", "Resources")
WORK = os.environ.get("TAMSINE_ASSET_WORK", os.path.join(os.environ.get("TMPDIR", "/tmp"), "tamsine-assets"))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 48000
OGG_QUALITY = "4"


def out_path(*parts):
    path = os.path.join(RES, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def work_path(name):
    os.makedirs(WORK, exist_ok=True)
    return os.path.join(WORK, name)


def run(cmd, **kw):
    """Runs a tool and stops the whole build when it fails, so a broken asset never ships."""
    res = subprocess.run(cmd, capture_output=True, text=True, **kw)
    if res.returncode != 0:
        sys.stderr.write("command failed: %s\n%s%s" % (" ".join(cmd), res.stdout, res.stderr))
        sys.exit(1)
    return res.stdout + res.stderr


def need_tool(name):
    if shutil.which(name) is None:
        sys.exit("missing tool %s: run Tools/install-deps.sh assets" % name)


# ---------------------------------------------------------------- audio files

def write_wav(path, samples, rate=RATE):
    """Writes float samples (n,) or (n, 2) in [-1, 1] as 16-bit stereo PCM."""
    data = np.asarray(samples, dtype=np.float64)
    if data.ndim == 1:
        data = np.stack([data, data], axis=1)
    data = np.clip(data, -1.0, 1.0)
    pcm = (data * 32767.0).round().astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Reads a 16-bit PCM WAV as float (n, channels) plus its rate."""
    with wave.open(path, "rb") as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        raise ValueError("expected 16-bit PCM in %s" % path)
    data = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, ch), rate


def remove_dc(samples, rate=RATE, cutoff=25.0):
    """Zero-phase high-pass: some soundfont samples carry DC; filtering both ways moves no onset."""
    from scipy import signal
    sos = signal.butter(2, cutoff, btype="highpass", fs=rate, output="sos")
    return signal.sosfiltfilt(sos, samples, axis=0)


def encode_ogg(wav, ogg):
    """Vorbis at quality 4; the stream serial comes from the file name so a rebuild gives the same bytes."""
    need_tool("oggenc")
    serial = zlib.crc32(os.path.basename(ogg).encode("utf-8")) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", OGG_QUALITY, "--resample", str(RATE), "-s", str(serial), "-o", ogg, wav])


def normalise(samples, peak_db=-1.0):
    """Scales to the given peak so that the Vorbis encoder's overshoot stays below full scale."""
    peak = np.max(np.abs(samples))
    if peak <= 0:
        return samples
    return samples * (10 ** (peak_db / 20.0) / peak)


def save_sound(samples, *rel, peak_db=-1.0):
    """Normalises, writes a temporary WAV and the shipped Ogg; returns the Ogg path."""
    ogg = out_path(*rel)
    wav = work_path(os.path.basename(ogg).replace(".ogg", ".wav"))
    write_wav(wav, normalise(samples, peak_db))
    encode_ogg(wav, ogg)
    return ogg


# ---------------------------------------------------------------- MIDI

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'F#4' -> 65 (C4 = 60)."""
    base = NOTE_INDEX[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    return base + 12 * (int(name[i:]) + 1)


def parse_line(text):
    """'F#5:.5 A5:1 r:1' -> [(pitch or None, beats), ...]; a '+' joins notes into a chord (D5+F#5:2)."""
    out = []
    for tok in text.split():
        name, dur = tok.split(":")
        pitches = None if name == "r" else [note(n) for n in name.split("+")]
        out.append((pitches, float(dur)))
    return out


class Score:
    """Collects notes in beats and writes a type-1 MIDI file at a fixed tempo."""

    TPB = 480

    def __init__(self, bpm):
        self.bpm = bpm
        self.events = {}  # channel -> list of (tick, order, mido message)
        self.end_tick = 0

    def _add(self, ch, beat, order, msg):
        tick = int(round(beat * self.TPB))
        if tick < 0:
            raise ValueError("event before the start of the song")
        self.events.setdefault(ch, []).append((tick, order, msg))
        self.end_tick = max(self.end_tick, tick)

    def program(self, ch, prog, beat=0.0):
        import mido
        self._add(ch, beat, 0, mido.Message("program_change", channel=ch, program=prog))

    def cc(self, ch, control, value, beat=0.0):
        import mido
        self._add(ch, beat, 1, mido.Message("control_change", channel=ch, control=control, value=int(value)))

    def note(self, ch, beat, beats, pitch, vel):
        import mido
        vel = max(1, min(127, int(round(vel))))
        self._add(ch, beat, 3, mido.Message("note_on", channel=ch, note=pitch, velocity=vel))
        # note-offs sort before note-ons at the same tick so repeated notes retrigger cleanly
        self._add(ch, beat + beats, 2, mido.Message("note_off", channel=ch, note=pitch, velocity=0))

    def line(self, ch, beat, text, vel, gate=0.92, transpose=0):
        """Plays a melody line; returns the beat after its last note."""
        for pitches, dur in parse_line(text):
            if pitches:
                for p in pitches:
                    self.note(ch, beat, dur * gate, p + transpose, vel)
            beat += dur
        return beat

    def save(self, path, end_beat=None):
        import mido
        mid = mido.MidiFile(type=1, ticks_per_beat=self.TPB)
        meta = mido.MidiTrack()
        meta.append(mido.MetaMessage("set_tempo", tempo=int(round(60_000_000 / self.bpm)), time=0))
        meta.append(mido.MetaMessage("time_signature", numerator=4, denominator=4, time=0))
        end_tick = self.end_tick if end_beat is None else max(self.end_tick, int(round(end_beat * self.TPB)))
        meta.append(mido.MetaMessage("end_of_track", time=end_tick))
        mid.tracks.append(meta)
        for ch in sorted(self.events):
            track = mido.MidiTrack()
            last = 0
            for tick, _, msg in sorted(self.events[ch], key=lambda e: (e[0], e[1])):
                track.append(msg.copy(time=tick - last))
                last = tick
            # every track ends at the same tick so the renderer keeps the release tails
            track.append(mido.MetaMessage("end_of_track", time=end_tick - last))
            mid.tracks.append(track)
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        mid.save(path)


def render_midi(mid, wav, gain=0.5):
    """Renders with fluidsynth's file writer (no audio device) at the game's sample rate."""
    need_tool("fluidsynth")
    if not os.path.exists(SOUNDFONT):
        sys.exit("missing %s: run Tools/install-deps.sh assets" % SOUNDFONT)
    run(["fluidsynth", "-q", "-n", "-i", "-a", "file", "-F", wav, "-T", "wav", "-O", "s16",
         "-r", str(RATE), "-g", str(gain), "-o", "synth.reverb.active=1", "-o", "synth.chorus.active=1",
         SOUNDFONT, mid])
