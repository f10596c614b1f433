# The board: every tile frame in the seven colour themes (short, pressed,
# long parts, press top, light spots), the bonus, start and red tiles, the
# start marker and spinner, the game backgrounds (one per theme, index 1..7),
# the column separator, the song-information bar, crowns and the tip banner.
import math

from svg import (Doc, circle, coin, crown, darken, file_pic, frame, gem, lighten, mix, note_glyph,
                 panel, path, rect, shadowed, sparkle_path, star_path, text, GOLD, GOLD_DARK,
                 GOLD_LIGHT, PANEL_EDGE, SKY, TIP)

# name, tile colour, press colour, background index (img/game_bg_%d.jpg)
THEMES = [
    ("black", "#1B1B22", "#5EC8F5", 1),
    ("pink", "#FF5C8D", "#FFA6C2", 2),
    ("yellow", "#F5B700", "#FFDE7A", 3),
    ("violet", "#8C5CF5", "#C4ABFA", 4),
    ("blue", "#2F7FEA", "#92BDF5", 5),
    ("cyan", "#00B3C7", "#7ADAE4", 6),
    ("green", "#22A95B", "#8AD6AA", 7),
]

# Pale backgrounds chosen for contrast with each theme's tiles:
# top colour, bottom colour, decoration tint.
BACKGROUNDS = {
    1: ("#F2FAFE", "#D3EBF8", "#8FCFEF"),
    2: ("#FFF5F8", "#F9DDE8", "#F5A3BE"),
    3: ("#F3F4FD", "#DDE2F7", "#A9B4EA"),
    4: ("#F8F5FF", "#E6DDFB", "#BCA6F2"),
    5: ("#F2F7FF", "#D9E7FB", "#9DBFF0"),
    6: ("#F0FBFC", "#D2EEF2", "#86D3DD"),
    7: ("#F2FBF5", "#D8EFE0", "#95D3AD"),
}

CELL_W, CELL_H = 180, 320


def tile_body(d, c, top_edge=True, bottom_shade=True, flat=False):
    """A flat tile face: soft vertical gradient, lighter top edge, faint base shade."""
    is_dark = sum(int(c[i:i + 2], 16) for i in (1, 3, 5)) < 200
    hi = lighten(c, 0.08 if is_dark else 0.1)
    lo = darken(c, 0.05 if is_dark else 0.07)
    if flat:
        return "".join([rect(0, 0, CELL_W, CELL_H, c)] +
                       ([rect(0, CELL_H - 2, CELL_W, 2, darken(c, 0.25), 'opacity="0.5"')] if bottom_shade else []))
    out = [rect(0, 0, CELL_W, CELL_H, d.lin([(0, hi), (1, lo)]))]
    # a soft glow from the upper left
    out.append(rect(0, 0, CELL_W, CELL_H, d.rad([(0, ("#FFFFFF", 0.06 if is_dark else 0.14)), (1, ("#FFFFFF", 0))],
                                                 0.2, 0.0, 0.9)))
    if top_edge:
        out.append(rect(0, 0, CELL_W, 2, lighten(c, 0.42 if is_dark else 0.45)))
        out.append(rect(0, 2, CELL_W, 1, lighten(c, 0.2), 'opacity="0.6"'))
    if bottom_shade:
        out.append(rect(0, CELL_H - 2, CELL_W, 2, darken(c, 0.25), 'opacity="0.5"'))
    return "".join(out)


def short_tile(name, c):
    d = Doc(CELL_W, CELL_H)
    d.add(tile_body(d, c))
    frame("block", "block_%s.png" % name, d)


def pressed_tile(name, c, press):
    # Shown at opacity 100 while it grows over the fading tile: a bright
    # rounded imprint in the press colour reads as the key going down.
    d = Doc(CELL_W, CELL_H)
    g = d.lin([(0, lighten(press, 0.35)), (1, press)])
    d.add(rect(0, 0, CELL_W, CELL_H, g))
    d.add(rect(10, 10, CELL_W - 20, CELL_H - 20, "none", 10,
               'stroke="#FFFFFF" stroke-width="6" opacity="0.55"'))
    d.add(rect(0, 0, CELL_W, CELL_H, d.rad([(0, ("#FFFFFF", 0.55)), (0.6, ("#FFFFFF", 0.15)), (1, ("#FFFFFF", 0))],
                                           0.5, 0.5, 0.6)))
    frame("block", "block_%s_pressed.png" % name, d)


def track(c):
    """Colour of the guide line running up a long tile."""
    return lighten(c, 0.32)


def long_parts(name, c):
    t = track(c)
    # a: the bottom cell, where the tile is taken: a touch ring on the guide line.
    d = Doc(CELL_W, CELL_H)
    d.add(tile_body(d, c, top_edge=False, flat=True))
    d.add(rect(CELL_W / 2 - 3, 0, 6, 214, d.lin([(0, (t, 0.55)), (1, (t, 0.9))])))
    d.add(circle(CELL_W / 2, 246, 34, "none", 'stroke="%s" stroke-width="6" opacity="0.9"' % t))
    d.add(circle(CELL_W / 2, 246, 20, t, 'opacity="0.55"'))
    d.add(circle(CELL_W / 2, 246, 10, lighten(c, 0.6)))
    frame("block", "block_%s_long_a.png" % name, d)
    # b: a middle cell: the body with the guide line.
    d = Doc(CELL_W, CELL_H)
    d.add(rect(0, 0, CELL_W, CELL_H, c))
    d.add(rect(CELL_W / 2 - 3, 0, 6, CELL_H, t, 'opacity="0.55"'))
    frame("block", "block_%s_long_b.png" % name, d)
    # c: the top cell: the guide line ends in a chevron below the lit top edge.
    d = Doc(CELL_W, CELL_H)
    d.add(rect(0, 0, CELL_W, CELL_H, d.lin([(0, lighten(c, 0.12)), (0.6, c), (1, c)])))
    d.add(rect(0, 0, CELL_W, 2, lighten(c, 0.45)))
    d.add(rect(0, 2, CELL_W, 1, lighten(c, 0.2), 'opacity="0.6"'))
    d.add(rect(CELL_W / 2 - 3, 92, 6, CELL_H - 92, t, 'opacity="0.55"'))
    d.add(path("M%g %g L%g %g L%g %g" % (CELL_W / 2 - 26, 92, CELL_W / 2, 64, CELL_W / 2 + 26, 92), "none",
               'stroke="%s" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" opacity="0.85"' % t))
    d.add(path("M%g %g L%g %g L%g %g" % (CELL_W / 2 - 20, 50, CELL_W / 2, 30, CELL_W / 2 + 20, 50), "none",
               'stroke="%s" stroke-width="6" stroke-linecap="round" stroke-linejoin="round" opacity="0.5"' % t))
    frame("block", "block_%s_long_c.png" % name, d)


def press_top(name, press):
    # Drawn 4/3 of the cell wide: only the middle three quarters is the bar,
    # so it covers the column exactly; its top 4.4 % is the glow above it.
    w, h = 180, 60
    x0, x1 = w * 0.125, w * 0.875
    d = Doc(w, h)
    # the foot is exactly the press colour, so the colour fill below meets it without a step
    bar = d.lin([(0, "#FFFFFF"), (0.25, lighten(press, 0.55)), (0.85, press), (1, press)])
    d.add(rect(x0, 3, x1 - x0, h - 3, bar))
    d.add(rect(x0, 0, x1 - x0, 4, "#FFFFFF", 2, 'opacity="0.55"'))
    d.add(rect(x0, 3, x1 - x0, 5, "#FFFFFF"))
    # soft highlight down the middle of the lit part
    d.add(rect(x0, 8, x1 - x0, 34, d.lin([(0, ("#FFFFFF", 0)), (0.5, ("#FFFFFF", 0.3)), (1, ("#FFFFFF", 0))],
                                         0, 0, 1, 0)))
    frame("block", "block_%s_long_press_top.png" % name, d)


def light_spots(name, c, press):
    # The marker of a second note on the long tile's guide line.
    d = Doc(40, 40)
    d.add(circle(20, 20, 19, d.rad([(0, (press, 0.9)), (0.6, (press, 0.5)), (1, (press, 0))])))
    d.add(circle(20, 20, 10, lighten(press, 0.5)))
    d.add(circle(20, 20, 6, "#FFFFFF"))
    frame("block", "block_%s_light_spot.png" % name, d)
    # Flash core: a bright burst that shrinks away.
    d = Doc(90, 90)
    d.add(circle(45, 45, 44, d.rad([(0, "#FFFFFF"), (0.35, (lighten(press, 0.6), 0.95)), (0.7, (press, 0.45)),
                                    (1, (press, 0))])))
    d.add(path(sparkle_path(45, 45, 40, 0.14), "#FFFFFF", 'opacity="0.9"'))
    frame("block", "block_%s_light_spot_1.png" % name, d)
    # Flash ring: grows threefold and fades.
    d = Doc(90, 90)
    d.add(circle(45, 45, 38, "none", 'stroke="%s" stroke-width="7" opacity="0.9"' % lighten(press, 0.4)))
    d.add(circle(45, 45, 38, "none", 'stroke="#FFFFFF" stroke-width="2.5"'))
    d.add(circle(45, 45, 30, d.rad([(0, (press, 0)), (0.8, (press, 0)), (1, (press, 0.5))])))
    frame("block", "block_%s_light_spot_2.png" % name, d)


def theme_tiles():
    for name, c, press, _ in THEMES:
        short_tile(name, c)
        pressed_tile(name, c, press)
        long_parts(name, c)
        press_top(name, press)
        light_spots(name, c, press)


def special_tiles():
    # gold bonus tile
    d = Doc(CELL_W, CELL_H)
    d.add(rect(0, 0, CELL_W, CELL_H, d.lin([(0, "#FFD957"), (1, "#F7A21B")])))
    for i in range(6):
        a = -90 + i * 60
        x2 = CELL_W / 2 + 400 * math.cos(math.radians(a))
        y2 = CELL_H / 2 + 400 * math.sin(math.radians(a))
        x3 = CELL_W / 2 + 400 * math.cos(math.radians(a + 22))
        y3 = CELL_H / 2 + 400 * math.sin(math.radians(a + 22))
        d.add(path("M%g %g L%g %g L%g %g Z" % (CELL_W / 2, CELL_H / 2, x2, y2, x3, y3), "#FFFFFF",
                   'opacity="0.13"'))
    d.add(rect(0, 0, CELL_W, 2, "#FFF1B8"))
    d.add(rect(0, CELL_H - 2, CELL_W, 2, "#D9800E", 'opacity="0.6"'))
    for x, y, r in ((32, 40, 10), (150, 72, 7), (28, 270, 7), (154, 284, 11)):
        d.add(path(sparkle_path(x, y, r), "#FFFFFF", 'opacity="0.8"'))
    frame("block", "block_gold.png", d)

    d = Doc(120, 120)
    d.add(coin(d, 60, 58, 52))
    frame("block", "block_gold_icon.png", d)

    d = Doc(120, 120)
    d.add(gem(d, 60, 60, 50))
    frame("block", "block_diamond_icon.png", d)

    # glow behind a diamond (and behind both bonus counters)
    d = Doc(260, 260)
    d.add(circle(130, 130, 128, d.rad([(0, ("#FFFFFF", 0.95)), (0.3, ("#CFF6FF", 0.8)), (0.65, ("#6FD9F7", 0.3)),
                                      (1, ("#3FD0F5", 0))])))
    for i in range(8):
        d.add('<g transform="rotate(%d 130 130)">%s</g>'
              % (i * 45, path("M130 6 L137 130 L123 130 Z", "#FFFFFF", 'opacity="0.45"')))
    frame("block", "block_diamond_light.png", d)

    # wrong-touch marker: a deep brick red, darker than every theme's tiles
    # but the black one and far darker than the boards, so it stays apart
    # from them under protanopia, deuteranopia and tritanopia too (the
    # colour check in tests/art measures it)
    d = Doc(CELL_W, CELL_H)
    d.add(tile_body(d, "#8E2812"))
    d.add(rect(0, 0, CELL_W, CELL_H, "none", 0, 'stroke="#B8452A" stroke-width="6" opacity="0.6"'))
    frame("block", "block_red.png", d)

    d = Doc(CELL_W, CELL_H)
    d.add(rect(0, 0, CELL_W, CELL_H, d.lin([(0, "#47CBF5"), (1, "#1D8BE0")])))
    d.add(rect(0, 0, CELL_W, CELL_H, d.rad([(0, ("#FFFFFF", 0.2)), (1, ("#FFFFFF", 0))], 0.2, 0.0, 0.9)))
    d.add(rect(0, 0, CELL_W, 2, "#B6ECFF"))
    d.add(rect(0, CELL_H - 2, CELL_W, 2, "#1270B8", 'opacity="0.6"'))
    frame("block", "block_start.png", d)

    # start marker: a white play disc (also pulses on a resumed run's tile)
    d = Doc(130, 130)
    d.add(circle(65, 67, 58, "#000000", 'opacity="0.12"'))
    d.add(circle(65, 65, 58, "#FFFFFF", 'opacity="0.22"'))
    d.add(circle(65, 65, 55, "none", 'stroke="#FFFFFF" stroke-width="7"'))
    d.add(path("M52 38 L94 65 L52 92 Z", "#FFFFFF", 'stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"'))
    frame("block", "game_start.png", d)

    # spinner: eight dots of falling strength; turned by 45 degrees per step
    d = Doc(60, 60)
    for i in range(8):
        a = math.radians(-90 + i * 45)
        d.add(circle(30 + 22 * math.cos(a), 30 + 22 * math.sin(a), 6.5 - i * 0.45, "#FFFFFF",
                     'opacity="%g"' % (1.0 - i * 0.11)))
    frame("block", "block_start_loading.png", d)


def game_backgrounds():
    for _, _, _, index in THEMES:
        top, bottom, tint = BACKGROUNDS[index]
        d = Doc(720, 1280)
        d.add(rect(0, 0, 720, 1280, d.lin([(0, top), (1, bottom)])))
        for cx, cy, r, o in ((80, 180, 190, 0.45), (640, 420, 240, 0.35), (120, 820, 210, 0.32),
                             (600, 1100, 270, 0.4), (380, 620, 160, 0.2)):
            d.add(circle(cx, cy, r, d.rad([(0, (tint, o)), (0.55, (tint, o * 0.5)), (1, (tint, 0))])))
        # a faint staff sweeping across the middle
        for k in range(5):
            y = 560 + k * 22
            d.add(path("M-20 %g C 200 %g, 480 %g, 740 %g" % (y + 120, y - 60, y + 140, y - 40), "none",
                       'stroke="%s" stroke-width="2" opacity="0.22"' % tint))
        for x, y, s, o in ((150, 600, 22, 0.28), (420, 640, 18, 0.22), (600, 560, 20, 0.25),
                           (250, 300, 16, 0.15), (530, 980, 18, 0.16)):
            d.add(note_glyph(x, y, s, tint).replace('<g fill', '<g opacity="%g" fill' % o))
        for x, y in ((60, 420), (680, 220), (340, 140), (90, 1180), (660, 760), (300, 1040)):
            d.add(circle(x, y, 4, "#FFFFFF", 'opacity="0.7"'))
        file_pic("img/game_bg_%d.jpg" % index, d)


def board_furniture():
    # column separator: a white hairline with a soft edge, stretched to the board height
    d = Doc(4, 64)
    d.add(rect(0, 0, 4, 64, "#FFFFFF", 0, 'opacity="0.35"'))
    d.add(rect(1, 0, 2, 64, "#FFFFFF"))
    file_pic("img/game_seperator.png", d)

    # song information bar (drawn white at opacity 200 over the bottom row). The game cuts the
    # rectangle (0, 0, window width, cell height) out of it, which grows past 720 x 320 on wider
    # or taller screens, so it is drawn 1.5 times larger with a top rim and an even body.
    d = Doc(1080, 480)
    d.add(rect(0, 0, 1080, 480, d.lin([(0, "#FFFFFF"), (1, "#EAF6FC")])))
    d.add(rect(0, 0, 1080, 4, "#8FD3F4"))
    d.add(rect(0, 4, 1080, 2, "#D4EFFB"))
    file_pic("img/game_songinfo_bg.png", d)

    # crown of the crown bar
    d = Doc(70, 62)
    d.add(crown(d, 2, 2, 66, 56))
    frame("game", "crown_l.png", d)

    # tip banner
    d = Doc(560, 110)
    d.add(panel(d, 8, 6, 544, 92, 46, edge="#8FD3F4", edge_w=4))
    file_pic("img/tips_bg.png", d)

    # song-information icons: a note (title) and a trophy (best score)
    d = Doc(48, 48)
    d.add(circle(24, 24, 23, "#23C4B6"))
    d.add(note_glyph(19, 33, 9, "#FFFFFF"))
    frame("game", "song_info/song_icon.png", d)

    d = Doc(48, 48)
    d.add(circle(24, 24, 23, "#FFB63B"))
    d.add(path("M15 12 L33 12 L33 20 Q33 30 24 31 Q15 30 15 20 Z", "#FFFFFF"))
    d.add(path("M15 15 Q9 15 10 21 Q11 25 16 25", "none", 'stroke="#FFFFFF" stroke-width="2.5"'))
    d.add(path("M33 15 Q39 15 38 21 Q37 25 32 25", "none", 'stroke="#FFFFFF" stroke-width="2.5"'))
    d.add(rect(22, 30, 4, 6, "#FFFFFF"))
    d.add(rect(17, 35, 14, 4, "#FFFFFF", 1.5))
    frame("game", "song_info/record_icon.png", d)

    # back button of the game scene
    d = Doc(72, 72)
    d.add(circle(36, 38, 32, "#1F5F86", 'opacity="0.15"'))
    d.add(circle(36, 36, 32, "#FFFFFF"))
    d.add(circle(36, 36, 30, "none", 'stroke="%s" stroke-width="3"' % PANEL_EDGE))
    d.add(path("M41 22 L27 36 L41 50", "none",
               'stroke="%s" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"' % TIP))
    file_pic("img/back.png", d)


def build():
    theme_tiles()
    special_tiles()
    game_backgrounds()
    board_furniture()
