# The remaining screens: results ("over/"), the profile and settings rows
# ("person/"), the exchange dialog ("purchase/"), the theme selector
# ("color/"), the language screen rows and title bar, the medals, and the
# first-song introduction with its gift and unlock box.
import math

from svg import (Doc, circle, disc_sheen, coin, crown, darken, file_pic, frame, gem, lighten, note_glyph, panel, path, pill,
                 rect, round_button, shadowed, sparkle_path, star_path, text, GOLD, GOLD_DARK, GOLD_LIGHT, GREEN,
                 GREY, ORANGE, PINK, TIP)
from board import THEMES
from home import piano_keys


def icon_disc(d, cx, cy, r, colour, glyph):
    """A round coloured icon with a white glyph."""
    out = [circle(cx, cy + 3, r, darken(colour, 0.22))]
    out.append(circle(cx, cy, r, d.lin([(0, lighten(colour, 0.3)), (1, colour)])))
    out.append(glyph)
    return "".join(out)


def video_glyph(cx, cy, s, fill, inner):
    """A video camera s wide centred at (cx, cy) with a play mark in inner."""
    w, h = s * 0.66, s * 0.56
    x, y = cx - s / 2, cy - h / 2
    return (rect(x, y, w, h, fill, s * 0.12) +
            path("M%g %g L%g %g L%g %g L%g %g Z" % (x + w, cy - h * 0.15, x + s, cy - h * 0.42, x + s, cy + h * 0.42,
                                                 x + w, cy + h * 0.15), fill, 'stroke="%s" stroke-linejoin="round" '
                                                                           'stroke-width="%g"' % (fill, s * 0.04)) +
            path("M%g %g L%g %g L%g %g Z" % (x + w * 0.36, cy - h * 0.24, x + w * 0.68, cy, x + w * 0.36, cy + h * 0.24),
                 inner, 'stroke="%s" stroke-linejoin="round" stroke-width="%g"' % (inner, s * 0.04)))


def results():
    for name, gold in (("crown", True), ("crown_disable", False)):
        d = Doc(110, 96)
        d.add(crown(d, 3, 3, 104, 88, gold))
        frame("game", "over/%s.png" % name, d)

    for name, colour in (("gold_item", "gold"), ("diamond_item", "diamond")):
        d = Doc(230, 72)
        d.add(rect(2, 4, 226, 62, "#F1F9FD", 31))
        d.add(rect(3.5, 5.5, 223, 59, "none", 29.5, 'stroke="#CFEAF6" stroke-width="3"'))
        d.add(coin(d, 40, 35, 26) if colour == "gold" else gem(d, 40, 35, 25))
        frame("game", "over/%s.png" % name, d)

    def big_round(name, colour, glyph):
        d = Doc(136, 136)
        d.add(round_button(d, 68, 64, 60, colour))
        d.add(glyph)
        frame("game", "over/%s.png" % name, d)

    big_round("home", "#33B5F0", path("M40 66 L68 40 L96 66 M48 60 L48 90 L88 90 L88 60", "none",
                                      'stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" '
                                      'stroke-linejoin="round"') + rect(61, 70, 14, 20, "#FFFFFF", 3))
    big_round("replay", GREEN, path("M90 52 A28 28 0 1 0 96 72", "none",
                                    'stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"') +
              path("M80 40 L100 50 L84 64 Z", "#FFFFFF", 'stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"'))
    heart = "M68 96 C 44 80, 36 68, 40 56 C 44 44, 60 42, 68 54 C 76 42, 92 44, 96 56 C 100 68, 92 80, 68 96 Z"
    big_round("like_enable", PINK, path(heart, "#FFFFFF"))
    d = Doc(136, 136)
    d.add(circle(68, 69, 60, "#C9D3DC"))
    d.add(circle(68, 64, 60, "#FFFFFF"))
    d.add(circle(68, 64, 57, "none", 'stroke="#DDE5EC" stroke-width="4"'))
    d.add(path(heart, "none", 'stroke="%s" stroke-width="7" stroke-linejoin="round"' % PINK))
    frame("game", "over/like_disable.png", d)

    # new-best ribbon (white caption)
    d = Doc(460, 90)
    d.add(path("M10 20 L60 20 L60 80 L10 80 L30 50 Z", darken(ORANGE, 0.15)))
    d.add(path("M450 20 L400 20 L400 80 L450 80 L430 50 Z", darken(ORANGE, 0.15)))
    d.add(rect(44, 8, 372, 68, d.lin([(0, "#FFC25C"), (1, ORANGE)]), 12))
    d.add(rect(56, 14, 348, 16, "#FFFFFF", 8, 'opacity="0.3"'))
    for x, y, r in ((36, 14, 9), (424, 14, 9), (230, 84, 6)):
        d.add(path(sparkle_path(x, y, r), "#FFE58A"))
    file_pic("img/over_new_record_bg.png", d)

    # video offer under the results panel: diamond and "+5" on the left, a video mark on the right
    d = Doc(360, 100)
    d.add(rect(2, 10, 356, 86, "#1F5F86", 43, 'opacity="0.15"'))
    d.add(rect(2, 4, 356, 86, "#FFFFFF", 43))
    d.add(rect(4, 6, 352, 82, "none", 41, 'stroke="#8FD3F4" stroke-width="4"'))
    d.add(icon_disc(d, 292, 47, 32, GREEN, video_glyph(292, 47, 36, "#FFFFFF", GREEN)))
    file_pic("img/over_ads_bg.png", d)


def person():
    d = Doc(660, 105)
    d.add(rect(4, 6, 652, 95, "#1F5F86", 24, 'opacity="0.1"'))
    d.add(rect(4, 2, 652, 95, "#FFFFFF", 24))
    d.add(rect(5.5, 3.5, 649, 92, "none", 22.5, 'stroke="#D4EEF9" stroke-width="3"'))
    file_pic("img/setting_item_bg.png", d)
    d = Doc(660, 105)
    d.add(rect(4, 6, 652, 95, "#1F5F86", 24, 'opacity="0.06"'))
    d.add(rect(4, 2, 652, 95, "#EEF2F5", 24))
    d.add(rect(5.5, 3.5, 649, 92, "none", 22.5, 'stroke="#DCE3E9" stroke-width="3"'))
    file_pic("img/setting_item_bg_disable.png", d)

    W = "#FFFFFF"
    icons = {
        "privacy": ("#5AA2F0", path("M66 26 L88 34 L88 50 C 88 64, 78 72, 66 78 C 54 72, 44 64, 44 50 L44 34 Z", W) +
                    path("M56 52 L64 60 L77 44", "none", 'stroke="#5AA2F0" stroke-width="5" stroke-linecap="round" '
                                                         'stroke-linejoin="round"')),
        "language": ("#FF7FA6", circle(66, 52, 24, "none", 'stroke="%s" stroke-width="4.5"' % W) +
                     '<ellipse cx="66" cy="52" rx="10" ry="24" fill="none" stroke="%s" stroke-width="4"/>' % W +
                     rect(42, 50, 48, 4, W) + rect(46, 38, 40, 3.5, W) + rect(46, 63, 40, 3.5, W)),
        "rating": ("#FFB63B", path(star_path(66, 54, 25, 11), W, 'stroke="%s" stroke-width="4" '
                                                                 'stroke-linejoin="round"' % W)),
        "sound_on": ("#3FCFD9", path("M44 44 L54 44 L68 32 L68 72 L54 60 L44 60 Z", W, 'stroke-linejoin="round"') +
                     path("M76 42 Q84 52 76 62 M82 36 Q94 52 82 68", "none",
                          'stroke="%s" stroke-width="4.5" stroke-linecap="round"' % W)),
        "video": ("#5CCB8A", video_glyph(66, 52, 46, W, "#5CCB8A")),
    }
    for name, (colour, glyph) in icons.items():
        d = Doc(124, 104)
        d.add(icon_disc(d, 66, 52, 36, colour, glyph))
        frame("home_2", "person/item_icon_%s.png" % name, d)

    # white so the row can tint it
    d = Doc(30, 44)
    d.add(path("M8 6 L24 22 L8 38", "none", 'stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" '
                                              'stroke-linejoin="round"'))
    frame("home_2", "person/item_arrow.png", d)

    for name, on in (("switch_bg_enable", True), ("switch_bg_disable", False)):
        d = Doc(116, 60)
        c = GREEN if on else "#C9D3DC"
        d.add(rect(2, 4, 112, 54, darken(c, 0.15), 27))
        d.add(rect(2, 2, 112, 54, c, 27))
        d.add(rect(4, 4, 108, 50, "none", 25, 'stroke="#000000" stroke-width="2" opacity="0.06"'))
        frame("home_2", "person/%s.png" % name, d)
    d = Doc(54, 54)
    d.add(circle(27, 29, 23, "#1F5F86", 'opacity="0.2"'))
    d.add(circle(27, 27, 23, "#FFFFFF"))
    d.add(circle(27, 27, 21, "none", 'stroke="#E3EAF0" stroke-width="2"'))
    frame("home_2", "person/switch_dot.png", d)

    d = Doc(46, 42)
    d.add(gem(d, 23, 21, 19))
    frame("home_2", "person/info_diamond_small.png", d)


def purchase():
    for kind in ("diamond", "coin"):
        d = Doc(664, 230)
        clip = d.clip(rect(0, 0, 664, 230, "#000", 10))
        top, bottom = (("#6FD0F4", "#2F95DD") if kind == "diamond" else ("#FFD05C", "#F59A23"))
        d.add('<g clip-path="%s">' % clip)
        d.add(path("M0 0 L664 0 L664 196 C 520 236, 420 200, 332 214 C 220 232, 120 196, 0 214 Z",
                   d.lin([(0, top), (1, bottom)])))
        for i in range(10):
            d.add('<g transform="rotate(%d 150 110)">%s</g>'
                  % (i * 36, path("M150 110 L140 -200 L160 -200 Z", "#FFFFFF", 'opacity="0.12"')))
        d.add("</g>")
        # a heap of the currency on the left
        if kind == "diamond":
            for x, y, r in ((110, 140, 34), (186, 144, 30), (148, 96, 40)):
                d.add(gem(d, x, y, r))
        else:
            for x, y, r in ((100, 150, 32), (190, 150, 30), (145, 140, 34), (150, 92, 38)):
                d.add(coin(d, x, y, r))
        for x, y, r in ((60, 50, 10), (250, 40, 8), (620, 170, 9)):
            d.add(path(sparkle_path(x, y, r), "#FFFFFF"))
        frame("home_2", "purchase/buy_%s_back_1.png" % kind, d)

        title = "BUY DIAMONDS" if kind == "diamond" else "BUY GOLD"
        d = Doc(420, 76)
        d.add(text(210, 56, title, 50, "#FFFFFF", extra='stroke="%s" stroke-width="10" stroke-linejoin="round" '
                                                        'paint-order="stroke"' % darken(bottom, 0.2)))
        d.add(text(210, 56, title, 50, "#FFFFFF"))
        frame("home_2", "purchase/buy_%s_title_en.png" % kind, d)

    # count box on the coloured header; the count is written in white
    d = Doc(300, 64)
    d.add(rect(2, 2, 296, 60, "#0E3550", 30, 'opacity="0.28"'))
    d.add(rect(3.5, 3.5, 293, 57, "none", 28.5, 'stroke="#FFFFFF" stroke-width="3" opacity="0.5"'))
    frame("home_2", "purchase/buy_info.png", d)

    d = Doc(72, 68)
    d.add(gem(d, 36, 34, 30))
    frame("home_2", "purchase/buy_gem_1.png", d)
    d = Doc(72, 72)
    d.add(coin(d, 36, 35, 32))
    frame("home_2", "purchase/buy_coin_1.png", d)
    d = Doc(52, 50)
    d.add(gem(d, 26, 25, 21))
    frame("home_2", "purchase/buy_gem_2.png", d)
    d = Doc(52, 52)
    d.add(coin(d, 26, 25, 22))
    frame("home_2", "purchase/buy_coin_2.png", d)

    # row button: cream face, the price is written in orange on it
    d = Doc(230, 74)
    d.add(rect(2, 8, 226, 64, "#E9A53C", 32))
    d.add(rect(2, 2, 226, 64, d.lin([(0, "#FFF8E1"), (1, "#FFE7A6")]), 32))
    d.add(rect(3.5, 3.5, 223, 61, "none", 30.5, 'stroke="#FFD27A" stroke-width="3"'))
    frame("home_2", "purchase/buy_button_1.png", d)

    d = Doc(56, 44)
    d.add(video_glyph(28, 22, 52, ORANGE, "#FFF8E1"))
    frame("home_2", "purchase/buy_ad_1.png", d)

    d = Doc(60, 60)
    d.add(circle(30, 30, 26, "#0E3550"))
    d.add(path("M21 21 L39 39 M39 21 L21 39", "none", 'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"'))
    frame("home_2", "purchase/closer.png", d)


def theme_selector():
    d = Doc(720, 120)
    d.add(rect(0, 0, 720, 120, d.lin([(0, ("#FFFFFF", 0.95)), (1, ("#EAF6FC", 0.95))])))
    d.add(rect(0, 0, 720, 3, "#BFE4F5"))
    frame("game", "color/select_bg.png", d)

    for name, c, press, _ in THEMES:
        d = Doc(66, 66)
        d.add(circle(33, 35, 29, darken(c, 0.25)))
        d.add(circle(33, 33, 29, d.lin([(0, lighten(c, 0.2)), (1, c)])))
        d.add(circle(33, 33, 27, "none", 'stroke="#FFFFFF" stroke-width="3"'))
        d.add('<ellipse cx="26" cy="22" rx="9" ry="5" fill="#FFFFFF" opacity="0.35" transform="rotate(-25 26 22)"/>')
        frame("game", "color/icon_%s.png" % name, d)

    # marker ring around the chosen swatch (its top sits 39 above the strip's middle)
    d = Doc(80, 80)
    d.add(circle(40, 40, 36, "none", 'stroke="%s" stroke-width="6"' % TIP))
    d.add(circle(40, 40, 36, "none", 'stroke="#FFFFFF" stroke-width="2" opacity="0.6"'))
    d.add(path("M32 0 L48 0 L40 9 Z", TIP))
    frame("game", "color/select_status.png", d)


def language_screen():
    d = Doc(666, 105)
    d.add(rect(4, 6, 658, 95, "#1F5F86", 22, 'opacity="0.1"'))
    d.add(rect(4, 2, 658, 95, "#FFFFFF", 22))
    d.add(rect(5.5, 3.5, 655, 92, "none", 20.5, 'stroke="#D4EEF9" stroke-width="3"'))
    frame("home_2", "language/item_bg.png", d)

    d = Doc(56, 56)
    d.add(circle(28, 30, 24, darken(GREEN, 0.22)))
    d.add(circle(28, 28, 24, d.lin([(0, lighten(GREEN, 0.25)), (1, GREEN)])))
    d.add(path("M17 29 L25 37 L40 20", "none", 'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" '
                                                'stroke-linejoin="round"'))
    frame("home_2", "language/item_selected.png", d)

    d = Doc(480, 80)
    d.add(rect(4, 8, 472, 68, "#1F5F86", 34, 'opacity="0.12"'))
    d.add(rect(4, 4, 472, 68, "#FFFFFF", 34))
    d.add(rect(5.5, 5.5, 469, 65, "none", 32.5, 'stroke="#A9DDF3" stroke-width="3"'))
    frame("home_2", "medal/title_bg.png", d)

    d = Doc(80, 80)
    d.add(circle(40, 40, 30, d.lin([(0, "#6FD3F7"), (1, "#2C8FDC")])))
    d.add(path("M45 27 L32 40 L45 53", "none", 'stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" '
                                                'stroke-linejoin="round"'))
    frame("home_2", "medal/back.png", d)


MEDALS = [  # (ribbon colour, face colour, motif) for medals 1..9
    ("#FF8FB1", "#FFC94D", "cal3"), ("#FF8FB1", "#FFC94D", "cal5"), ("#FF8FB1", "#FFC94D", "cal10"),
    ("#7A6CF0", "#FFC94D", "crown5"), ("#7A6CF0", "#FFC94D", "crown10"),
    ("#33B5F0", "#FFC94D", "note5"), ("#33B5F0", "#FFC94D", "note10"),
    ("#22A95B", "#FFC94D", "star100"), ("#22A95B", "#FFC94D", "star500"),
]


def medal_picture(d, ribbon, face, motif, enabled):
    if not enabled:
        ribbon, face = "#C9D3DC", "#DDE4EA"
    out = [path("M54 10 L78 10 L92 76 L70 66 L56 84 Z", darken(ribbon, 0.1)),
           path("M106 10 L82 10 L68 76 L90 66 L104 84 Z", ribbon)]
    out.append(circle(80, 104, 48, darken(face, 0.25)))
    out.append(circle(80, 100, 48, d.lin([(0, lighten(face, 0.35)), (1, face)])))
    out.append(circle(80, 100, 38, "none", 'stroke="#FFFFFF" stroke-width="4" opacity="0.6"'))
    ink = "#FFFFFF"
    tier = "".join(ch for ch in motif if ch.isdigit())
    kind = motif.rstrip("0123456789")
    if kind == "cal":
        out.append(rect(60, 80, 40, 36, ink, 5) + rect(60, 80, 40, 10, darken(face, 0.3), 4))
        out.append(text(80, 112, tier, 20, darken(face, 0.45)))
    elif kind == "crown":
        out.append(crown(d, 56, 78, 48, 40, gold=False).replace("#D5DDE4", "#FFFFFF"))
        out.append(text(80, 136, tier, 16, darken(face, 0.45)))
    elif kind == "note":
        out.append(note_glyph(72, 114, 12, ink))
        out.append(text(100, 122, tier, 16, darken(face, 0.45)))
    else:
        out.append(path(star_path(80, 96, 24, 10), ink))
        out.append(text(80, 136, tier, 16, darken(face, 0.45)))
    return "".join(out)


def medals():
    for i, (ribbon, face, motif) in enumerate(MEDALS, 1):
        for suffix, on in (("", True), ("_disable", False)):
            d = Doc(160, 160)
            d.add(medal_picture(d, ribbon, face, motif, on))
            frame("home_2", "medal/medal_%d%s.png" % (i, suffix), d)
    d = Doc(200, 200)
    d.add(circle(100, 100, 98, d.rad([(0, ("#FFF6C9", 0.9)), (0.6, ("#FFE27A", 0.4)), (1, ("#FFE27A", 0))])))
    for i in range(12):
        d.add('<g transform="rotate(%d 100 100)">%s</g>' % (i * 30, path("M100 4 L106 100 L94 100 Z", "#FFFFFF",
                                                                          'opacity="0.35"')))
    frame("home_2", "medal/medal_bg.png", d)


def first_song():
    # a vivid stage: the first-song texts are white
    d = Doc(720, 1280)
    d.add(rect(0, 0, 720, 1280, d.lin([(0, "#63CDF5"), (0.55, "#3A9FE4"), (1, "#2A6FCB")])))
    for i in range(9):
        d.add('<g transform="rotate(%d 351 512)">%s</g>'
              % (i * 40, path("M351 512 L321 -900 L381 -900 Z", "#FFFFFF", 'opacity="0.07"')))
    d.add(circle(351, 512, 330, d.rad([(0, ("#FFFFFF", 0.35)), (1, ("#FFFFFF", 0))])))
    for cx, cy, r in ((90, 250, 8), (640, 180, 6), (600, 760, 7), (120, 700, 5), (380, 120, 5)):
        d.add(path(sparkle_path(cx, cy, r * 2), "#FFFFFF", 'opacity="0.7"'))
    for x, y, s in ((90, 460, 18), (610, 420, 22), (150, 1010, 16), (580, 1060, 18)):
        d.add(note_glyph(x, y, s, "#FFFFFF").replace("<g fill", '<g opacity="0.22" fill'))
    # soft waves at the foot, under the headphone hint
    d.add(path("M0 1090 C 180 1040, 360 1130, 540 1080 C 620 1060, 680 1070, 720 1080 L720 1280 L0 1280 Z",
               "#FFFFFF", 'opacity="0.08"'))
    d.add(path("M0 1150 C 200 1110, 420 1190, 720 1130 L720 1280 L0 1280 Z", "#1F5BB0", 'opacity="0.35"'))
    file_pic("img/first_song/bg.jpg", d)

    d = Doc(420, 420)
    d.add(circle(210, 216, 200, "#0E3550", 'opacity="0.3"'))
    d.add(circle(210, 210, 200, "#1E2430"))
    for r in range(70, 196, 9):
        d.add(circle(210, 210, r, "none", 'stroke="#343C4C" stroke-width="2"'))
    d.add(disc_sheen(d, 210, 210, 198, 0.2))
    d.add(circle(210, 210, 64, d.lin([(0, "#FF9DBB"), (1, PINK)])))
    d.add(circle(210, 210, 56, "none", 'stroke="#FFFFFF" stroke-width="3" opacity="0.6"'))
    d.add(note_glyph(194, 236, 20, "#FFFFFF"))
    file_pic("img/first_song/disc.png", d)

    # title banner: the game's name on a ribbon
    d = Doc(560, 130)
    d.add(path("M20 40 L90 40 L90 110 L20 110 L44 75 Z", darken(PINK, 0.2)))
    d.add(path("M540 40 L470 40 L470 110 L540 110 L516 75 Z", darken(PINK, 0.2)))
    d.add(rect(60, 20, 440, 80, d.lin([(0, "#FF9DBB"), (1, PINK)]), 16))
    d.add(rect(74, 26, 412, 18, "#FFFFFF", 9, 'opacity="0.3"'))
    d.add(text(280, 80, "Corvelle", 56, "#FFFFFF", extra='stroke="%s" stroke-width="8" stroke-linejoin="round" '
                                                        'paint-order="stroke"' % darken(PINK, 0.25)))
    d.add(text(280, 80, "Corvelle", 56, "#FFFFFF"))
    for x, y in ((40, 22), (520, 22)):
        d.add(path(sparkle_path(x, y, 12), "#FFE58A"))
    frame("first_song", "firstsong/firstsong_title_label.png", d)

    d = Doc(320, 120)
    d.add(pill(d, 4, 4, 312, 112, GREEN))
    frame("first_song", "firstsong/play_btn.png", d)
    d = Doc(70, 70)
    d.add(path("M20 12 L60 35 L20 58 Z", "#FFFFFF", 'stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"'))
    frame("first_song", "firstsong/firstsong_play_label.png", d)

    d = Doc(60, 56)
    d.add(path("M10 40 L10 30 A20 20 0 0 1 50 30 L50 40", "none", 'stroke="#FFFFFF" stroke-width="5"'))
    d.add(rect(4, 32, 14, 20, "#FFFFFF", 5))
    d.add(rect(42, 32, 14, 20, "#FFFFFF", 5))
    frame("first_song", "firstsong/headphone.png", d)

    gift_pictures()
    unlock_box()


GIFT = "#FF6F9C"
GIFT_DARK = "#E04F7E"
BOW = "#FFC94D"


def gift_body(d, x, y, w, h):
    out = [rect(x, y + 6, w, h, darken(GIFT_DARK, 0.15), 14)]
    out.append(rect(x, y, w, h, d.lin([(0, GIFT), (1, GIFT_DARK)]), 14))
    out.append(rect(x + w / 2 - 18, y, 36, h, d.lin([(0, GOLD_LIGHT), (1, BOW)])))
    out.append(rect(x + 10, y + 8, w * 0.3, 10, "#FFFFFF", 5, 'opacity="0.35"'))
    return "".join(out)


def gift_lid(d, x, y, w, h):
    out = [rect(x, y + 5, w, h, darken(GIFT_DARK, 0.2), 12)]
    out.append(rect(x, y, w, h, d.lin([(0, lighten(GIFT, 0.2)), (1, GIFT)]), 12))
    out.append(rect(x + w / 2 - 20, y, 40, h, d.lin([(0, GOLD_LIGHT), (1, BOW)])))
    return "".join(out)


def bow(d, cx, by):
    return (path("M%g %g C %g %g, %g %g, %g %g Z" % (cx, by, cx - 90, by - 70, cx - 70, by + 10, cx, by), BOW,
                 'stroke="%s" stroke-width="4"' % GOLD_DARK) +
            path("M%g %g C %g %g, %g %g, %g %g Z" % (cx, by, cx + 90, by - 70, cx + 70, by + 10, cx, by), BOW,
                 'stroke="%s" stroke-width="4"' % GOLD_DARK) +
            circle(cx, by - 4, 14, GOLD_LIGHT, 'stroke="%s" stroke-width="4"' % GOLD_DARK))


def gift_pictures():
    # closed gift: body 132 high under a lid and its bow (same size as the open gift)
    d = Doc(320, 280)
    d.add(gift_body(d, 24, 142, 272, 132))
    d.add(gift_lid(d, 10, 84, 300, 64))
    d.add(bow(d, 160, 86))
    frame("first_song", "first_reward_gift/gift_gi_1.png", d)

    # open gift: the body with light rising out of it; the lid is a separate child
    d = Doc(320, 280)
    d.add(path("M40 148 L0 0 L320 0 L280 148 Z", d.lin([(0, ("#FFF6C9", 0)), (1, ("#FFF6C9", 0.85))])))
    for x, y, r in ((110, 60, 12), (200, 40, 9), (160, 100, 14)):
        d.add(path(sparkle_path(x, y, r), "#FFFFFF"))
    d.add(rect(24, 142, 272, 16, darken(GIFT_DARK, 0.35), 6))
    d.add(gift_body(d, 24, 148, 272, 126))
    frame("first_song", "first_reward_gift/gift_gi_2.png", d)

    # lid: its lower-right corner is the hinge
    d = Doc(300, 130)
    d.add(gift_lid(d, 0, 64, 300, 62))
    d.add(bow(d, 150, 66))
    frame("first_song", "first_reward_gift/gift_gi_3.png", d)

    d = Doc(300, 300)
    d.add(circle(150, 150, 148, d.rad([(0, ("#FFFFFF", 0.95)), (0.35, ("#FFF3B0", 0.7)), (1, ("#FFE27A", 0))])))
    d.add(path(sparkle_path(150, 150, 110, 0.12), "#FFFFFF", 'opacity="0.9"'))
    d.add('<g transform="rotate(45 150 150)">%s</g>' % path(sparkle_path(150, 150, 70, 0.12), "#FFFFFF",
                                                            'opacity="0.7"'))
    frame("first_song", "first_reward_gift/gift_star_1.png", d)

    d = Doc(160, 160)
    d.add(medal_picture(d, "#7A6CF0", "#FFC94D", "star", True))
    frame("first_song", "first_reward_gift/gift_medal_1.png", d)

    d = Doc(720, 720)
    d.add('<g mask="%s">' % d.fade_mask(360, 360, 360, 0.35))
    for i in range(18):
        d.add('<g transform="rotate(%d 360 360)">%s</g>'
              % (i * 20, path("M360 360 L336 0 L384 0 Z", "#FFF3B0", 'opacity="0.55"')))
    d.add("</g>")
    d.add(circle(360, 360, 358, d.rad([(0, ("#FFFFFF", 0.5)), (0.5, ("#FFFFFF", 0.15)), (1, ("#FFFFFF", 0))])))
    file_pic("img/first_song/gift_light_1.png", d)


def unlock_box():
    d = Doc(660, 920)
    d.add(panel(d, 10, 40, 640, 870, 44, edge="#BFE4F5", edge_w=4))
    d.add(rect(30, 190, 600, 660, "#F1F9FD", 28))
    file_pic("img/first_song/unlock_box_2.png", d)

    d = Doc(580, 130)
    d.add(path("M16 46 L80 46 L80 118 L16 118 L40 82 Z", darken(ORANGE, 0.15)))
    d.add(path("M564 46 L500 46 L500 118 L564 118 L540 82 Z", darken(ORANGE, 0.15)))
    d.add(rect(50, 18, 480, 92, d.lin([(0, "#FFC25C"), (1, ORANGE)]), 18))
    d.add(rect(64, 24, 452, 20, "#FFFFFF", 10, 'opacity="0.3"'))
    frame("first_song", "first_reward_unlock/unlock_box_1.png", d)

    d = Doc(460, 64)
    title = "NEW SONGS UNLOCKED"
    d.add(text(230, 46, title, 38, "#FFFFFF", extra='stroke="%s" stroke-width="8" stroke-linejoin="round" '
                                                    'paint-order="stroke"' % darken(ORANGE, 0.3)))
    d.add(text(230, 46, title, 38, "#FFFFFF"))
    frame("first_song", "first_reward_unlock/unlock_title_en.png", d)

    # the footer covers the table's lower end
    d = Doc(640, 120)
    d.add(path("M0 30 C 160 0, 480 0, 640 30 L640 76 A44 44 0 0 1 596 120 L44 120 A44 44 0 0 1 0 76 Z", "#FFFFFF"))
    d.add(path("M40 40 C 200 16, 440 16, 600 40", "none", 'stroke="#BFE4F5" stroke-width="3"'))
    for x, y, r in ((100, 76, 10), (540, 76, 10), (320, 84, 8)):
        d.add(path(sparkle_path(x, y, r), "#FFC94D"))
    frame("first_song", "first_reward_unlock/unlock_box_3.png", d)

    d = Doc(330, 104)
    d.add(pill(d, 4, 4, 322, 96, GREEN))
    frame("first_song", "first_reward_unlock/receive01.png", d)


def build():
    results()
    person()
    purchase()
    theme_selector()
    language_screen()
    medals()
    first_song()
