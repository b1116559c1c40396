"""Writes Assets/ASSETS.md from the files as they are: sizes measured from the PNGs, durations and levels
measured from the Oggs with sox, beat facts read from the song's analysis JSON."""

import json
import os
import struct

import art
import common
from sfx import COLLECT_NOTES

PPU = 100  # world sprites: pixels per world unit
UI = {"ButtonRound", "ButtonWide", "IconHit", "IconDash", "IconPause", "IconPlay", "IconHome", "IconRetry", "Panel",
      "Dim", "StartScreen", "TitleCover", "TitleButton", "TitleLogo", "Tutorial"} | {"Flower_%d" % i for i in range(5)}
BOTH = {"Star", "Gear"}

SOUND_NOTES = {
    "Music/Song.ogg": "the song (see below)",
    "Audio/Hit.ogg": "hit press: crisp strike (player's hit clip)",
    "Audio/Dash.ogg": "dash press: whoosh, pans left to right (player's rush clip)",
    "Audio/Win.ogg": "win panel: brass fanfare",
    "Audio/TitleMusic.ogg": "title screen music, seamless loop (loop it)",
    "Audio/SpringRelease.ogg": "spring pendulum release: boing",
    "Audio/Click.ogg": "button click",
    "sounds/bgm.ogg": "sound manager's background music, seamless loop",
    "sounds/move_1.ogg": "move (high wood tock)", "sounds/move_2.ogg": "move (low wood tock)",
    "sounds/deal.ogg": "deal: card flick", "sounds/hint.ogg": "hint: two soft rising notes",
    "sounds/magic.ogg": "magic: rising sparkle run", "sounds/undo.ogg": "undo: falling bloop",
    "sounds/auto_complete_show.ogg": "auto complete: quick rising arpeggio (also looped by the manager)",
    "sounds/dlg_open.ogg": "panel open: rising pop", "sounds/dlg_close.ogg": "panel close: falling pop",
    "sounds/win.ogg": "win panel: chime jingle", "sounds/crown_show.ogg": "crown: regal shimmer",
    "sounds/error.ogg": "error: low double buzz",
}
for _i, _n in enumerate(COLLECT_NOTES):
    SOUND_NOTES["sounds/collect_%d.ogg" % (_i + 1)] = "collect %d: chime on %s (rising run 1..10)" % (_i + 1, _n)


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


def sound_facts(path):
    dur = float(common.run(["soxi", "-D", path]).strip())
    rate = common.run(["soxi", "-r", path]).strip()
    ch = common.run(["soxi", "-c", path]).strip()
    stats = common.run(["sox", path, "-n", "stats"])
    peak = rms = None
    for ln in stats.splitlines():
        if ln.startswith("Pk lev dB"):
            peak = float(ln.split()[3])
        elif ln.startswith("RMS lev dB"):
            rms = float(ln.split()[3])
    return dur, rate, ch, peak, rms


def kb(n):
    return "%.1f KB" % (n / 1024.0)


def main():
    res = common.RES
    lines = ["# Assets", "",
             "Every file here is made by the scripts in `Tools/assets/` (run `Tools/make-assets.sh`); this",
             "file is written by `Tools/assets/describe.py` from the files themselves. Licences: `LICENSES.md`.", "",
             "## Conventions", "",
             "- World sprites: %d pixels per world unit. The player (128 px) is 1.28 units tall; path points are" % PPU,
             "  1.5 units apart, so markers (64 px, 0.64 units) leave room for the line between them.",
             "- UI sprites: one pixel per canvas unit at the 1080 x 1920 portrait reference.",
             "- Pivots are given from the bottom-left corner, (0.5, 0.5) is the centre; every sprite here is centred.",
             "- White UI pictures (buttons, panel, icons, dim) are meant to be tinted; their grey lip tints to a darker shade.",
             "- 9-slice borders are left, right, top, bottom in pixels.", ""]

    # ------------------------------------------------------------ song
    with open(os.path.join(res, "Music", "Song.json"), encoding="utf-8") as fh:
        song = json.load(fh)
    beats = [b["time"] for b in song["beats"]]
    steps = {round(b - a, 6) for a, b in zip(beats, beats[1:])}
    lines += ["## The song", "",
              "`Music/Song.ogg` with its beat analysis `Music/Song.json` (made by `Tools/assets/song.py`,",
              "MIDI in `Tools/assets/song/Song.mid`): an original piece in D major with intro, verse, chorus,",
              "bridge, second verse, second chorus and outro, a kick drum on every beat.", "",
              "| Fact | Value |", "|---|---|",
              "| tempo | %s bpm |" % song["tempo"],
              "| lead-in before the first beat | %.3f s (pad swell, no drums) |" % beats[0],
              "| first beat time | %.3f s |" % beats[0],
              "| beats | %d (every beat of the grid, `is_beat` true) |" % len(beats),
              "| beat spacing | %s s |" % ", ".join(str(s) for s in sorted(steps)),
              "| last beat time | %.3f s (the closing hit) |" % beats[-1],
              "| audio_duration | %.3f s |" % song["audio_duration"], ""]

    # ------------------------------------------------------------ sounds
    lines += ["## Sounds", "", "All Ogg Vorbis, 48 kHz, stereo. Levels measured with `sox FILE -n stats`.", "",
              "| File | Duration | Peak dB | RMS dB | Size | Use |", "|---|---|---|---|---|---|"]
    def order(rel):
        folder, name = rel.split("/")
        stem = name[:-4]
        num = int(stem.rsplit("_", 1)[1]) if stem.rsplit("_", 1)[-1].isdigit() else 0
        return (["Music", "Audio", "sounds"].index(folder), stem.rstrip("0123456789"), num)

    for rel in sorted(SOUND_NOTES, key=order):
        p = os.path.join(res, rel)
        dur, rate, ch, peak, rms = sound_facts(p)
        if rate != "48000" or ch != "2":
            raise SystemExit("%s: expected 48 kHz stereo, got %s Hz, %s channels" % (rel, rate, ch))
        lines.append("| `%s` | %.3f s | %.1f | %.1f | %s | %s |" % (rel, dur, peak, rms, kb(os.path.getsize(p)),
                                                                  SOUND_NOTES[rel]))
    lines.append("")

    # ------------------------------------------------------------ sprites
    lines += ["## Sprites", "", "PNG with alpha in `Sprites/`, drawn as SVG (`Tools/assets/art/*.svg`, made by "
              "`Tools/assets/art.py`), rendered with rsvg-convert and stored with unfiltered rows by optipng "
              "(faster to decode).", "",
              "| File | Pixels | Kind | Pivot | Size at %d ppu | 9-slice border | Notes |" % PPU,
              "|---|---|---|---|---|---|---|"]
    total = 0
    for name, (w, h), _draw, pivot, note, border in art.SPRITES:
        p = os.path.join(res, "Sprites", name + ".png")
        pw, ph = png_size(p)
        if (pw, ph) != (w, h):
            raise SystemExit("%s is %dx%d, expected %dx%d" % (name, pw, ph, w, h))
        total += os.path.getsize(p)
        kind = "UI" if name in UI else "world / UI" if name in BOTH else "world"
        units = "-" if name in UI else "%.2f x %.2f" % (pw / PPU, ph / PPU)
        b = "-" if not border else "%d, %d, %d, %d" % border
        lines.append("| `Sprites/%s.png` | %d x %d | %s | (%.1f, %.1f) | %s | %s | %s |"
                     % (name, pw, ph, kind, pivot[0], pivot[1], units, b, note))
    lines += ["", "All sprites together: %s." % kb(total), ""]

    # ------------------------------------------------------------ font
    from fontTools.ttLib import TTFont
    fp = os.path.join(res, "Fonts", "UI.otf")
    font = TTFont(fp)
    lines += ["## Font", "",
              "`Fonts/UI.otf` (%s, %d characters): family \"%s\", a subset of Noto Sans CJK SC Bold made by"
              % (kb(os.path.getsize(fp)), len(font.getBestCmap()), font["name"].getDebugName(1)),
              "`Tools/assets/font.py`. It holds printable ASCII, full-width and CJK punctuation, every Chinese",
              "character of the game's log and UI texts, and some UI words (暂停 继续 返回 开始 胜利 失败 分数 ...).",
              "Licence: `Fonts/LICENSE-OFL.txt`.", ""]

    with open(os.path.join(common.ROOT, "Assets", "ASSETS.md"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))
    print("wrote Assets/ASSETS.md (sprites %s)" % kb(total))


if __name__ == "__main__":
    main()
