"""Small helpers for writing SVG by hand: shapes, gradients, star and gear outlines, text as glyph outlines."""

import math

FONT_TTC = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FONT_FAMILY = "Noto Sans CJK SC"


def f(v):
    """Short number format keeps the SVG sources small and diffable."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, float) else v))
    return " ".join(out)


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def group(body, transform=None, **kw):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s %s>%s</g>" % (t, attrs(**kw), body)


def poly(points, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if closed else "")


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (id_, f(x1), f(y1), f(x2), f(y2), s))


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (id_, f(cx), f(cy), f(r), f(fx), f(fy), s))


def blur_filter(id_, std):
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (id_, f(std)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly(points, radius):
    """Closed path through points with every corner rounded by a quadratic curve."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v0 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l0, l2 = math.hypot(*v0), math.hypot(*v2)
        r = min(radius, l0 / 2, l2 / 2)
        a = (p1[0] + v0[0] / l0 * r, p1[1] + v0[1] / l0 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


def gear_path(cx, cy, r_out, r_in, teeth, tooth_frac=0.5):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a0 = i * step
        half = step * tooth_frac / 2
        for a, r in [(a0 - step / 2 + half * 0.3, r_in), (a0 - half, r_out), (a0 + half, r_out),
                     (a0 + step / 2 - half * 0.3, r_in)]:
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_point(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


class Glyphs:
    """Text turned into outlines from the Noto font, so the SVG needs no installed font to render."""

    _font = None

    def __init__(self):
        if Glyphs._font is None:
            from fontTools.ttLib import TTCollection
            coll = TTCollection(FONT_TTC, lazy=True)
            Glyphs._font = next(fnt for fnt in coll.fonts if fnt["name"].getDebugName(1) == FONT_FAMILY)
        self.font = Glyphs._font
        self.cmap = self.font.getBestCmap()
        self.gs = self.font.getGlyphSet()
        self.upm = self.font["head"].unitsPerEm

    def width(self, text, size, spacing=0.0):
        scale = size / self.upm
        return sum(self.gs[self.cmap[ord(ch)]].width * scale + spacing for ch in text) - spacing

    def path(self, text, size, x, y, anchor="middle", spacing=0.0):
        """SVG path data for text whose baseline starts at (x, y); anchor is start, middle or end."""
        from fontTools.pens.svgPathPen import SVGPathPen
        from fontTools.pens.transformPen import TransformPen
        scale = size / self.upm
        w = self.width(text, size, spacing)
        pen_x = x - (w / 2 if anchor == "middle" else w if anchor == "end" else 0)
        parts = []
        for ch in text:
            name = self.cmap[ord(ch)]
            glyph = self.gs[name]
            pen = SVGPathPen(self.gs, ntos=lambda v: "%.1f" % v)
            glyph.draw(TransformPen(pen, (scale, 0, 0, -scale, pen_x, y)))
            parts.append(pen.getCommands())
            pen_x += glyph.width * scale + spacing
        return " ".join(p for p in parts if p)
