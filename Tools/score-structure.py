#!/usr/bin/python3
"""Checks what the analyser finds beyond beat times, and the levels made from it.

Usage:
  Tools/score-structure.py downbeats TAMSINE BEATSET_SONGS_DIR
      Downbeat F-measure (+-70 ms, beats before 5 s ignored) against the bar starts of each song's
      MIDI file, and the flip share (below). Every song of the set is in 4/4 and opens with one
      beat of silence (its first notes, crash and bass, sound at tick 480): its bars are counted
      from the beat of the first note, every fourth beat of its .beats list (beat k at tick
      480 * (k + 1)) from there.
  Tools/score-structure.py flips TAMSINE AUDIO...
      Per track: the share of the analysed time whose local beat interval (median of 9) stands in a
      2:1, 3:2 or 4:3 ratio (either way, within 6 %) to the track's median interval. The summary
      counts the tracks where that share is 10 % or more.
  Tools/score-structure.py charts TAMSINE AUDIO...
      Per track and difficulty: the `tamsine chart` figures, a headless autoplay run of the chart and
      a run of the precise judge with a scripted player 20 ms off (`--tap-at-beats 20:SEED`, one seed
      per track); then per difficulty the goals' counts. The accent ceiling is the ratio the same
      number of obstacles would reach on the song's strongest beats, ignoring every rule of the
      level (on beats only: where Hard also presses between beats, its ceiling means little). JOBS (default 4) tracks run at once.
  Tools/score-structure.py list SONG_SETS SET FOLDER...
      The paths of one set ("tune" or "check") of Tools/song-sets.txt, found by file name under the
      folders; a name found nowhere or twice is reported and makes the exit status 1.

TAMSINE is the built executable. Analyses are written to a scratch folder (SCRATCH, default
/tmp/tamsine-structure) and kept there so that a second mode over the same files does not analyse
them again.
"""
import json, os, re, subprocess, sys, tempfile

import numpy as np
import mir_eval

SCRATCH = os.environ.get("SCRATCH") or os.path.join(tempfile.gettempdir(), "tamsine-structure")
RATIOS = [2.0, 0.5, 1.5, 2.0 / 3.0, 4.0 / 3.0, 0.75]


def analyse(tamsine, audio):
    os.makedirs(SCRATCH, exist_ok=True)
    key = re.sub(r"[^A-Za-z0-9_.-]", "_", os.path.abspath(audio))
    out = os.path.join(SCRATCH, key + ".json")
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(tamsine):
        p = subprocess.run([tamsine, "analyze", audio, "-o", out], capture_output=True, text=True)
        if p.returncode != 0:
            return None, p.stderr.strip()
    return json.load(open(out, encoding="utf-8")), ""


def flip_share(doc):
    t = np.array([b["time"] for b in doc["beats"]])
    if len(t) < 12:
        return 0.0
    ibi = np.diff(t)
    ref = np.median(ibi)
    local = np.array([np.median(ibi[max(0, i - 4):i + 5]) for i in range(len(ibi))])
    ratio = local / ref
    flipped = np.zeros(len(ibi), bool)
    for r in RATIOS:
        flipped |= np.abs(np.log(ratio / r)) < 0.06
    return float(np.sum(ibi[flipped]) / np.sum(ibi))


def first_note_beat(midi_path):
    """Index in the .beats list (beat k at tick tpb * (k + 1)) of the beat of the first note."""
    import mido
    m = mido.MidiFile(midi_path)
    first = None
    for track in m.tracks:
        t = 0
        for msg in track:
            t += msg.time
            if msg.type == "note_on" and msg.velocity > 0 and (first is None or t < first):
                first = t
    return max(0, int(round(first / m.ticks_per_beat)) - 1)


def downbeats(tamsine, folder):
    import glob
    rows = []
    for audio in sorted(glob.glob(os.path.join(folder, "*.flac"))):
        name = os.path.splitext(os.path.basename(audio))[0]
        ref_beats = np.loadtxt(os.path.splitext(audio)[0] + ".beats")
        first = first_note_beat(os.path.splitext(audio)[0] + ".mid")
        ref = np.array([b for k, b in enumerate(ref_beats) if k >= first and (k - first) % 4 == 0])
        doc, err = analyse(tamsine, audio)
        if doc is None:
            print("%-18s FAILED %s" % (name, err))
            rows.append((0.0, 1.0))
            continue
        times = [b["time"] for b in doc["beats"]]
        bars = doc.get("bar_positions", [])
        est = np.array([t for t, p in zip(times, bars) if p == 0])
        est = est[est <= ref_beats[-1] + 0.07]
        f = mir_eval.beat.f_measure(mir_eval.beat.trim_beats(ref), mir_eval.beat.trim_beats(est))
        fl = flip_share(doc)
        sections = doc.get("sections", [])
        print("%-18s downbeat F=%.3f flip=%.3f sections=%d phrases=%d" %
              (name, f, fl, len(sections), len(doc.get("phrase_starts", []))))
        rows.append((f, fl))
    print("downbeats: mean F=%.3f, songs with flip >= 10%%: %d of %d" %
          (np.mean([r[0] for r in rows]), sum(r[1] >= 0.1 for r in rows), len(rows)))


def flips(tamsine, files):
    shares = []
    for audio in files:
        doc, err = analyse(tamsine, audio)
        if doc is None:
            print("%-28s REFUSED %s" % (os.path.basename(audio), err))
            continue
        s = flip_share(doc)
        shares.append(s)
        print("%-28s bpm=%6.1f flip=%.3f sections=%d" %
              (os.path.basename(audio), doc["tempo"], s, len(doc.get("sections", []))))
    n = sum(s >= 0.1 for s in shares)
    print("flips: %d of %d tracks with a flip for >= 10%% of the song (%.0f %%)" %
          (n, len(shares), 100.0 * n / max(1, len(shares))))


def play(tamsine, audio, analysis, difficulty, seconds, extra):
    """One headless play-through of the song's chart; returns (won, the summary line)."""
    run = subprocess.run([tamsine, "--headless", "--scene", "Game", "--song", audio, "--analysis", analysis,
                          "--difficulty", difficulty, "--seconds", "%.0f" % seconds, "--log", os.devnull,
                          "--data", os.path.join(SCRATCH, "data", os.path.basename(analysis))] + extra, capture_output=True, text=True)
    summary = [l for l in run.stdout.splitlines() if l.startswith("summary:")]
    line = summary[-1] if summary else (run.stderr.strip().splitlines() or ["no summary"])[-1]
    return bool(re.search(r"outcome=won", line)), line


def accent_ceiling(doc, chart_path):
    """The best accent ratio any chart with this many obstacles could reach: the mean of the
    strongest accents over the mean at all beats."""
    accents = np.array(doc.get("accents", []), float)
    try:
        rows = json.load(open(chart_path, encoding="utf-8"))["rows"]
    except (OSError, ValueError, KeyError):
        return float("nan")
    n = sum(1 for r in rows if r["type"] == "BannerStatic")
    if n == 0 or len(accents) == 0 or accents.mean() <= 0:
        return float("nan")
    return float(np.sort(accents)[::-1][:n].mean() / accents.mean())


def chart_one(tamsine, audio, seed):
    """The chart line and two players (autoplay, precise taps jittered 20 ms) per difficulty."""
    doc, err = analyse(tamsine, audio)
    if doc is None:
        return os.path.basename(audio), None, err
    key = re.sub(r"[^A-Za-z0-9_.-]", "_", os.path.abspath(audio))
    analysis = os.path.join(SCRATCH, key + ".json")
    seconds = float(doc.get("audio_duration") or 600.0) + 30.0
    rows = {}
    for d in ("easy", "normal", "hard"):
        out = os.path.join(SCRATCH, key + "." + d + ".chart.json")
        p = subprocess.run([tamsine, "chart", audio, "--analysis", analysis, "-o", out, "--difficulty", d],
                           capture_output=True, text=True)
        line = p.stdout.strip().splitlines()[-1] if p.stdout.strip() else p.stderr.strip()
        vals = dict(re.findall(r"(\w+)=([-\w.]+)", line))
        vals["bpm"] = doc["tempo"]
        vals["ceiling"] = accent_ceiling(doc, out)
        vals["auto"], vals["auto_line"] = play(tamsine, audio, analysis, d, seconds, ["--autoplay"])
        vals["taps"], vals["taps_line"] = play(tamsine, audio, analysis, d, seconds,
                                               ["--judge", "precise", "--tap-at-beats", "20:%d" % seed])
        rows[d] = vals
    return os.path.basename(audio), rows, ""


BANDS = {"easy": (20, 45), "normal": (40, 75), "hard": (70, 130)}


def charts(tamsine, files):
    """Per track and difficulty: the `tamsine chart` figures and whether autoplay and the precise
    20 ms player win; then a summary per difficulty with the goals' counts."""
    from concurrent.futures import ThreadPoolExecutor
    jobs = int(os.environ.get("JOBS", "4"))
    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda a: chart_one(tamsine, a[1], a[0] + 1), enumerate(files)))
    figures = {}
    for name, rows, err in results:
        if rows is None:
            print("%-28s REFUSED %s" % (name, err))
            continue
        for d, v in rows.items():
            figures.setdefault(d, []).append((name, v))
            print("%-28s %-6s bpm=%5.1f per_min=%5s accent=%4s (ceiling %.2f) empty=%2s min_spacing=%5s viol=%s "
                  "auto=%s taps=%s" %
                  (name, d, v["bpm"], v.get("per_min"), v.get("accent_ratio"), v["ceiling"], v.get("longest_empty_beats"),
                   v.get("min_spacing"), v.get("violations"), "won" if v["auto"] else "LOST",
                   "won" if v["taps"] else "LOST"))
            for k in ("auto", "taps"):
                if not v[k]:
                    print("    %s: %s" % (k, v[k + "_line"]))
    for d in ("easy", "normal", "hard"):
        rows = [v for _, v in figures.get(d, [])]
        if not rows:
            continue
        num = lambda k: [float(r[k].rstrip("s")) for r in rows if k in r]
        lo, hi = BANDS[d]
        print("%s: tracks=%d per_min %.1f..%.1f (mean %.1f, %d outside %d-%d) accent_ratio mean %.2f min %.2f "
              "(%d below 1.4; %d with a ceiling below 1.4) longest_empty_beats max %d (%d over 8) spacing_violations %d autoplay_wins %d "
              "taps20_wins %d" %
              (d, len(rows), min(num("per_min")), max(num("per_min")), np.mean(num("per_min")),
               sum(not lo <= x <= hi for x in num("per_min")), lo, hi, np.mean(num("accent_ratio")),
               min(num("accent_ratio")), sum(x < 1.4 for x in num("accent_ratio")),
               sum(r["ceiling"] < 1.4 for r in rows),
               max(num("longest_empty_beats")), sum(x > 8 for x in num("longest_empty_beats")),
               sum(num("violations")), sum(r["auto"] for r in rows), sum(r["taps"] for r in rows)))


def list_set(set_file, which, folders):
    """The audio files of one set of the song-sets file, found by name under the folders."""
    found = {}
    for folder in folders:
        for base, _, names in os.walk(folder):
            for n in names:
                found.setdefault(n, []).append(os.path.join(base, n))
    missing = 0
    for line in open(set_file, encoding="utf-8"):
        parts = line.split()
        if len(parts) != 3 or parts[0].startswith("#") or parts[0] != which:
            continue
        paths = found.get(parts[2], [])
        if len(paths) != 1:
            sys.stderr.write("%s: %s\n" % (parts[2], "not found" if not paths else "found twice: %s" % paths))
            missing += 1
            continue
        print(paths[0])
    return 1 if missing else 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    mode, tamsine, rest = argv[0], argv[1], argv[2:]
    if mode == "downbeats":
        downbeats(tamsine, rest[0])
    elif mode == "flips":
        flips(tamsine, rest)
    elif mode == "charts":
        charts(tamsine, rest)
    elif mode == "list":
        return list_set(tamsine, rest[0], rest[1:])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
