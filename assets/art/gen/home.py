# The splash and the home screen: splash background, logo and loading bar,
# the home background, the top bar's counter boxes, the bottom tab bar, the
# song list rows (background, icons, buttons, badges, crowns, likes) and the
# ranking tabs.
import math

from svg import (Doc, circle, coin, crown, darken, file_pic, frame, gem, lighten, mix, note_glyph, panel,
                 path, pill, rect, round_button, shadowed, sparkle_path, star_path, text, DIAMOND, DIAMOND_DARK,
                 GOLD, GOLD_DARK, GREEN, GREEN_DARK, GREY, GREY_DARK, ORANGE, PANEL_EDGE, PINK, SKY, SKY_LIGHT,
                 TIP)


def piano_keys(x, y, w, h, keys=7, white="#FFFFFF", black="#1B1B22", line="#B8DDF0"):
    """A row of piano keys with black keys, filling (x, y, w, h)."""
    kw = w / keys
    out = [rect(x, y, w, h, white, kw * 0.25)]
    for i in range(1, keys):
        out.append(rect(x + i * kw - 1, y, 2, h, line))
    for i in range(1, keys):
        if i % 7 in (1, 2, 4, 5, 6):
            out.append(rect(x + i * kw - kw * 0.3, y, kw * 0.6, h * 0.6, black, kw * 0.12))
    return "".join(out)


def logo(d, cx, cy, s):
    """The game's mark: a tilted tile stack with a note, inside a sky disc (s = radius)."""
    out = [shadowed(d, circle(cx, cy, s, "#1F5F86"), dy=s * 0.06, std=s * 0.06, opacity=0.25)]
    out.append(circle(cx, cy, s, d.lin([(0, "#6FD3F7"), (1, "#2C8FDC")])))
    out.append(circle(cx, cy, s * 0.92, "none", 'stroke="#FFFFFF" stroke-width="%g" opacity="0.5"' % (s * 0.03)))
    kw, kh = s * 0.3, s * 0.82
    for i, (dx, dy, c) in enumerate(((-0.5, 0.12, "#FFFFFF"), (-0.17, -0.12, "#1B1B22"), (0.17, 0.06, "#FFFFFF"),
                                     (0.5, -0.18, "#1B1B22"))):
        x = cx + dx * s * 0.66 - kw / 2
        y = cy + dy * s - kh / 2
        out.append(rect(x, y + s * 0.04, kw, kh, "#12507A", kw * 0.18, 'opacity="0.35"'))
        out.append(rect(x, y, kw, kh, c, kw * 0.18))
        if c == "#1B1B22":
            out.append(rect(x, y, kw, s * 0.03, "#5A5A66", kw * 0.1))
    out.append(path(sparkle_path(cx + s * 0.62, cy - s * 0.62, s * 0.16), "#FFFFFF"))
    return "".join(out)


def light_background(d, top, bottom, tint):
    d.add(rect(0, 0, d.w, d.h, d.lin([(0, top), (1, bottom)])))
    for cx, cy, r, o in ((100, 160, 220, 0.5), (650, 380, 260, 0.4), (80, 900, 240, 0.35), (640, 1150, 280, 0.45)):
        d.add(circle(cx, cy, r, d.rad([(0, ("#FFFFFF", o)), (1, ("#FFFFFF", 0))])))
    for k in range(5):
        y = 1000 + k * 20
        d.add(path("M-20 %g C 220 %g, 500 %g, 740 %g" % (y + 80, y - 90, y + 110, y - 30), "none",
                   'stroke="%s" stroke-width="2" opacity="0.25"' % tint))
    for x, y, s, o in ((120, 1040, 20, 0.3), (360, 1010, 16, 0.25), (590, 985, 22, 0.3), (600, 250, 16, 0.18),
                       (90, 420, 14, 0.16)):
        d.add(note_glyph(x, y, s, tint).replace("<g fill", '<g opacity="%g" fill' % o))


def splash():
    d = Doc(720, 1280)
    light_background(d, "#F4FBFF", "#CDEBF9", "#7CC6EA")
    d.add(logo(d, 360, 330, 150))
    d.add(text(360, 580, "Corvelle", 96, "#FFFFFF", extra='stroke="#2C8FDC" stroke-width="14" '
                                                         'stroke-linejoin="round" paint-order="stroke"'))
    d.add(text(360, 580, "Corvelle", 96, "#FFFFFF"))
    d.add(rect(250, 612, 220, 6, "#8FD3F4", 3))
    file_pic("img/splash/bg.jpg", d)

    d = Doc(400, 400)
    d.add(logo(d, 200, 200, 180))
    file_pic("splash_logo.png", d)

    d = Doc(520, 40)
    d.add(rect(0, 0, 520, 40, "#FFFFFF", 20))
    d.add(rect(1.5, 1.5, 517, 37, "none", 18.5, 'stroke="#9ED8F2" stroke-width="3"'))
    d.add(rect(6, 6, 508, 28, "#E3F3FB", 14))
    file_pic("img/splash/progress_bg.png", d)

    d = Doc(520, 40)
    d.add(rect(6, 6, 508, 28, d.lin([(0, "#5CD0F5"), (1, "#2A94E2")], 0, 0, 1, 0), 14))
    d.add(rect(14, 9, 492, 9, "#FFFFFF", 4.5, 'opacity="0.45"'))
    file_pic("img/splash/progress_front.png", d)

    # sits on the bar's top-left corner: a little keyboard with travelling dots
    d = Doc(180, 56)
    d.add(piano_keys(4, 10, 96, 40, keys=5, line="#9ED8F2"))
    d.add(rect(4, 10, 96, 40, "none", 6, 'stroke="#7CC6EA" stroke-width="2.5"'))
    for i, o in enumerate((1.0, 0.7, 0.4)):
        d.add(circle(122 + i * 22, 38, 7, TIP, 'opacity="%g"' % o))
    file_pic("img/splash/load_title_1.png", d)


def home_background():
    d = Doc(720, 1280)
    light_background(d, "#F7FCFF", "#D6EEF9", "#8FCFEF")
    file_pic("img/home_bg.jpg", d)


def top_bar():
    # the counters are white digits: a sky pill with a light rim
    d = Doc(200, 50)
    d.add(rect(2, 5, 196, 44, "#1F5F86", 22, 'opacity="0.18"'))
    d.add(rect(2, 2, 196, 44, d.lin([(0, "#5CC3EE"), (1, "#2F97DB")]), 22))
    d.add(rect(3.5, 3.5, 193, 41, "none", 20.5, 'stroke="#FFFFFF" stroke-width="3" opacity="0.55"'))
    d.add(rect(30, 6, 140, 10, "#FFFFFF", 5, 'opacity="0.2"'))
    frame("home", "top/gold_bg.png", d)

    d = Doc(58, 58)
    d.add(gem(d, 29, 29, 25))
    frame("home", "top/diamond.png", d)

    d = Doc(58, 58)
    d.add(coin(d, 29, 28, 25))
    frame("home", "top/gold.png", d)

    d = Doc(36, 36)
    d.add(circle(18, 19, 16, darken(GREEN, 0.2)))
    d.add(circle(18, 17.5, 16, d.lin([(0, lighten(GREEN, 0.25)), (1, GREEN)])))
    d.add(rect(9, 15, 18, 5, "#FFFFFF", 2.5))
    d.add(rect(15.5, 8.5, 5, 18, "#FFFFFF", 2.5))
    frame("home", "top/add.png", d)


def tab_bar():
    w, h = 720, 110
    d = Doc(w, h)
    d.add(rect(0, 0, w, h, d.lin([(0, "#FFFFFF"), (1, "#EAF6FC")])))
    d.add(rect(0, 0, w, 3, "#BFE4F5"))
    d.add(rect(359, 18, 2, h - 36, "#D3EDF8"))
    frame("home", "menu/bg.png", d)

    for side in ("left", "right"):
        d = Doc(360, h)
        d.add(rect(0, 0, 360, h, d.lin([(0, "#E2F4FC"), (1, "#CBEAF8")])))
        d.add(rect(0, 0, 360, 3, "#8FD3F4"))
        d.add(rect(110, h - 8, 140, 6, TIP, 3))
        frame("home", "menu/%s.png" % side, d)

    d = Doc(72, 72)
    d.add(circle(36, 36, 34, d.lin([(0, "#6FD3F7"), (1, "#2C8FDC")])))
    d.add(note_glyph(30, 50, 10, "#FFFFFF"))
    frame("home", "menu/music.png", d)

    d = Doc(72, 72)
    d.add(circle(36, 36, 34, d.lin([(0, "#FFB0C8"), (1, "#FF6F9C")])))
    d.add(circle(36, 28, 10, "#FFFFFF"))
    d.add(path("M18 54 Q18 40 36 40 Q54 40 54 54 Z", "#FFFFFF"))
    frame("home", "menu/setting.png", d)


def song_rows():
    # row background: a white card with a pale rim inside the 666 x 200 cell
    d = Doc(640, 190)
    d.add(panel(d, 6, 4, 628, 176, 26, edge="#D4EEF9", edge_w=3))
    file_pic("img/song_item_bg.png", d)

    def disc(d, c1, c2, locked):
        # kept low and right in its box: the row's index number sits at the top left
        cx, cy, r = 96, 106, 62
        out = [circle(cx, cy + 3, r, "#1F5F86", 'opacity="0.12"')]
        out.append(circle(cx, cy, r, d.lin([(0, c1), (1, c2)])))
        for rr in (51, 42, 33):
            out.append(circle(cx, cy, rr, "none", 'stroke="#FFFFFF" stroke-width="1.5" opacity="0.25"'))
        out.append(circle(cx, cy, 21, "#FFFFFF"))
        out.append(circle(cx, cy, 7, c2))
        out.append(path("M%g %g A52 52 0 0 1 %g %g" % (cx - 40, cy - 26, cx - 10, cy - 47), "none",
                        'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.45"'))
        if locked:
            out.append(rect(cx + 16, cy + 18, 40, 32, "#8E9AA6", 7))
            out.append(path("M%g %g L%g %g A13 13 0 0 1 %g %g L%g %g" % (cx + 23, cy + 19, cx + 23, cy + 11,
                                                                       cx + 49, cy + 11, cx + 49, cy + 19),
                            "none", 'stroke="#8E9AA6" stroke-width="6"'))
            out.append(circle(cx + 36, cy + 33, 5, "#FFFFFF"))
        return "".join(out)

    d = Doc(170, 180)
    d.add(disc(d, "#5CD0F5", "#2A94E2", False))
    frame("home", "song/item_icon_enable.png", d)
    d = Doc(170, 180)
    d.add(disc(d, "#D5DDE4", "#AEB9C3", True))
    frame("home", "song/item_icon_disable.png", d)

    # hot badge: a small corner tab with a flame (the index number sits just below it)
    d = Doc(56, 56)
    d.add(path("M0 0 L56 0 L0 56 Z", d.lin([(0, "#FF7A5C"), (1, "#FF4D6D")], 0, 0, 1, 1)))
    d.add(path("M16 32 C 6 24, 14 15, 17 6 C 21 13, 30 16, 24 28 C 23 24, 20 22, 20 22 C 20 28, 18 30, 16 32 Z",
               "#FFFFFF"))
    frame("home", "song/hot.png", d)

    # own-song badge: the same corner tab in teal with a quaver, on the rows of
    # the player's own songs (MIDI files in songs/; they are never hot)
    d = Doc(56, 56)
    d.add(path("M0 0 L56 0 L0 56 Z", d.lin([(0, "#45D3B0"), (1, "#1C9E8C")], 0, 0, 1, 1)))
    d.add('<ellipse cx="13" cy="29" rx="6" ry="4.5" fill="#FFFFFF" transform="rotate(-25 13 29)"/>')
    d.add(path("M17 28 L17 7 L20 7 L20 28 Z", "#FFFFFF"))
    d.add(path("M20 7 C 22 12, 30 13, 28 21 C 27 16, 23 14, 20 14 Z", "#FFFFFF"))
    frame("home", "song/own.png", d)

    for name, on in (("like_enable", True), ("like_disable", False)):
        d = Doc(56, 52)
        heart = "M28 46 C 8 32, 2 22, 6 14 C 10 4, 24 4, 28 14 C 32 4, 46 4, 50 14 C 54 22, 48 32, 28 46 Z"
        if on:
            d.add(path(heart, darken(PINK, 0.2), 'transform="translate(0 2)"'))
            d.add(path(heart, d.lin([(0, "#FF9DBB"), (1, PINK)])))
            d.add('<ellipse cx="17" cy="16" rx="6" ry="4" fill="#FFFFFF" opacity="0.6" transform="rotate(-30 17 16)"/>')
        else:
            d.add(path(heart, "#FFFFFF", 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % "#B9C4CE"))
        frame("home", "song/%s.png" % name, d)

    for name, gold in (("crown_enable", True), ("crown_disable", False)):
        d = Doc(40, 34)
        d.add(crown(d, 1, 1, 38, 31, gold))
        frame("home", "song/%s.png" % name, d)

    # start (play) push button
    for name, pressed in (("start_normal", False), ("start_down", True)):
        d = Doc(150, 72)
        d.add(pill(d, 2, 2, 146, 68, GREEN, pressed))
        off = 3 if pressed else 0
        d.add(path("M62 %g L94 %g L62 %g Z" % (18 + off, 32 + off, 46 + off), "#FFFFFF",
                   'stroke="#FFFFFF" stroke-width="5" stroke-linejoin="round"'))
        file_pic("img/button/%s.png" % name, d)

    # unlock buttons: the price is written at 0.623 of the width in the currency's colour, so the
    # gold and diamond faces are light with a coloured rim; the video face carries only icons.
    for name, rim, kind in (("item_unlock_diamond", "#33B5F0", "diamond"), ("item_unlock_gold", ORANGE, "gold")):
        d = Doc(150, 72)
        d.add(rect(2, 9, 146, 61, darken(rim, 0.1), 30))
        d.add(rect(2, 2, 146, 61, d.lin([(0, "#FFFFFF"), (1, lighten(rim, 0.85))]), 30))
        d.add(rect(4, 4, 142, 57, "none", 28, 'stroke="%s" stroke-width="4"' % rim))
        d.add(gem(d, 36, 32, 17) if kind == "diamond" else coin(d, 36, 31, 18))
        frame("home", "song/%s.png" % name, d)
    d = Doc(150, 72)
    d.add(pill(d, 2, 2, 146, 68, "#7A6CF0"))
    frame("home", "song/item_unlock_video.png", d)

    d = Doc(52, 38)
    d.add(rect(3, 4, 46, 30, "#FFFFFF", 8))
    d.add(path("M21 11 L35 19 L21 27 Z", "#7A6CF0", 'stroke="#7A6CF0" stroke-width="3" stroke-linejoin="round"'))
    frame("home", "song/item_video_icon.png", d)

    # "free" badge on the video unlock: a gold star burst with a gift
    d = Doc(54, 54)
    d.add(path(star_path(27, 27, 26, 20, 12), "#FF5C8D"))
    d.add(path(star_path(27, 27, 22, 17, 12), "#FF7FA6"))
    d.add(rect(16, 24, 22, 15, "#FFFFFF", 2))
    d.add(rect(14, 18, 26, 7, "#FFFFFF", 2))
    d.add(rect(25.5, 18, 3, 21, "#FF5C8D"))
    d.add(path("M27 18 C 20 10, 14 16, 27 18 C 40 16, 34 10, 27 18", "none", 'stroke="#FFFFFF" stroke-width="3"'))
    frame("home", "song/item_video_free.png", d)

    for name, playing in (("listen_start", False), ("listen_pause", True)):
        d = Doc(60, 60)
        d.add(circle(30, 32, 27, "#1F5F86", 'opacity="0.12"'))
        d.add(circle(30, 30, 27, "#FFFFFF"))
        d.add(circle(30, 30, 25.5, "none", 'stroke="#8FD3F4" stroke-width="3"'))
        if playing:
            d.add(rect(21, 19, 7, 22, TIP, 2))
            d.add(rect(32, 19, 7, 22, TIP, 2))
        else:
            d.add(path("M18 34 L18 30 A12 12 0 0 1 42 30 L42 34", "none", 'stroke="%s" stroke-width="4"' % TIP))
            d.add(rect(14, 31, 8, 13, TIP, 3))
            d.add(rect(38, 31, 8, 13, TIP, 3))
        frame("home", "song/%s.png" % name, d)


def rank_tabs():
    w, h = 640, 70
    d = Doc(w, h)
    d.add(rect(0, 2, w, h - 2, "#1F5F86", 33, 'opacity="0.12"'))
    d.add(rect(0, 0, w, h - 2, d.lin([(0, "#8FD6F2"), (1, "#62C0E8")]), 33))
    frame("home", "rank/bg.png", d)
    seg = 212
    for name in ("left", "center", "right"):
        d = Doc(seg, 64)
        r = 30
        if name == "left":
            shape = "M%g 0 L%g 0 L%g 64 L%g 64 A%g %g 0 0 1 %g 0 Z" % (r + 2, seg, seg, r + 2, r + 2, 32, r + 2)
            shape = "M32 0 L%g 0 L%g 64 L32 64 A32 32 0 0 1 32 0 Z" % (seg, seg)
        elif name == "right":
            shape = "M0 0 L%g 0 A32 32 0 0 1 %g 64 L0 64 Z" % (seg - 32, seg - 32)
        else:
            shape = "M0 0 L%g 0 L%g 64 L0 64 Z" % (seg, seg)
        d.add(path(shape, d.lin([(0, "#3FA9DA"), (1, "#2B8FC6")])))
        d.add(path(shape, "none", 'stroke="#FFFFFF" stroke-width="2" opacity="0.25"'))
        frame("home", "rank/%s.png" % name, d)
        d = Doc(seg - 40, 6)
        d.add(rect(0, 0, seg - 40, 6, "#FFE067", 3))
        frame("home", "rank/%s_select.png" % name, d)
    d = Doc(2, 40)
    d.add(rect(0, 0, 2, 40, "#FFFFFF", 'opacity="0.6"'))
    frame("home", "rank/split.png", d)


def song_icons():
    # 25 small illustrations for the catalogue, one idea each on a tinted tile
    palette = ["#5CC8F2", "#FF8FB1", "#FFC94D", "#A98BF7", "#5AA2F0", "#3FCFD9", "#5CCB8A", "#FF9F6B",
               "#7ED3C5", "#F78FD0", "#8FB7FF", "#FFB347", "#9AD66B", "#C49BFF", "#FF7F7F", "#6FDCF0",
               "#8C7BF0", "#88E0A8", "#B0A4FF", "#FFA3C7", "#73C2FB", "#F6C06B", "#7FD8BE", "#E39BFF",
               "#66C9A8"]
    for i in range(1, 26):
        c = palette[i - 1]
        d = Doc(160, 160)
        d.add(rect(4, 8, 152, 148, darken(c, 0.25), 34, 'opacity="0.35"'))
        d.add(rect(4, 4, 152, 148, d.lin([(0, lighten(c, 0.3)), (1, c)]), 34))
        d.add(rect(14, 12, 132, 40, "#FFFFFF", 20, 'opacity="0.18"'))
        d.add(icon_motif(d, i, 80, 80, darken(c, 0.35)))
        file_pic("song_icon/%d.png" % i, d)


def icon_motif(d, i, cx, cy, ink):
    """Motif number i (1..25) centred at (cx, cy), white with ink accents."""
    W = "#FFFFFF"
    k = (i - 1) % 25
    if k == 0:  # single note
        return note_glyph(cx - 14, cy + 26, 18, W)
    if k == 1:  # heart
        return path("M80 118 C 40 92, 30 72, 40 56 C 50 42, 72 44, 80 60 C 88 44, 110 42, 120 56 C 130 72, 120 92, 80 118 Z", W)
    if k == 2:  # sun
        rays = "".join('<rect x="77" y="30" width="6" height="18" rx="3" fill="%s" transform="rotate(%d 80 80)"/>'
                       % (W, a) for a in range(0, 360, 45))
        return rays + circle(80, 80, 24, W)
    if k == 3:  # crescent moon and star
        return (path("M92 40 A42 42 0 1 0 112 104 A34 34 0 1 1 92 40 Z", W) +
                path(star_path(112, 56, 12, 5), W))
    if k == 4:  # rain cloud
        return (path("M50 96 A18 18 0 0 1 54 60 A26 26 0 0 1 104 56 A20 20 0 0 1 112 96 Z", W) +
                "".join(rect(x, 104, 5, 16, W, 2.5) for x in (62, 80, 98)))
    if k == 5:  # wave
        return "".join(path("M34 %g Q57 %g 80 %g T126 %g" % (y, y - 16, y, y), "none",
                            'stroke="%s" stroke-width="8" stroke-linecap="round"' % W) for y in (66, 88, 110))
    if k == 6:  # leaf
        return (path("M44 116 C 44 60, 80 40, 120 40 C 120 84, 100 116, 44 116 Z", W) +
                path("M50 110 L104 56", "none", 'stroke="%s" stroke-width="4" stroke-linecap="round"' % ink))
    if k == 7:  # flame
        return path("M80 124 C 48 124, 40 96, 56 74 C 60 88, 68 90, 70 90 C 62 66, 76 48, 88 36 C 88 56, 120 70, "
                    "112 100 C 108 116, 96 124, 80 124 Z", W)
    if k == 8:  # two beamed notes
        return ('<g fill="%s"><ellipse cx="56" cy="110" rx="13" ry="10"/><ellipse cx="104" cy="100" rx="13" ry="10"/>'
                '<rect x="65" y="46" width="6" height="64"/><rect x="113" y="36" width="6" height="64"/>'
                '<path d="M65 46 L119 36 L119 50 L65 60 Z"/></g>' % W)
    if k == 9:  # flower
        petals = "".join(circle(80 + 24 * math.cos(math.radians(a)), 80 + 24 * math.sin(math.radians(a)), 16, W)
                         for a in range(0, 360, 60))
        return petals + circle(80, 80, 14, ink)
    if k == 10:  # snowflake
        arms = "".join('<g transform="rotate(%d 80 80)"><rect x="77" y="36" width="6" height="44" rx="3" fill="%s"/>'
                       '<path d="M70 50 L80 60 L90 50" fill="none" stroke="%s" stroke-width="5" '
                       'stroke-linecap="round"/></g>' % (a, W, W) for a in range(0, 360, 60))
        return arms
    if k == 11:  # star
        return path(star_path(80, 84, 46, 20), W, 'stroke="%s" stroke-width="6" stroke-linejoin="round"' % W)
    if k == 12:  # tree
        return (path("M80 34 L116 96 L44 96 Z", W) + rect(74, 96, 12, 24, W, 2))
    if k == 13:  # balloon
        return ('<ellipse cx="80" cy="68" rx="30" ry="36" fill="%s"/>' % W +
                path("M80 104 Q72 120 84 132", "none", 'stroke="%s" stroke-width="4"' % W) +
                path("M74 104 L86 104 L80 96 Z", W))
    if k == 14:  # bird
        return path("M36 80 Q60 56 80 80 Q100 56 124 80 Q100 70 80 96 Q60 70 36 80 Z", W)
    if k == 15:  # drop
        return path("M80 34 C 96 60, 112 78, 112 96 A32 32 0 0 1 48 96 C 48 78, 64 60, 80 34 Z", W)
    if k == 16:  # crown
        return crown(d, 38, 44, 84, 72, gold=True)
    if k == 17:  # mountain
        return (path("M28 120 L66 56 L86 88 L100 70 L132 120 Z", W) +
                path("M66 56 L76 73 L58 73 Z", ink, 'opacity="0.5"'))
    if k == 18:  # piano keys
        return piano_keys(36, 50, 88, 64, keys=5, black=ink, line=ink)
    if k == 19:  # butterfly
        return ('<g fill="%s"><ellipse cx="58" cy="66" rx="22" ry="18"/><ellipse cx="102" cy="66" rx="22" ry="18"/>'
                '<ellipse cx="62" cy="100" rx="16" ry="14"/><ellipse cx="98" cy="100" rx="16" ry="14"/></g>' % W +
                rect(76, 54, 8, 60, ink, 4))
    if k == 20:  # city skyline
        return "".join(rect(x, y, 18, 124 - y, W, 2) for x, y in ((36, 80), (58, 56), (80, 70), (102, 44))) + \
            rect(30, 120, 100, 6, W, 3)
    if k == 21:  # gift
        return (rect(44, 72, 72, 50, W, 6) + rect(38, 58, 84, 18, W, 5) + rect(76, 58, 8, 64, ink) +
                path("M80 58 C 60 36, 48 52, 80 58 C 112 52, 100 36, 80 58", "none",
                     'stroke="%s" stroke-width="6"' % W))
    if k == 22:  # headphones
        return (path("M46 98 L46 80 A34 34 0 0 1 114 80 L114 98", "none", 'stroke="%s" stroke-width="9"' % W) +
                rect(36, 88, 22, 34, W, 8) + rect(102, 88, 22, 34, W, 8))
    if k == 23:  # lightning
        return path("M90 30 L52 88 L76 88 L66 130 L108 68 L84 68 Z", W, 'stroke-linejoin="round"')
    # k == 24: clef-like swirl of a treble line
    return (path("M86 128 C 60 128, 66 100, 86 104 C 110 108, 108 140, 80 136 M80 136 L90 34 C 110 52, 96 70, "
                 "70 82 C 44 96, 54 124, 86 120", "none",
                 'stroke="%s" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"' % W))


def build():
    splash()
    home_background()
    top_bar()
    tab_bar()
    song_rows()
    rank_tabs()
    song_icons()
