"""Draws every sprite of the game as SVG (Tools/assets/art/*.svg) and renders it to PNG with rsvg-convert.

One flat, friendly style: soft pastel colours, a dark plum outline, round shapes. Each sprite is a
function that returns SVG markup in its own pixel box, so the big pictures (start screen, tutorial)
can reuse the small ones. The table SPRITES at the end lists sizes, pivots and 9-slice borders; the
notes file Assets/ASSETS.md is written from it.
"""

import math
import os
import random
import sys

import common
from svgkit import (Glyphs, arc_point, blur_filter, circle, ellipse, f, gear_path, group, linear, path, poly,
                    radial, rect, rounded_poly, star_points)

ART_DIR = os.path.join(common.TOOLS_DIR, "art")

OUT = "#3b2a4d"        # outline plum
INK = "#4b3a63"        # dark fills
MINT, MINT_D, MINT_L = "#3ccaa5", "#23a482", "#c9f6e7"
RED, RED_D = "#ff5d73", "#d93d57"
PURPLE, PURPLE_L = "#b18cff", "#e3d6ff"
YELLOW, ORANGE = "#ffd166", "#ffa552"
PINK, BLUE, LEAF, CORAL = "#ff8fab", "#6ec6ff", "#7ed957", "#ff7a8a"
LIP = "#d7d3e3"        # the darker under-edge of white UI shapes (tints to a darker shade)
WHITE = "#ffffff"


def line(x1, y1, x2, y2, color=OUT, width=4, **kw):
    return path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), stroke=color, stroke_width=width,
                stroke_linecap="round", fill="none", **kw)


def place(body, w, h, x, y, scale=1.0, rotate=0.0):
    """Puts a sprite of size w x h centred at (x, y)."""
    t = "translate(%s %s) rotate(%s) scale(%s) translate(%s %s)" % (f(x), f(y), f(rotate), f(scale), f(-w / 2), f(-h / 2))
    return group(body, transform=t)


def sparkle(cx, cy, r, color=WHITE, opacity=1.0):
    """Four-pointed twinkle."""
    pts = []
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        rr = r if i % 2 == 0 else r * 0.28
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(poly(pts), fill=color, opacity=opacity)


def music_note(x, y, s, color=WHITE, opacity=1.0):
    """An eighth note whose head is centred at (x, y); s is the head's width."""
    body = ellipse(x, y, s * 0.5, s * 0.36, fill=color, transform="rotate(-20 %s %s)" % (f(x), f(y)))
    body += rect(x + s * 0.36, y - s * 1.9, s * 0.16, s * 1.9, fill=color)
    body += path("M%s %s q%s %s %s %s q%s %s %s %s Z" % (f(x + s * 0.44), f(y - s * 1.9), f(s * 0.5), f(s * 0.2),
                                                          f(s * 0.55), f(s * 0.9), f(-s * 0.2), f(-s * 0.45),
                                                          f(-s * 0.55), f(-s * 0.5)), fill=color)
    return group(body, opacity=opacity)


# ---------------------------------------------------------------- characters and world props

def player(p="pl"):
    clip = '<clipPath id="%s-body">%s</clipPath>' % (p, ellipse(62, 70, 46, 42))
    b = "<defs>%s</defs>" % clip
    b += ellipse(46, 112, 13, 8, fill=MINT_D, stroke=OUT, stroke_width=4)
    b += ellipse(76, 112, 13, 8, fill=MINT_D, stroke=OUT, stroke_width=4)
    b += path("M22 70 Q6 66 8 82 Q16 84 24 82 Z", fill=MINT_D, stroke=OUT, stroke_width=4, stroke_linejoin="round")
    b += ellipse(62, 70, 46, 42, fill=MINT)
    b += group(ellipse(56, 112, 60, 26, fill=MINT_D, opacity=0.45) + ellipse(72, 88, 26, 18, fill=MINT_L),
               clip_path="url(#%s-body)" % p)
    b += ellipse(44, 44, 11, 6, fill=WHITE, opacity=0.45, transform="rotate(-35 44 44)")
    b += ellipse(62, 70, 46, 42, fill="none", stroke=OUT, stroke_width=5)
    # sprout
    b += path("M60 29 Q57 18 62 9", stroke=OUT, stroke_width=4, fill="none", stroke_linecap="round")
    b += path("M62 12 Q74 0 88 8 Q76 20 62 12 Z", fill=LEAF, stroke=OUT, stroke_width=3.5, stroke_linejoin="round")
    b += path("M60 16 Q50 6 38 12 Q48 22 60 16 Z", fill=LEAF, stroke=OUT, stroke_width=3.5, stroke_linejoin="round")
    # face, looking right
    for cx, rx, ry in [(72, 10, 12.5), (95, 8.5, 11)]:
        b += ellipse(cx, 58, rx, ry, fill=WHITE, stroke=OUT, stroke_width=3.5)
        b += circle(cx + rx * 0.35, 60, rx * 0.55, fill=OUT)
        b += circle(cx + rx * 0.55, 55.5, rx * 0.2, fill=WHITE)
    b += ellipse(62, 78, 6.5, 4, fill=PINK, opacity=0.85)
    b += ellipse(102, 76, 4.5, 3.5, fill=PINK, opacity=0.85)
    b += path("M82 78 Q88 85 94 78", stroke=OUT, stroke_width=3.5, fill="none", stroke_linecap="round")
    return b


def bug(p="bug"):
    b = ""
    for x1, y1, x2, y2 in [(58, 98, 50, 114), (78, 102, 78, 117), (98, 98, 106, 113)]:
        b += line(x1, y1, x2, y2, OUT, 5)
    b += ellipse(78, 68, 42, 36, fill=RED, stroke=OUT, stroke_width=5)
    b += path("M82 33 Q76 70 86 103", stroke=OUT, stroke_width=3.5, fill="none", stroke_linecap="round")
    for cx, cy, r in [(62, 54, 7), (102, 58, 8), (66, 84, 6), (104, 86, 6)]:
        b += circle(cx, cy, r, fill=INK)
    b += ellipse(96, 44, 12, 5.5, fill=WHITE, opacity=0.5, transform="rotate(22 96 44)")
    # head
    b += path("M34 50 Q24 30 12 30", stroke=OUT, stroke_width=4, fill="none", stroke_linecap="round")
    b += path("M46 48 Q50 28 42 16", stroke=OUT, stroke_width=4, fill="none", stroke_linecap="round")
    b += circle(12, 30, 5.5, fill=YELLOW, stroke=OUT, stroke_width=3)
    b += circle(42, 16, 5.5, fill=YELLOW, stroke=OUT, stroke_width=3)
    b += circle(40, 72, 25, fill=INK, stroke=OUT, stroke_width=5)
    for cx in (30, 49):
        b += ellipse(cx, 71, 8, 10, fill=WHITE)
        b += circle(cx - 2.5, 73, 4.2, fill=OUT)
        b += circle(cx - 1, 70.5, 1.5, fill=WHITE)
    # worried brows and a wobbly mouth: it is trembling
    b += line(23, 59, 33, 55, "#e8dcff", 3)
    b += line(44, 55, 55, 59, "#e8dcff", 3)
    b += path("M31 87 Q35 84 39 87 Q43 90 47 87", stroke="#e8dcff", stroke_width=2.6, fill="none", stroke_linecap="round")
    b += path("M66 22 Q73 33 66 37 Q59 33 66 22 Z", fill=BLUE, stroke=OUT, stroke_width=2.5, stroke_linejoin="round")
    return b


def bug_broken(p="bugx"):
    b = ""
    for x1, y1, x2, y2 in [(46, 104, 30, 116), (70, 108, 68, 120), (96, 106, 112, 118)]:
        b += line(x1, y1, x2, y2, OUT, 5)
    b += ellipse(76, 94, 44, 19, fill=RED, stroke=OUT, stroke_width=5)
    for cx, cy, r in [(64, 90, 5), (98, 92, 6), (82, 100, 4)]:
        b += ellipse(cx, cy, r * 1.3, r * 0.7, fill=INK)
    b += path(poly([(48, 88), (58, 96), (66, 86), (76, 98), (86, 87), (96, 96), (104, 88)], closed=False),
              stroke=OUT, stroke_width=3.5, fill="none", stroke_linejoin="round", stroke_linecap="round")
    b += ellipse(36, 102, 22, 14, fill=INK, stroke=OUT, stroke_width=5)
    for cx in (28, 45):
        b += line(cx - 4, 98, cx + 4, 106, WHITE, 3)
        b += line(cx + 4, 98, cx - 4, 106, WHITE, 3)
    for cx, cy, r in [(30, 60, 9), (58, 46, 11), (86, 58, 9)]:
        b += path(rounded_poly(star_points(cx, cy, r, r * 0.45), 1.5), fill=YELLOW, stroke=OUT, stroke_width=2.5)
    b += path("M24 70 Q58 34 92 68", stroke=OUT, stroke_width=2, fill="none", stroke_dasharray="3 5",
              opacity=0.5, stroke_linecap="round")
    return b


def point_marker(p="pm"):
    b = circle(32, 32, 30, fill=WHITE, opacity=0.35)
    b += circle(32, 32, 23, fill=WHITE, stroke=PURPLE, stroke_width=6)
    b += circle(32, 32, 9, fill=PURPLE, opacity=0.6)
    return b


def gap_marker(p="gm"):
    b = circle(32, 32, 30, fill=WHITE, opacity=0.35)
    b += circle(32, 32, 23, fill="#fff4d6", stroke=ORANGE, stroke_width=5.5, stroke_dasharray="9.5 6.5",
                stroke_linecap="round")
    b += path("M27 21 L38 32 L27 43", stroke=ORANGE, stroke_width=6.5, fill="none", stroke_linecap="round",
              stroke_linejoin="round")
    return b


def path_line(p="pline"):
    g = linear(p + "-g", [(0, WHITE, 0), (0.28, WHITE, 0.95), (0.72, WHITE, 0.95), (1, WHITE, 0)])
    return "<defs>%s</defs>" % g + rect(0, 0, 32, 8, fill="url(#%s-g)" % p)


def hit_effect(p="hit"):
    b = path(rounded_poly(star_points(64, 64, 60, 32, n=8, rot=-90), 5), fill=YELLOW, stroke=ORANGE, stroke_width=5,
             stroke_linejoin="round")
    b += path(rounded_poly(star_points(64, 64, 36, 19, n=8, rot=-67.5), 3), fill=WHITE)
    b += sparkle(18, 20, 10, WHITE) + sparkle(110, 104, 9, WHITE) + sparkle(108, 22, 6, WHITE)
    return b


def hit_frame(k, frames, p="hitf"):
    u = k / float(frames - 1)
    fade = 1.0 - u
    b = ""
    if u < 0.75:
        b += circle(64, 64, 24 * (1 - u) + 4, fill=WHITE, opacity=min(1.0, 1.3 * fade))
    r_ring = 14 + 44 * u
    b += circle(64, 64, r_ring, fill="none", stroke=YELLOW, stroke_width=14 * fade + 2.5, opacity=0.35 + 0.65 * fade)
    b += circle(64, 64, r_ring, fill="none", stroke=WHITE, stroke_width=5 * fade + 1, opacity=fade)
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        r1 = 18 + 34 * u
        r2 = r1 + 16 * fade + 5
        color = ORANGE if i % 2 == 0 else WHITE
        b += line(64 + r1 * math.cos(a), 64 + r1 * math.sin(a), 64 + r2 * math.cos(a), 64 + r2 * math.sin(a),
                  color, 8 * fade + 2.5, opacity=0.25 + 0.75 * fade)
    if 0.15 < u < 0.9:
        for x, y in [(30, 30), (98, 34), (96, 98), (32, 96)]:
            b += sparkle(64 + (x - 64) * (0.6 + 0.5 * u), 64 + (y - 64) * (0.6 + 0.5 * u), 9 * (1 - abs(u - 0.5)),
                         WHITE, 0.9)
    return b


def miss_marker(p="miss"):
    bars = rect(-12, -38, 24, 76, rx=12, transform="translate(48 48) rotate(45)")
    bars += rect(-12, -38, 24, 76, rx=12, transform="translate(48 48) rotate(-45)")
    b = group(bars, fill=OUT, stroke=OUT, stroke_width=12, stroke_linejoin="round")
    b += group(bars, fill=WHITE, stroke=WHITE, stroke_width=5, stroke_linejoin="round")
    b += group(bars, fill="#ff4d6d")
    b += ellipse(36, 33, 7, 3.5, fill=WHITE, opacity=0.55, transform="rotate(45 36 33)")
    return b


FLOWERS = [  # petal colour, petal count, centre colour, petal shape
    (PINK, 5, YELLOW, "round"),
    (YELLOW, 8, ORANGE, "daisy"),
    (BLUE, 6, YELLOW, "round"),
    (ORANGE, 5, "#fff0b3", "heart"),
    (PURPLE, 6, YELLOW, "daisy"),
]


def flower(i, p="fl"):
    color, n, centre, shape = FLOWERS[i]
    b = ""
    for k in range(n):
        ang = 360.0 / n * k
        tr = "rotate(%s 48 48)" % f(ang)
        if shape == "round":
            b += ellipse(48, 24, 16, 20, fill=color, stroke=OUT, stroke_width=3.5, transform=tr)
            b += ellipse(48, 20, 7, 9, fill=WHITE, opacity=0.35, transform=tr)
        elif shape == "daisy":
            b += ellipse(48, 23, 9.5, 21, fill=color, stroke=OUT, stroke_width=3.5, transform=tr)
        else:
            b += path("M48 44 C30 34 28 8 40 6 Q46 5 48 12 Q50 5 56 6 C68 8 66 34 48 44 Z", fill=color, stroke=OUT,
                      stroke_width=3.5, stroke_linejoin="round", transform=tr)
    b += circle(48, 48, 14, fill=centre, stroke=OUT, stroke_width=3.5)
    b += circle(44, 44, 4, fill=WHITE, opacity=0.6)
    return b


def star(p="star"):
    b = path(rounded_poly(star_points(64, 68, 58, 27), 9), fill=YELLOW, stroke=OUT, stroke_width=5,
             stroke_linejoin="round")
    b += ellipse(50, 50, 9, 5, fill=WHITE, opacity=0.6, transform="rotate(-30 50 50)")
    return b


def gear(p="gear"):
    b = path(rounded_poly(gear_path(64, 64, 58, 45, 10, 0.55), 3), fill=PURPLE, stroke=OUT, stroke_width=5,
             stroke_linejoin="round")
    b += circle(64, 64, 30, fill="none", stroke=WHITE, stroke_width=4, opacity=0.35)
    b += circle(64, 64, 16, fill=PURPLE_L, stroke=OUT, stroke_width=5)
    return b


def spring_bob(p="bob"):
    b = rect(40, 74, 16, 18, rx=4, fill="#8c7aa8", stroke=OUT, stroke_width=3.5)
    b += circle(48, 44, 36, fill=CORAL, stroke=OUT, stroke_width=5)
    b += ellipse(34, 28, 10, 6.5, fill=WHITE, opacity=0.6, transform="rotate(-35 34 28)")
    b += circle(38, 46, 4, fill=OUT) + circle(58, 46, 4, fill=OUT)
    b += path("M41 56 Q48 62 55 56", stroke=OUT, stroke_width=3, fill="none", stroke_linecap="round")
    return b


def spring_anchor(p="anc"):
    b = rect(19, 4, 10, 20, rx=4, fill="#b9acd0", stroke=OUT, stroke_width=3)
    b += path("M4 44 Q4 20 24 20 Q44 20 44 44 Z", fill="#8c7aa8", stroke=OUT, stroke_width=3.5, stroke_linejoin="round")
    b += circle(24, 32, 5, fill="#d6cdea", stroke=OUT, stroke_width=2.5)
    return b


def spring_block(p="blk"):
    b = rect(8, 12, 80, 78, rx=18, fill="#4aa8e0")
    b += rect(8, 6, 80, 78, rx=18, fill=BLUE)
    b += rect(8, 6, 80, 84, rx=18, fill="none", stroke=OUT, stroke_width=5)
    b += ellipse(26, 20, 9, 5, fill=WHITE, opacity=0.55, transform="rotate(-25 26 20)")
    b += circle(35, 42, 5, fill=OUT) + circle(61, 42, 5, fill=OUT)
    b += ellipse(26, 54, 6, 3.5, fill=PINK) + ellipse(70, 54, 6, 3.5, fill=PINK)
    b += path("M40 56 Q48 64 56 56", stroke=OUT, stroke_width=3.5, fill="none", stroke_linecap="round")
    return b


# ---------------------------------------------------------------- UI

def button_round(p="br"):
    b = circle(128, 134, 118, fill=LIP)
    b += circle(128, 122, 118, fill=WHITE)
    b += circle(128, 122, 104, fill="none", stroke="#f1eff7", stroke_width=5)
    return b


def button_wide(p="bw"):
    b = rect(4, 16, 392, 120, rx=56, fill=LIP)
    b += rect(4, 4, 392, 120, rx=56, fill=WHITE)
    return b


def panel(p="panel"):
    b = rect(8, 18, 240, 232, rx=48, fill=LIP)
    b += rect(8, 8, 240, 232, rx=48, fill=WHITE)
    b += rect(16, 16, 224, 216, rx=40, fill="none", stroke="#efecf6", stroke_width=4)
    return b


def dim(p="dim"):
    return rect(0, 0, 4, 4, fill=WHITE)


def icon_pause(p="ip"):
    return rect(30, 24, 24, 80, rx=9, fill=WHITE) + rect(74, 24, 24, 80, rx=9, fill=WHITE)


def icon_play(p="iy"):
    return path(rounded_poly([(38, 22), (108, 64), (38, 106)], 13), fill=WHITE)


def icon_home(p="ih"):
    house = path(rounded_poly([(64, 16), (118, 62), (102, 62), (102, 110), (26, 110), (26, 62), (10, 62)], 7),
                 fill=WHITE)
    door = path("M52 112 V84 Q52 74 62 74 H66 Q76 74 76 84 V112 Z", fill="black")
    mask = '<defs><mask id="%s-m">%s%s</mask></defs>' % (p, house, door)
    return mask + rect(0, 0, 128, 128, fill=WHITE, mask="url(#%s-m)" % p)


def icon_retry(p="ir"):
    cx, cy, r = 64, 66, 38
    a0, a1 = -20.0, 240.0
    x0, y0 = arc_point(cx, cy, r, a0)
    x1, y1 = arc_point(cx, cy, r, a1)
    b = path("M%s %s A%s %s 0 1 1 %s %s" % (f(x0), f(y0), f(r), f(r), f(x1), f(y1)), stroke=WHITE,
             stroke_width=17, fill="none", stroke_linecap="round")
    # arrow head at the end of the arc, pointing on along the clockwise turn
    ex, ey = x1, y1
    tx, ty = -math.sin(math.radians(a1)), math.cos(math.radians(a1))
    nx, ny = math.cos(math.radians(a1)), math.sin(math.radians(a1))
    head = [(ex + nx * 22, ey + ny * 22), (ex + tx * 26, ey + ty * 26), (ex - nx * 22, ey - ny * 22)]
    b += path(rounded_poly(head, 4), fill=WHITE)
    return b


def icon_hit(p="ihit"):
    burst = path(rounded_poly(star_points(64, 64, 60, 34, n=9, rot=-90), 6), fill=WHITE)
    bolt = path(poly([(70, 28), (44, 70), (62, 70), (56, 100), (84, 56), (66, 56)]), fill="black",
                stroke="black", stroke_width=3, stroke_linejoin="round")
    mask = '<defs><mask id="%s-m">%s%s</mask></defs>' % (p, burst, bolt)
    return mask + rect(0, 0, 128, 128, fill=WHITE, mask="url(#%s-m)" % p)


def icon_dash(p="idash"):
    b = path("M60 26 L96 64 L60 102", stroke=WHITE, stroke_width=19, fill="none", stroke_linecap="round",
             stroke_linejoin="round")
    b += path("M28 26 L64 64 L28 102", stroke=WHITE, stroke_width=19, fill="none", stroke_linecap="round",
              stroke_linejoin="round", opacity=0.6)
    return b


def title_cover(p="cover"):
    g = radial(p + "-g", [(0, "#f3eeff", 1), (0.7, "#dfe3ff", 1), (1, "#cdd8ff", 1)])
    return "<defs>%s</defs>" % g + circle(128, 128, 128, fill="url(#%s-g)" % p)


def title_button(p="tb"):
    pts = []
    for i in range(360):
        a = math.radians(i)
        r = 130 + 9 * math.cos(14 * a)
        pts.append((150 + r * math.cos(a), 150 + r * math.sin(a)))
    b = path(poly(pts), fill=YELLOW, stroke=OUT, stroke_width=7, stroke_linejoin="round")
    for i in range(14):
        x, y = arc_point(150, 150, 121, 360.0 / 14 * i)
        b += circle(x, y, 5.5, fill=WHITE, opacity=0.85)
    b += circle(150, 150, 100, fill=WHITE, stroke=OUT, stroke_width=6)
    b += circle(150, 150, 88, fill="none", stroke=PURPLE_L, stroke_width=6)
    b += path(rounded_poly([(124, 102), (196, 150), (124, 198)], 15), fill=PINK, stroke=OUT, stroke_width=6,
              stroke_linejoin="round")
    return b


LOGO_W, LOGO_H = 1000, 360


def title_logo(p="logo"):
    g = Glyphs()
    text = "Tamsine"
    size = 230
    d = g.path(text, size, LOGO_W / 2, 262, spacing=-4)
    grad = linear(p + "-g", [(0, "#fff3a8", 1), (0.5, YELLOW, 1), (1, ORANGE, 1)])
    blur = blur_filter(p + "-s", 6)
    b = "<defs>%s%s</defs>" % (grad, blur)
    tilt = "rotate(-4 %s %s)" % (f(LOGO_W / 2), f(LOGO_H / 2))
    body = path(d, fill=OUT, stroke=OUT, stroke_width=30, stroke_linejoin="round", opacity=0.3,
                transform="translate(6 12)", filter="url(#%s-s)" % p)
    body += path(d, fill=OUT, stroke=OUT, stroke_width=30, stroke_linejoin="round")
    body += path(d, fill=WHITE, stroke=WHITE, stroke_width=14, stroke_linejoin="round")
    body += path(d, fill="url(#%s-g)" % p)
    # a small flower and notes around the name
    body += place(flower(0, p + "-f"), 96, 96, 905, 70, 0.9, 15)
    body += music_note(80, 110, 34, PURPLE) + music_note(140, 60, 24, PINK)
    body += sparkle(870, 300, 18, WHITE) + sparkle(60, 300, 14, WHITE)
    return b + group(body, transform=tilt)


def background(p="bg", w=1080, h=1920, warm=False):
    stops = [(0, "#bccbfb", 1), (0.55, "#ecccec", 1), (1, "#fbd9c4", 1)] if not warm else \
            [(0, "#b9ccff", 1), (0.5, "#f3d3ee", 1), (1, "#ffe0c4", 1)]
    b = "<defs>%s</defs>" % linear(p + "-g", stops)
    b += rect(0, 0, w, h, fill="url(#%s-g)" % p)
    for cx, cy, r, a in [(890, 280, 250, 0.16), (140, 860, 190, 0.12), (930, 1380, 300, 0.10), (180, 1720, 170, 0.12)]:
        b += circle(cx, cy, r, fill=WHITE, opacity=a)
    for cx, cy, s in [(230, 330, 1.0), (760, 760, 0.8), (300, 1260, 0.9)]:
        b += cloud(cx, cy, s, 0.4)
    rng = random.Random(5)
    for _ in range(26):
        x, y = rng.uniform(40, w - 40), rng.uniform(40, h - 300)
        if rng.random() < 0.5:
            b += sparkle(x, y, rng.uniform(8, 16), WHITE, 0.55)
        else:
            b += circle(x, y, rng.uniform(3, 6), fill=WHITE, opacity=0.45)
    b += path("M0 %d C220 %d 380 %d 560 %d S900 %d 1080 %d V%d H0 Z" % (h - 260, h - 330, h - 200, h - 250, h - 340, h - 280, h, ),
              fill=WHITE, opacity=0.22)
    b += path("M0 %d C260 %d 520 %d 700 %d S980 %d 1080 %d V%d H0 Z" % (h - 150, h - 210, h - 110, h - 150, h - 200, h - 160, h),
              fill=WHITE, opacity=0.2)
    return b


def cloud(cx, cy, s, opacity):
    body = ""
    for dx, dy, r in [(-70, 10, 46), (-20, -18, 62), (44, -4, 52), (86, 18, 36), (0, 24, 50)]:
        body += circle(cx + dx * s, cy + dy * s, r * s, fill=WHITE)
    body += rect(cx - 110 * s, cy + 10 * s, 230 * s, 44 * s, rx=22 * s, fill=WHITE)
    return group(body, opacity=opacity)


def start_screen(p="start"):
    w, h = 1080, 1920
    b = background(p + "-bg", w, h, warm=True)
    b += circle(540, 520, 380, fill=WHITE, opacity=0.22) + circle(540, 520, 270, fill=WHITE, opacity=0.25)
    b += place(title_logo(p + "-logo"), LOGO_W, LOGO_H, 540, 500, 0.95)
    # hills
    b += path("M0 1380 C240 1300 420 1420 620 1360 S940 1270 1080 1330 V1920 H0 Z", fill="#d9c9ff")
    b += path("M0 1560 C200 1480 460 1600 700 1530 S980 1460 1080 1500 V1920 H0 Z", fill="#b8eed8")
    b += path("M0 1720 C260 1660 520 1760 760 1700 S1000 1650 1080 1680 V1920 H0 Z", fill="#9fe3c7")
    # the path of beats, with the hero and a worried bug
    pts = [(120, 1250), (270, 1190), (420, 1150), (570, 1100), (700, 1000), (830, 900), (960, 860)]
    d = "M%s %s" % pts[0] + "".join(" L%s %s" % q for q in pts[1:4])
    b += path(d, stroke=WHITE, stroke_width=16, fill="none", stroke_linecap="round", opacity=0.95)
    b += path("M%s %s L%s %s" % (pts[5] + pts[6]), stroke=WHITE, stroke_width=16, fill="none",
              stroke_linecap="round", opacity=0.95)
    b += path("M%s %s L%s %s" % (pts[3] + pts[5]), stroke=WHITE, stroke_width=8, fill="none",
              stroke_dasharray="4 22", stroke_linecap="round", opacity=0.9)
    for i, q in enumerate(pts):
        if i == 4:
            continue
        body = gap_marker(p + "-gm%d" % i) if i in (3, 5) else point_marker(p + "-pm%d" % i)
        b += place(body, 64, 64, q[0], q[1], 1.3)
    b += place(player(p + "-pl"), 128, 128, 420, 1150 - 80, 1.9)
    b += place(bug(p + "-bug"), 128, 128, 960, 860 - 70, 1.6)
    b += path("M470 1040 Q560 960 650 1010", stroke=WHITE, stroke_width=6, fill="none", stroke_dasharray="2 16",
              stroke_linecap="round", opacity=0.9)
    # flowers on the hills
    rng = random.Random(11)
    for i, (x, y, s) in enumerate([(90, 1470, 1.1), (300, 1560, 0.9), (520, 1640, 1.2), (820, 1560, 1.0),
                                   (990, 1470, 0.8), (170, 1790, 1.3), (660, 1810, 1.0), (940, 1760, 1.2),
                                   (410, 1860, 0.9)]):
        b += place(flower(i % 5, p + "-f%d" % i), 96, 96, x, y, s, rng.uniform(-30, 30))
    for x, y, s, r in [(150, 860, 0.7, -10), (930, 1120, 0.6, 12)]:
        b += place(star(p + "-st%d" % x), 128, 128, x, y, s, r)
    b += music_note(250, 1000, 40, WHITE, 0.85) + music_note(830, 1230, 30, WHITE, 0.8)
    b += music_note(700, 760, 26, WHITE, 0.7)
    return b


def tutorial(p="tut"):
    w, h = 1000, 1700
    g = Glyphs()
    b = rect(20, 30, w - 40, h - 40, rx=70, fill=LIP, opacity=0.95)
    b += rect(20, 20, w - 40, h - 40, rx=70, fill=WHITE, opacity=0.97)
    b += rect(40, 40, w - 80, h - 80, rx=54, fill="none", stroke=PURPLE_L, stroke_width=6)

    def text(s, size, y, color=OUT):
        return path(g.path(s, size, w / 2, y), fill=color)

    b += text("How to play", 92, 160, PURPLE)
    b += place(star(p + "-s1"), 128, 128, 150, 130, 0.55, -12) + place(star(p + "-s2"), 128, 128, 850, 130, 0.55, 12)

    def row_path(y, xs, gap_after=None):
        out = ""
        for i in range(len(xs) - 1):
            if gap_after is not None and i == gap_after:
                out += path("M%s %s L%s %s" % (f(xs[i]), f(y), f(xs[i + 1]), f(y)), stroke=PURPLE_L, stroke_width=8,
                            stroke_dasharray="3 20", stroke_linecap="round", fill="none")
            else:
                out += line(xs[i], y, xs[i + 1], y, PURPLE_L, 14)
        for i, x in enumerate(xs):
            gap_end = gap_after is not None and i in (gap_after, gap_after + 1)
            out += place(gap_marker(p + "-g%d%d" % (y, i)) if gap_end else point_marker(p + "-p%d%d" % (y, i)),
                         64, 64, x, y, 0.9)
        return out

    def button(x, y, color, icon, label):
        # the round button as the HUD shows it: the white face tinted, with its darker lip
        out = circle(x, y, 76, fill=color) + circle(x, y, 76, fill=OUT, opacity=0.25)
        out += circle(x, y - 8, 76, fill=color)
        out += place(icon, 128, 128, x, y - 8, 0.72)
        out += path(g.path(label, 34, x, y + 106), fill=OUT)
        return out

    # 1: strike a bug
    y1 = 400
    b += row_path(y1, [110, 250, 390, 530])
    b += place(player(p + "-pl1"), 128, 128, 250, y1 - 62, 1.15)
    b += place(bug(p + "-bug1"), 128, 128, 390, y1 - 58, 1.15)
    b += place(hit_effect(p + "-hx"), 128, 128, 340, y1 - 80, 0.6)
    b += button(790, y1 - 30, PINK, icon_hit(p + "-ih1"), "HIT")
    b += text("A bug on the beat?", 60, y1 + 150)
    b += text("Tap HIT to strike it!", 60, y1 + 225, RED_D)

    # 2: clear a gap
    y2 = 860
    b += row_path(y2, [110, 250, 470, 590], gap_after=1)
    b += place(player(p + "-pl2"), 128, 128, 360, y2 - 150, 1.05, 10)
    b += path("M260 %s Q360 %s 460 %s" % (f(y2 - 50), f(y2 - 230), f(y2 - 50)), stroke=ORANGE, stroke_width=7,
              fill="none", stroke_dasharray="4 16", stroke_linecap="round")
    b += button(790, y2 - 40, PINK, icon_hit(p + "-ih2"), "HIT")
    b += text("A gap in the path?", 60, y2 + 140)
    b += text("Tap HIT to leap across!", 60, y2 + 215, RED_D)

    # 3: dash
    y3 = 1300
    b += row_path(y3, [110, 250, 390, 530])
    for i, yy in enumerate((y3 - 90, y3 - 60, y3 - 30)):
        b += line(150 - 20 * (i % 2), yy, 240, yy, BLUE, 9)
    b += place(player(p + "-pl3"), 128, 128, 330, y3 - 60, 1.15)
    b += button(790, y3 - 40, BLUE, icon_dash(p + "-id"), "DASH")
    b += text("Tap DASH to rush ahead!", 60, y3 + 140, "#2b7fb8")
    b += text("10 misses and the song stops.", 50, y3 + 265)
    return b


# ---------------------------------------------------------------- table of sprites

# name, (width, height), drawing, pivot (0..1 from the bottom-left), note; 'border' is (left, right, top, bottom)
SPRITES = [
    ("Background", (1080, 1920), lambda: background(), (0.5, 0.5), "world background, fills a 1080 x 1920 view", None),
    ("PointMarker", (64, 64), point_marker, (0.5, 0.5), "marker on every path point", None),
    ("PathLine", (32, 8), path_line, (0.5, 0.5), "stretch along x between two points; soft edges along y", None),
    ("GapMarker", (64, 64), gap_marker, (0.5, 0.5), "marks the two ends of a gap", None),
    ("Bug", (128, 128), bug, (0.5, 0.5), "obstacle, faces left towards the player", None),
    ("BugBroken", (128, 128), bug_broken, (0.5, 0.5), "collapsed obstacle (optional)", None),
    ("Player", (128, 128), player, (0.5, 0.5), "the character, faces right", None),
    ("HitEffect", (128, 128), hit_effect, (0.5, 0.5), "single-picture burst", None),
]
HIT_FRAMES = 6
for _k in range(HIT_FRAMES):
    SPRITES.append(("HitEffect_%d" % _k, (128, 128), (lambda k=_k: hit_frame(k, HIT_FRAMES)), (0.5, 0.5),
                    "burst animation frame %d of %d (about 12 frames per second)" % (_k + 1, HIT_FRAMES), None))
SPRITES += [
    ("MissMarker", (96, 96), miss_marker, (0.5, 0.5), "miss mark, spawned one unit above the player", None),
]
for _i in range(5):
    SPRITES.append(("Flower_%d" % _i, (96, 96), (lambda i=_i: flower(i)), (0.5, 0.5),
                    "falling flower of the win panel (UI)", None))
SPRITES += [
    ("ButtonRound", (256, 256), button_round, (0.5, 0.5), "white round button face, tint it; darker lip below", None),
    ("ButtonWide", (400, 140), button_wide, (0.5, 0.5), "white wide button, tint it", (64, 64, 64, 64)),
    ("IconHit", (128, 128), icon_hit, (0.5, 0.5), "white icon: strike", None),
    ("IconDash", (128, 128), icon_dash, (0.5, 0.5), "white icon: dash", None),
    ("IconPause", (128, 128), icon_pause, (0.5, 0.5), "white icon: pause", None),
    ("IconPlay", (128, 128), icon_play, (0.5, 0.5), "white icon: resume", None),
    ("IconHome", (128, 128), icon_home, (0.5, 0.5), "white icon: back to the first scene", None),
    ("IconRetry", (128, 128), icon_retry, (0.5, 0.5), "white icon: retry", None),
    ("Panel", (256, 256), panel, (0.5, 0.5), "white rounded panel, tint it", (64, 64, 64, 64)),
    ("Dim", (4, 4), dim, (0.5, 0.5), "white pixel block for dim overlays (tint black, alpha 0.5)", None),
    ("StartScreen", (1080, 1920), start_screen, (0.5, 0.5),
     "start screen picture with the name; put the start button around (540, 1500) from the top", None),
    ("TitleCover", (256, 256), title_cover, (0.5, 0.5), "cover that grows over the screen; its width is 256", None),
    ("TitleButton", (300, 300), title_button, (0.5, 0.5), "title screen button, spins about its centre", None),
    ("TitleLogo", (LOGO_W, LOGO_H), title_logo, (0.5, 0.5), "the name Tamsine", None),
    ("Tutorial", (1000, 1700), tutorial, (0.5, 0.5), "tutorial overlay", None),
    ("Star", (128, 128), star, (0.5, 0.5), "decoration that spins or pulses", None),
    ("Gear", (128, 128), gear, (0.5, 0.5), "decoration that spins", None),
    ("SpringBob", (96, 96), spring_bob, (0.5, 0.5), "pendulum bob; its stem socket points down (local -y)", None),
    ("SpringAnchor", (48, 48), spring_anchor, (0.5, 0.5), "anchor of the spring props", None),
    ("SpringBlock", (96, 96), spring_block, (0.5, 0.5), "block of the spring test prop", None),
]


def svg_document(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
            % (w, h, w, h, body))


def main(only=None):
    common.need_tool("rsvg-convert")
    common.need_tool("optipng")
    os.makedirs(ART_DIR, exist_ok=True)
    for name, (w, h), draw, _pivot, _note, _border in SPRITES:
        if only and name not in only:
            continue
        svg = os.path.join(ART_DIR, name + ".svg")
        with open(svg, "w", encoding="utf-8") as fh:
            fh.write(svg_document(w, h, draw()))
        png = common.out_path("Sprites", name + ".png")
        common.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", png, svg])
        # the renderer drops the alpha channel of fully opaque pictures; the game loads every sprite as RGBA
        if "a" not in common.run(["identify", "-format", "%[channels]", png]):
            common.run(["convert", png, "-define", "png:exclude-chunks=date,time", "PNG32:" + png])
        # rows stored unfiltered decode about three times faster (the 1080 x 1920 start screen:
        # 29 -> 9.7 ms at boot) and these flat pictures pack as small; -nx keeps them RGBA
        common.run(["optipng", "-quiet", "-f0", "-o2", "-nx", "-strip", "all", png])
    print("rendered %d sprites" % sum(1 for s in SPRITES if not only or s[0] in only))


if __name__ == "__main__":
    main(set(sys.argv[1:]) or None)
