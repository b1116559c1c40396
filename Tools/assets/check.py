"""Checks the generated assets by measuring them, and writes contact sheets to look at.

- every sound: 48 kHz stereo Ogg, duration, peak and RMS (sox stat), no clipping;
- the loops: the seam between the last and first sample is no louder than the music around it;
- the song: the analysis JSON is well formed, evenly spaced, inside the audio, and a kick starts at
  each of the first beats (onset onto the 40-120 Hz band, and aubioonset if installed);
- the sprites: PNG with alpha, the sizes of the table, total size under the budget;
- the font: a single OpenType font (not a collection) with every character it should hold.
Contact sheets: $TMPDIR/tamsine-sprites.png and $TMPDIR/tamsine-pictures.png (ImageMagick montage).
Exits non-zero on a failed check.
"""

import glob
import json
import os
import shutil
import sys

import numpy as np

import art
import common
import font
import song

PNG_BUDGET = 4 * 1024 * 1024
failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL", msg)


def sox_stat(path):
    out = common.run(["sox", path, "-n", "stat"])
    vals = {}
    for ln in out.splitlines():
        if ":" in ln:
            k, v = ln.split(":", 1)
            try:
                vals[k.strip()] = float(v.split()[0])
            except (ValueError, IndexError):
                pass
    return vals


def check_sounds():
    print("== sounds (sox stat)")
    for p in sorted(glob.glob(os.path.join(common.RES, "Music", "*.ogg")) +
                    glob.glob(os.path.join(common.RES, "Audio", "*.ogg")) +
                    glob.glob(os.path.join(common.RES, "sounds", "*.ogg"))):
        rel = os.path.relpath(p, common.RES)
        rate = common.run(["soxi", "-r", p]).strip()
        ch = common.run(["soxi", "-c", p]).strip()
        st = sox_stat(p)
        peak = max(st["Maximum amplitude"], -st["Minimum amplitude"])
        print("%-30s %7.3f s  peak %.3f (%.1f dB)  RMS %.3f (%.1f dB)" % (
            rel, st["Length (seconds)"], peak, 20 * np.log10(peak), st["RMS     amplitude"],
            20 * np.log10(st["RMS     amplitude"])))
        if rate != "48000" or ch != "2":
            fail("%s: %s Hz, %s channels" % (rel, rate, ch))
        if peak >= 0.999:
            fail("%s clips" % rel)


def check_loops():
    print("== loop seams")
    for rel in ("Audio/TitleMusic.ogg", "sounds/bgm.ogg"):
        wav = common.work_path("check-loop.wav")
        common.run(["sox", os.path.join(common.RES, rel), "-b", "16", wav])
        data, _ = common.read_wav(wav)
        seam = np.abs(data[0] - data[-1]).max()
        typical = np.percentile(np.abs(np.diff(data, axis=0)).max(axis=1), 99.9)
        print("%-24s seam step %.4f, 99.9%% of steps inside the loop below %.4f" % (rel, seam, typical))
        if seam > typical:
            fail("%s: audible jump at the loop point" % rel)


def check_song():
    print("== song")
    ogg = os.path.join(common.RES, "Music", "Song.ogg")
    with open(os.path.join(common.RES, "Music", "Song.json"), encoding="utf-8") as fh:
        data = json.load(fh)
    if set(data) != {"tempo", "beats", "audio_duration"}:
        fail("analysis keys %s" % sorted(data))
    times = [b["time"] for b in data["beats"]]
    if any(set(b) != {"time", "is_beat"} for b in data["beats"]):
        fail("a beat object has other keys")
    steps = np.diff(times)
    duration = float(common.run(["soxi", "-D", ogg]).strip())
    print("tempo %s, %d beats, first %.3f s, last %.3f s, step %.4f..%.4f s, audio_duration %.3f (file %.3f s)"
          % (data["tempo"], len(times), times[0], times[-1], steps.min(), steps.max(), data["audio_duration"], duration))
    if len(times) < 345:
        fail("only %d beats" % len(times))
    if abs(steps - 60.0 / data["tempo"]).max() > 1e-6:
        fail("beats are not on the tempo grid")
    if times[-1] >= duration or abs(duration - data["audio_duration"]) > 0.01:
        fail("beats or audio_duration do not fit the audio")
    wav = common.work_path("check-song.wav")
    common.run(["sox", ogg, "-b", "16", wav])
    onsets = song.kick_onsets(wav, times[:8])
    print("kick onsets (half-peak, 40-120 Hz) at the first 8 beats: " +
          ", ".join("%+.1f ms" % ((o - t) * 1000) for o, t in zip(onsets, times)))
    if any(abs(o - t) > 0.015 for o, t in zip(onsets, times)):
        fail("a kick is off its beat by more than 15 ms")
    if shutil.which("aubioonset"):
        out = common.run(["aubioonset", "-i", wav, "-r", "48000"])
        found = [float(x) for x in out.split()]
        near = [min(found, key=lambda v: abs(v - t)) - t for t in times[:8]]
        print("aubioonset, nearest onset to each of the first 8 beats: " +
              ", ".join("%+.1f ms" % (d * 1000) for d in near))


def check_sprites():
    print("== sprites")
    total = 0
    names = {s[0]: s[1] for s in art.SPRITES}
    for name, (w, h) in names.items():
        p = os.path.join(common.RES, "Sprites", name + ".png")
        info = common.run(["identify", "-format", "%w %h %[channels]", p]).strip().split()
        total += os.path.getsize(p)
        if (int(info[0]), int(info[1])) != (w, h):
            fail("%s is %sx%s" % (name, info[0], info[1]))
        if "a" not in info[2]:
            fail("%s has no alpha (%s)" % (name, info[2]))
    extra = set(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(common.RES, "Sprites", "*.png"))) - set(names)
    if extra:
        fail("sprites without a table entry: %s" % sorted(extra))
    print("%d sprites, %.1f KB in all" % (len(names), total / 1024.0))
    if total > PNG_BUDGET:
        fail("sprites exceed %d bytes" % PNG_BUDGET)
    sprites = os.path.join(common.RES, "Sprites")
    small = [os.path.join(sprites, n + ".png") for n, (w, h) in names.items() if max(w, h) <= 400]
    big = [os.path.join(sprites, n + ".png") for n, (w, h) in names.items() if max(w, h) > 400]
    tmp = os.environ.get("TMPDIR", "/tmp")
    # labels apply to the files after them, so they go first
    label_font = os.path.join(common.RES, "Fonts", "UI.otf")
    common.run(["montage", "-font", label_font, "-label", "%t", "-pointsize", "12"] + small +
               ["-background", "#8a8f9e", "-geometry", "160x160+6+6", "-tile", "8x",
                os.path.join(tmp, "tamsine-sprites.png")])
    common.run(["montage", "-font", label_font, "-label", "%t", "-pointsize", "14"] + big +
               ["-background", "#8a8f9e", "-geometry", "400x700+6+6", "-tile", "4x",
                os.path.join(tmp, "tamsine-pictures.png")])
    print("contact sheets: %s, %s" % (os.path.join(tmp, "tamsine-sprites.png"), os.path.join(tmp, "tamsine-pictures.png")))


def check_font():
    print("== font")
    from fontTools.ttLib import TTFont
    p = os.path.join(common.RES, "Fonts", "UI.otf")
    with open(p, "rb") as fh:
        tag = fh.read(4)
    if tag == b"ttcf":
        fail("UI.otf is a collection")
    fnt = TTFont(p)
    cmap = fnt.getBestCmap()
    missing = [c for c in font.charset() if ord(c) not in cmap]
    print("%s: %d characters, family %r, %.1f KB" % (os.path.relpath(p, common.ROOT), len(cmap),
                                                     fnt["name"].getDebugName(1), os.path.getsize(p) / 1024.0))
    if missing:
        fail("font misses %r" % "".join(missing))
    if not os.path.exists(os.path.join(common.RES, "Fonts", "LICENSE-OFL.txt")):
        fail("no OFL text beside the font")


def main():
    check_sounds()
    check_loops()
    check_song()
    check_sprites()
    check_font()
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)
    print("all asset checks passed")


if __name__ == "__main__":
    main()
