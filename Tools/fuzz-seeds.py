#!/usr/bin/env python3
"""Writes the hand-made seed files of the fuzz harnesses into Tests/fuzz/corpus/<target>/.

Small files that reach the corners a shipped asset does not: odd sample rates and channel counts,
truncated headers, analyses with late, equal and descending beats, damaged preference files.
Files found by the fuzzer (crashes, slow inputs) are added to the same folders by hand, named
after what they found. Run again after editing; it only (re)writes the files it makes itself.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Tests", "fuzz", "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def wav(rate, channels, data_bytes, bits=16):
    block = channels * bits // 8
    body = bytes((0x10 if (i // 64) % 2 else 0xF0) for i in range(data_bytes))
    return (b"RIFF" + struct.pack("<I", 36 + data_bytes) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits) +
            b"data" + struct.pack("<I", data_bytes) + body)


def flac_header(rate, channels, total):
    packed = ((rate & 0xFFFFF) << 44) | (((channels - 1) & 7) << 41) | (15 << 36) | (total & 0xFFFFFFFFF)
    return b"fLaC\x80\x00\x00\x22" + struct.pack(">HH", 4096, 4096) + b"\0" * 6 + struct.pack(">Q", packed) + b"\0" * 16


def sox(args, suffix):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "out" + suffix)
        try:
            subprocess.run(["sox", "-n"] + args[:-1] + [out] + args[-1:], check=True, capture_output=True)
        except (OSError, subprocess.CalledProcessError):
            return None
        with open(out, "rb") as f:
            return f.read()


audio = {
    "wav-1hz.wav": wav(1, 1, 2),
    "wav-47hz.wav": wav(47, 2, 512),
    "wav-8khz.wav": wav(8000, 1, 4000),
    "wav-64ch.wav": wav(44100, 64, 4096),
    "wav-8ch.wav": wav(48000, 8, 4096),
    "wav-header-only.wav": wav(44100, 2, 0)[:30],
    "flac-1hz.flac": flac_header(1, 1, 4000),
    "flac-days.flac": flac_header(48000, 2, 48000 * 86400 * 4),
    "id3-junk.mp3": b"ID3\x03\x00\x00\x00\x00\x00\x10" + bytes((i * 37 + 11) & 255 for i in range(1500)),
    "mpeg-sync-junk.mp3": (b"\xff\xfb\x90\x64" + bytes((i * 13) & 255 for i in range(200))) * 6,
}
for suffix, args in ((".flac", ["-r", "8000", "-c", "1", "synth", "0.3", "sine", "440"]),
                     (".mp3", ["-r", "22050", "-c", "1", "synth", "0.3", "sine", "440"]),
                     (".ogg", ["-r", "11025", "-c", "2", "synth", "0.3", "square", "220"])):
    made = sox(args, suffix)
    if made:
        audio["short" + suffix] = made
        audio["short-cut" + suffix] = made[: len(made) // 2]
for name, data in audio.items():
    for target in ("audio_clip", "audio_song", "analyser"):
        put(target, name, data)

beats = lambda times: [{"time": t, "is_beat": True} for t in times]
analyses = {
    "steady.json": {"tempo": 120, "beats": beats([0.5 * i for i in range(1, 9)]), "audio_duration": 5},
    "descending.json": {"tempo": 120, "beats": beats([3, 2, 1]), "audio_duration": 5},
    "equal.json": {"tempo": 120, "beats": beats([1, 1, 1]), "audio_duration": 5},
    "late.json": {"tempo": 120, "beats": beats([1, 2, 1e9]), "audio_duration": 5},
    "huge.json": {"tempo": 120, "beats": beats([1, 1e30]), "audio_duration": 5},
    "slow-tempo.json": {"tempo": 5, "beats": beats([1, 2]), "audio_duration": 5},
    "no-beats.json": {"tempo": 120, "beats": [], "audio_duration": 5},
    "strings.json": {"tempo": "fast", "beats": [{"time": "1"}], "audio_duration": None},
}
for name, doc in analyses.items():
    for target in ("analysis_json", "json_reader", "json_persist"):
        put(target, name, json.dumps(doc))
put("analysis_json", "truncated.json", json.dumps(analyses["steady.json"])[:40])
put("json_reader", "comments.json", "/* c */ {\"a\": [1, 2, // x\n 3]}")
put("json_reader", "deep.json", "[" * 600 + "]" * 600)
put("json_reader", "unicode.json", '{"\\ud800": "\\u00e9\\uDBFF\\uDFFF", "n": -0.0e-400}')
put("json_persist", "list.json", json.dumps({"target": ["a", "b"]}))
put("json_persist", "dict.json", json.dumps({"keys": ["a", "b", "c"], "values": [1, 2]}))

prefs = {
    "good.json": json.dumps({"ints": {"a": 1}, "floats": {"f": 0.5, "n": "NaN"}, "strings": {"s": "x"}}),
    "wrong-types.json": json.dumps({"ints": {"a": 1.5}, "floats": [], "strings": {"s": 3}}),
    "range.json": json.dumps({"ints": {"big": 2 ** 40}, "floats": {"f": 1e300}}),
    "cut.json": json.dumps({"ints": {"a": 1}})[:9],
}
for name, text in prefs.items():
    put("prefs", name, text)

put("cmdline", "headless", "--headless\0--autoplay\0--seconds\0" "5\0--click\0HitBtn@1.5")
put("cmdline", "bad-numbers", "--fps\0" "0\0--seconds\0nan\0--screenshot\0" "1e400:a.png")
put("cmdline", "analyze", "analyze\0a.wav\0-o")
put("templates", "minimal.json", json.dumps({"components": [{"$type": "Obstacle"}], "children": [{"name": "c"}]}))
put("scenes", "minimal.json", json.dumps({"objects": [{"name": "A", "children": [{"name": "B"}]}]}))
put("anim_clips", "minimal.json", json.dumps({"length": 1, "curves": []}))

def chart_song(flags, bpm, beats):
    """An analysis as the chart harness reads it: flags, tempo and start bytes, then four bytes a
    beat (gap, accent, energy, marks); see Tests/fuzz/chart.cpp."""
    out = bytes([flags, round((bpm - 20) / 380 * 255), 20])
    for gap, accent, energy, marks in beats:
        out += bytes([gap, accent, energy, marks])
    return out


def four_four(bars, energy=220, marks=0):
    return [(128, 200 if i % 4 == 0 else 60, energy, marks) for i in range(4 * bars)]


put("chart", "steady-120.bin", chart_song(0, 120, four_four(32)))
put("chart", "quiet-intro.bin", chart_song(0, 100, four_four(4, energy=40) + four_four(24)))
# A waltz section after a 4/4 one (marks 7 starts a section; accent % 6 + 2 beats a bar).
put("chart", "sections.bin",
    chart_song(0, 140, four_four(8) + [(128, 1, 220, 7)] + [(128, 90, 200, 0)] * 47))
put("chart", "fast-400.bin", chart_song(0, 400, four_four(40)))
put("chart", "slow-20.bin", chart_song(0, 20, four_four(6)))
put("chart", "double-hits.bin", chart_song(0, 120, [(128, 200, 220, 0), (3, 150, 220, 0x80)] * 48))
put("chart", "no-structure.bin", chart_song(1, 128, four_four(16)))
put("chart", "four-beats.bin", chart_song(0, 120, four_four(1)))
put("chart", "jitter.bin", chart_song(0, 90, [((i * 97) % 256, (i * 53) % 256, 100 + (i * 31) % 156,
                                                 0x26 if i % 13 == 0 else 0) for i in range(256)]))
print("seeds written under", os.path.normpath(ROOT), file=sys.stderr)
