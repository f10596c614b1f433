# Small SVG toolkit shared by the art generators: colour arithmetic, a
# document writer that places each picture at its packaged path, and the
# recurring shapes of the game's flat style (soft-shadowed panels, pill
# buttons, glossy discs, stars). Every picture is 1 design point = 1 pixel.
import math
import os

ART_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "Liberation Sans"

# Menu palette: light, airy, white to pale sky blue.
SKY = "#39A0C6"  # title blue (57, 159, 198)
SKY_LIGHT = "#98D8E8"  # body text (152, 216, 232)
TIP = "#20B4F2"  # tips (32, 180, 242)
SETTING = "#5381B6"  # settings text (83, 129, 182)
PANEL = "#FFFFFF"
PANEL_EDGE = "#CFEAF6"
PALE = "#EEF8FD"
INK = "#2E4A66"  # dark accents on icons
GOLD = "#FFC233"
GOLD_DARK = "#E8891A"
GOLD_LIGHT = "#FFE58A"
DIAMOND = "#3FD0F5"
DIAMOND_DARK = "#1B86D9"
DIAMOND_LIGHT = "#B8F2FF"
GREEN = "#3CCB7F"
GREEN_DARK = "#22A45E"
ORANGE = "#FF9F2E"
ORANGE_DARK = "#EE7A12"
PINK = "#FF6F9C"
RED = "#F0435A"
GREY = "#B9C4CE"
GREY_DARK = "#8E9AA6"


def rgb(hex_colour):
    """Returns the (r, g, b) ints of a '#RRGGBB' colour."""
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def to_hex(r, g, b):
    """Formats clamped channel values as '#RRGGBB'."""
    c = lambda v: max(0, min(255, int(round(v))))
    return "#%02X%02X%02X" % (c(r), c(g), c(b))


def mix(a, b, t):
    """Blends colour a towards colour b by t (0 keeps a, 1 gives b)."""
    ra, rb = rgb(a), rgb(b)
    return to_hex(*[x + (y - x) * t for x, y in zip(ra, rb)])


def lighten(c, t):
    """Moves a colour towards white by t."""
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    """Moves a colour towards black by t."""
    return mix(c, "#000000", t)


class Doc:
    """One SVG picture: collects defs and body, writes it at its packaged path."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        """Returns an id unique within this picture."""
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """Defines a linear gradient (object bounding box units); returns url()."""
        i = self.uid("l")
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                         % (i, x1, y1, x2, y2, s))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        """Defines a radial gradient (object bounding box units); returns url()."""
        i = self.uid("r")
        s = "".join(_stop(o, c) for o, c in stops)
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s</radialGradient>'
                         % (i, cx, cy, r, f, s))
        return "url(#%s)" % i

    def blur(self, std):
        """Defines a Gaussian blur filter; returns url()."""
        i = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (i, std))
        return "url(#%s)" % i

    def fade_mask(self, cx, cy, r, inner=0.5):
        """Defines a mask that fades content out radially beyond inner * r; returns url()."""
        g = self.rad([(0, "#FFFFFF"), (inner, "#FFFFFF"), (1, "#000000")])
        i = self.uid("m")
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d">'
                         '<circle cx="%g" cy="%g" r="%g" fill="%s"/></mask>' % (i, self.w, self.h, cx, cy, r, g))
        return "url(#%s)" % i

    def clip(self, shape):
        """Defines a clip path from one shape element; returns url()."""
        i = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, shape))
        return "url(#%s)" % i

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))


def _stop(offset, colour):
    if isinstance(colour, tuple):
        return '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (offset, colour[0], colour[1])
    return '<stop offset="%g" stop-color="%s"/>' % (offset, colour)


WRITTEN = []  # (kind, name) of every picture made this run
STALE = []  # in check mode: sources whose committed text differs from what gen/ makes
CHECK_ONLY = False  # compare with the committed SVGs instead of writing them


def save(kind, name, doc):
    """Writes doc as art/<kind>/<name>.svg (kind 'files' or 'sheets/<sheet>')."""
    path = os.path.join(ART_DIR, kind, name + ".svg")
    WRITTEN.append((kind, name))
    if CHECK_ONLY:
        try:
            with open(path) as f:
                same = f.read() == doc.svg()
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, ART_DIR))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(doc.svg())


def file_pic(name, doc):
    save("files", name, doc)


def frame(sheet, name, doc):
    save("sheets/" + sheet, name, doc)


# ---- shapes -----------------------------------------------------------------

def rect(x, y, w, h, fill, rx=0, extra=""):
    if isinstance(rx, str):  # rect(x, y, w, h, fill, 'opacity="0.5"')
        rx, extra = 0, rx
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, rx, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra)


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def text(x, y, s, size, fill, anchor="middle", weight="bold", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="%s" %s>%s</text>' % (x, y, FONT, size, weight, fill, anchor, extra, s))


def shadowed(doc, shape, dy=6, std=6, opacity=0.18):
    """A soft drop shadow: shape (already filled with the shadow colour) blurred and offset."""
    f = doc.blur(std)
    return '<g filter="%s" opacity="%g" transform="translate(0 %g)">%s</g>' % (f, opacity, dy, shape)


def panel(doc, x, y, w, h, r, fill=PANEL, edge=PANEL_EDGE, shadow=True, edge_w=3):
    """A rounded light panel with a soft shadow and a thin pale-blue rim."""
    out = []
    if shadow:
        out.append(shadowed(doc, rect(x, y, w, h, "#1F5F86", r)))
    out.append(rect(x, y, w, h, fill, r))
    if edge:
        out.append(rect(x + edge_w / 2, y + edge_w / 2, w - edge_w, h - edge_w, "none", max(0, r - edge_w / 2),
                        'stroke="%s" stroke-width="%g"' % (edge, edge_w)))
    return "".join(out)


def pill(doc, x, y, w, h, colour, pressed=False, r=None):
    """A glossy pill/rounded button in colour; pressed is darker and sits lower."""
    if r is None:
        r = h / 2
    base = darken(colour, 0.1) if pressed else colour
    lip = darken(colour, 0.32)
    top = lighten(base, 0.28)
    off = 4 if pressed else 0
    depth = 3 if pressed else 7
    out = [rect(x, y + depth + off, w, h - depth - off, lip, r)]
    g = doc.lin([(0, top), (1, base)])
    out.append(rect(x, y + off, w, h - depth - off + 0.01, g, r))
    # upper gloss
    gl = doc.lin([(0, ("#FFFFFF", 0.45)), (1, ("#FFFFFF", 0))])
    out.append(rect(x + r * 0.5, y + off + 4, w - r, (h - depth) * 0.42, gl, (h - depth) * 0.21))
    return "".join(out)


def round_button(doc, cx, cy, r, colour, pressed=False):
    """A glossy round button face."""
    base = darken(colour, 0.1) if pressed else colour
    lip = darken(colour, 0.32)
    out = [circle(cx, cy + (3 if pressed else 5), r, lip)]
    g = doc.lin([(0, lighten(base, 0.3)), (1, base)])
    out.append(circle(cx, cy + (2 if pressed else 0), r - 1, g))
    gl = doc.lin([(0, ("#FFFFFF", 0.5)), (1, ("#FFFFFF", 0))])
    out.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (cx, cy - r * 0.45, r * 0.62, r * 0.36, gl))
    return "".join(out)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    """Path data of a regular star."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def sparkle_path(cx, cy, r, thin=0.22):
    """A four-pointed sparkle."""
    t = r * thin
    return ("M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z"
            % (cx, cy - r, cx + t, cy - t, cx + r, cy, cx + t, cy + t, cx, cy + r,
               cx - t, cy + t, cx - r, cy, cx - t, cy - t, cx, cy - r))


def coin(doc, cx, cy, r):
    """A gold coin with a rim and an embossed star."""
    out = [circle(cx, cy + r * 0.06, r, GOLD_DARK)]
    out.append(circle(cx, cy, r, doc.lin([(0, GOLD_LIGHT), (0.55, GOLD), (1, "#F6A21E")])))
    out.append(circle(cx, cy, r * 0.76, "none", 'stroke="%s" stroke-width="%g" opacity="0.8"' % ("#F39A1C", r * 0.07)))
    out.append(path(star_path(cx, cy + r * 0.03, r * 0.46, r * 0.2), "#F0921A"))
    out.append(path(star_path(cx, cy - r * 0.02, r * 0.46, r * 0.2), "#FFE9A8"))
    out.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" opacity="0.35"/>'
               % (cx - r * 0.3, cy - r * 0.42, r * 0.32, r * 0.16))
    return "".join(out)


def gem(doc, cx, cy, r):
    """A cut diamond: crown facets above the girdle, pavilion below."""
    w = r * 1.0
    top = cy - r * 0.62
    gird = cy - r * 0.18
    tip = cy + r * 0.92
    tl = cx - w * 0.55
    tr = cx + w * 0.55
    out = []
    outline = "M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (tl, top, tr, top, cx + w, gird, cx, tip, cx - w, gird)
    out.append(path(outline, DIAMOND_DARK, 'transform="translate(0 %g)"' % (r * 0.06)))
    out.append(path(outline, doc.lin([(0, DIAMOND_LIGHT), (1, DIAMOND)])))
    # crown facets
    out.append(path("M%g %g L%g %g L%g %g Z" % (tl, top, cx - w, gird, cx - w * 0.35, gird), "#8BE6FF"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (tl, top, cx - w * 0.35, gird, cx, top), "#D9F8FF"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (cx, top, cx - w * 0.35, gird, cx + w * 0.35, gird), "#A6EEFF"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (cx, top, cx + w * 0.35, gird, tr, top), "#7FDDF8"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (tr, top, cx + w * 0.35, gird, cx + w, gird), "#4FC8F0"))
    # pavilion facets
    out.append(path("M%g %g L%g %g L%g %g Z" % (cx - w, gird, cx - w * 0.35, gird, cx, tip), "#56CDF2"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (cx - w * 0.35, gird, cx + w * 0.35, gird, cx, tip), "#3DBDEB"))
    out.append(path("M%g %g L%g %g L%g %g Z" % (cx + w * 0.35, gird, cx + w, gird, cx, tip), "#2A9EE0"))
    out.append(path(sparkle_path(cx - w * 0.42, top + r * 0.12, r * 0.22), "#FFFFFF"))
    return "".join(out)


def crown(doc, x, y, w, h, gold=True):
    """A three-pointed crown filling the box (x, y, w, h)."""
    if gold:
        body, dark, light, jewel = GOLD, GOLD_DARK, GOLD_LIGHT, "#FF5C8D"
    else:
        body, dark, light, jewel = "#D5DDE4", "#A9B5C0", "#EEF2F5", "#C3CDD6"
    bx = lambda t: x + w * t
    by = lambda t: y + h * t
    d = ("M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z"
         % (bx(0.1), by(0.82), bx(0.04), by(0.3), bx(0.3), by(0.52), bx(0.5), by(0.14),
            bx(0.7), by(0.52), bx(0.96), by(0.3), bx(0.9), by(0.82), bx(0.5), by(0.82)))
    out = [path(d, dark, 'transform="translate(0 %g)"' % (h * 0.05))]
    out.append(path(d, doc.lin([(0, light), (1, body)])))
    out.append(rect(bx(0.1), by(0.76), w * 0.8, h * 0.17, dark, h * 0.05))
    out.append(rect(bx(0.1), by(0.74), w * 0.8, h * 0.14, doc.lin([(0, light), (1, body)]), h * 0.05))
    for t, yy in ((0.04, 0.3), (0.5, 0.14), (0.96, 0.3)):
        out.append(circle(bx(t), by(yy), h * 0.085, light, 'stroke="%s" stroke-width="%g"' % (dark, h * 0.025)))
    out.append(circle(bx(0.5), by(0.55), h * 0.08, jewel))
    return "".join(out)


def note_glyph(x, y, s, fill):
    """An eighth note, head bottom-left at (x, y), s = head height."""
    return ('<g fill="%s"><ellipse cx="%g" cy="%g" rx="%g" ry="%g" transform="rotate(-20 %g %g)"/>'
            '<rect x="%g" y="%g" width="%g" height="%g"/>'
            '<path d="M%g %g q%g %g %g %g q%g %g %g %g z"/></g>'
            % (fill, x, y, s * 0.66, s * 0.48, x, y,
               x + s * 0.5, y - s * 2.6, s * 0.16, s * 2.6,
               x + s * 0.5, y - s * 2.6, s * 0.9, s * 0.5, s * 0.9, s * 1.5,
               -s * 0.25, -s * 0.6, -s * 0.9, -s * 0.9))


def disc_sheen(d, cx, cy, r, opacity=0.16):
    """Two soft, narrow light wedges across a record: they show the disc turning."""
    out = []
    for base in (-60, 120):
        for k, o in ((0, 0.45), (8, 1.0), (16, 0.45)):
            a0, a1 = math.radians(base + k), math.radians(base + k + 8)
            out.append(path("M%g %g L%g %g A%g %g 0 0 1 %g %g Z"
                            % (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0), r, r,
                               cx + r * math.cos(a1), cy + r * math.sin(a1)), "#FFFFFF",
                            'opacity="%g"' % (opacity * o)))
    return "".join(out)

