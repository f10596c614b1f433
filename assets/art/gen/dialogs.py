# Dialogs and their buttons: the panels (long, short, game over, consent), the
# dim mask and nine-patch panels, the top decorations of the relive, sign-in,
# rating and unlock dialogs, the push buttons (normal + pressed), the relive
# countdown ring and icons, the sign-in ring and reward boxes, the rating
# stars and the song unlock dialog's disc and arrows.
import math

from svg import (Doc, circle, disc_sheen, coin, darken, file_pic, frame, gem, lighten, note_glyph, path, pill, rect,
                 round_button, shadowed, sparkle_path, star_path, text, GOLD, GOLD_DARK, GREEN, ORANGE, PINK, TIP)

BAND_TOP = "#6FD0F4"
BAND_BOTTOM = "#35A6E0"


def dialog_panel(d, w, h, band):
    """A white rounded panel with a sky header band of the given height (the titles are white)."""
    r = 44
    m = 10  # room for the shadow
    out = [shadowed(d, rect(m, m, w - 2 * m, h - 2 * m, "#0E3550", r), dy=8, std=8, opacity=0.28)]
    out.append(rect(m, m, w - 2 * m, h - 2 * m, "#FFFFFF", r))
    clip = d.clip(rect(m, m, w - 2 * m, h - 2 * m, "#000", r))
    wave = ("M%g %g L%g %g L%g %g C %g %g, %g %g, %g %g C %g %g, %g %g, %g %g Z"
            % (m, m, w - m, m, w - m, band - 14, w * 0.8, band + 14, w * 0.62, band - 20, w * 0.5, band,
               w * 0.36, band + 18, w * 0.18, band - 16, m, band + 6))
    out.append('<g clip-path="%s">' % clip)
    out.append(path(wave, d.lin([(0, BAND_TOP), (1, BAND_BOTTOM)])))
    out.append(circle(w * 0.12, m + 30, 90, "#FFFFFF", 'opacity="0.10"'))
    out.append(circle(w * 0.9, band * 0.7, 120, "#FFFFFF", 'opacity="0.08"'))
    for x, y, s in ((w * 0.1, band * 0.55, 12), (w * 0.88, band * 0.3, 9), (w * 0.78, band * 0.75, 6)):
        out.append(path(sparkle_path(x, y, s), "#FFFFFF", 'opacity="0.7"'))
    out.append("</g>")
    out.append(rect(m + 1.5, m + 1.5, w - 2 * m - 3, h - 2 * m - 3, "none", r - 1.5,
                    'stroke="#FFFFFF" stroke-width="3" opacity="0.6"'))
    return "".join(out)


def panels():
    d = Doc(640, 720)
    d.add(dialog_panel(d, 640, 720, 300))
    file_pic("img/dialog_bg.png", d)

    d = Doc(640, 600)
    d.add(dialog_panel(d, 640, 600, 290))
    file_pic("img/dialog_bg_short.png", d)

    # results panel: the band holds crowns, the white title and the big score
    d = Doc(640, 780)
    d.add(dialog_panel(d, 640, 780, 480))
    d.add(rect(150, 300, 340, 140, "#FFFFFF", 40, 'opacity="0.12"'))
    d.add(rect(60, 640, 520, 2, "#E3F3FB"))
    file_pic("img/dialog_game_over.png", d)

    # the consent panel: title in the band, an illustration, the text box on the right
    d = Doc(700, 800)
    d.add(dialog_panel(d, 700, 800, 170))
    d.add(rect(262, 440, 420, 220, "#F1F9FD", 24))
    # illustration: headphones over a small keyboard
    d.add(circle(350, 300, 110, "#E6F5FC"))
    d.add(rect(262, 300, 176, 70, "#FFFFFF", 12, 'stroke="#9ED8F2" stroke-width="4"'))
    for i in range(1, 6):
        d.add(rect(262 + i * 29.3 - 1, 300, 2, 70, "#9ED8F2"))
    for i in (1, 2, 4, 5):
        d.add(rect(262 + i * 29.3 - 8, 300, 16, 40, "#1B1B22", 3))
    d.add(path("M280 300 L280 268 A70 70 0 0 1 420 268 L420 300", "none", 'stroke="%s" stroke-width="12" '
                                                                        'stroke-linecap="round"' % TIP))
    d.add(rect(262, 252, 36, 56, TIP, 14))
    d.add(rect(402, 252, 36, 56, TIP, 14))
    d.add(note_glyph(470, 250, 14, "#7CC6EA"))
    d.add(note_glyph(220, 230, 11, "#9ED8F2"))
    file_pic("img/consent/bg.png", d)

    d = Doc(72, 72)
    d.add(circle(36, 38, 31, "#0E3550", 'opacity="0.18"'))
    d.add(circle(36, 35, 31, "#FFFFFF"))
    d.add(circle(36, 35, 29, "none", 'stroke="#BFE4F5" stroke-width="3"'))
    d.add(path("M25 24 L47 46 M47 24 L25 46", "none", 'stroke="%s" stroke-width="7" stroke-linecap="round"' % TIP))
    file_pic("img/dialog_cancel.png", d)

    d = Doc(6, 6)
    d.add(rect(0, 0, 6, 6, "#0B2233"))
    frame("home", "mask.9.png", d)

    d = Doc(50, 50)
    d.add(rect(0, 0, 50, 50, "#FFFFFF", 10))
    frame("home", "bg_white.9.png", d)

    d = Doc(50, 50)
    d.add(rect(0, 0, 50, 50, "#EEF4F8", 10))
    d.add(rect(1, 1, 48, 48, "none", 9, 'stroke="#DCE7EF" stroke-width="2"'))
    frame("home", "bg_grey.9.png", d)


def ribbon_badge(d, cx, cy, r, colour, inner):
    """A round badge with a ribbon under it, the badge holding inner."""
    out = []
    L, R = cx - r * 2.1, cx + r * 2.1
    top, mid, bot = cy + r * 0.15, cy + r * 0.55, cy + r * 0.95
    out.append(path("M%g %g L%g %g L%g %g L%g %g L%g %g L%g %g Z"
                    % (L, top, R, top, R - r * 0.3, mid, R, bot, L, bot, L + r * 0.3, mid), darken(colour, 0.08)))
    out.append(rect(cx - r * 1.5, top - r * 0.05, r * 3.0, r * 0.9, lighten(colour, 0.12), r * 0.08))
    out.append(rect(cx - r * 1.5, top - r * 0.05, r * 3.0, r * 0.18, "#FFFFFF", r * 0.08, 'opacity="0.3"'))
    out.append(circle(cx, cy + r * 0.06, r, darken(colour, 0.2)))
    out.append(circle(cx, cy, r, d.lin([(0, lighten(colour, 0.35)), (1, colour)])))
    out.append(circle(cx, cy, r * 0.82, "none", 'stroke="#FFFFFF" stroke-width="%g" opacity="0.6"' % (r * 0.06)))
    out.append(inner)
    return "".join(out)


def top_decorations():
    # relive: a heart badge
    d = Doc(440, 170)
    heart = ("M220 128 C 180 104, 168 84, 176 66 C 184 50, 208 50, 220 68 C 232 50, 256 50, 264 66 "
             "C 272 84, 260 104, 220 128 Z")
    d.add(ribbon_badge(d, 220, 86, 70, PINK, path(heart, "#FFFFFF")))
    file_pic("img/dialog_relive_top.png", d)

    # rating: a smiling star badge
    d = Doc(440, 170)
    inner = (path(star_path(220, 90, 48, 22), "#FFFFFF") + circle(210, 86, 3.5, PINK) + circle(230, 86, 3.5, PINK) +
             path("M210 96 Q220 104 230 96", "none", 'stroke="%s" stroke-width="3" stroke-linecap="round"' % PINK))
    d.add(ribbon_badge(d, 220, 86, 70, ORANGE, inner))
    file_pic("img/dialog_rateus_top.png", d)

    # unlock: a soft halo behind the dialog's disc
    d = Doc(480, 280)
    d.add(circle(240, 140, 138, d.rad([(0, ("#FFFFFF", 0.8)), (0.6, ("#FFFFFF", 0.35)), (1, ("#FFFFFF", 0))])))
    for i in range(12):
        d.add('<g transform="rotate(%d 240 140)">%s</g>'
              % (i * 30, path("M240 0 L252 140 L228 140 Z", "#FFFFFF", 'opacity="0.18"')))
    file_pic("img/dialog_unlock_top.png", d)

    # sign-in: a festive halo with gifts, the language's sign-in button sits on its centre
    d = Doc(520, 400)
    d.add(circle(260, 200, 198, d.rad([(0, ("#FFF6C9", 0.95)), (0.55, ("#FFE27A", 0.45)), (1, ("#FFE27A", 0))])))
    for i in range(16):
        d.add('<g transform="rotate(%d 260 200)">%s</g>'
              % (i * 22.5, path("M260 6 L270 200 L250 200 Z", "#FFFFFF", 'opacity="0.3"')))
    for gx, gy, s, c in ((70, 300, 70, PINK), (450, 306, 62, "#7A6CF0"), (130, 356, 44, GREEN),
                         (392, 360, 40, ORANGE)):
        d.add(rect(gx - s / 2, gy - s / 2 + 6, s, s * 0.8, darken(c, 0.2), 6))
        d.add(rect(gx - s / 2, gy - s / 2, s, s * 0.8, c, 6))
        d.add(rect(gx - s / 2 - 4, gy - s / 2 - 4, s + 8, s * 0.25, lighten(c, 0.2), 4))
        d.add(rect(gx - 4, gy - s / 2 - 4, 8, s * 0.84 + 4, "#FFFFFF", 2))
    for x, y, r in ((80, 80, 14), (440, 90, 12), (200, 40, 8), (330, 40, 9), (260, 330, 10)):
        d.add(path(sparkle_path(x, y, r), "#FFFFFF"))
    file_pic("img/dialog_signin_top.png", d)


def push_button(name, w, h, colour, icon=""):
    for suffix, pressed in (("", False), ("_pressed", True)):
        d = Doc(w, h)
        d.add(pill(d, 2, 2, w - 4, h - 4, colour, pressed))
        if icon:
            d.add(icon(d, pressed))
        file_pic("img/button/%s%s.png" % (name, suffix), d)


def buttons():
    push_button("relive_dialog_confirm", 380, 100, GREEN)
    push_button("relive_dialog_confirm_short", 250, 96, GREEN)
    push_button("relive_dialog_confirm_short_2", 250, 96, "#33B5F0")
    push_button("unlock_dialog_confirm", 360, 100, ORANGE)
    push_button("rateus_yes", 250, 96, "#FF7FA6")
    # "no" is a quiet white button (its caption is lavender)
    for suffix, pressed in (("", False), ("_pressed", True)):
        d = Doc(250, 96)
        off = 4 if pressed else 0
        d.add(rect(2, 9, 246, 85, "#C9CCF5", 43))
        d.add(rect(2, 2 + off, 246, 85 - off, "#E9EAFB" if pressed else "#FFFFFF", 43))
        d.add(rect(4, 4 + off, 242, 81 - off, "none", 41, 'stroke="#C9CCF5" stroke-width="4"'))
        file_pic("img/button/rateus_no%s.png" % suffix, d)

    d = Doc(300, 92)
    d.add(pill(d, 2, 2, 296, 88, GREEN))
    frame("home", "consent/accept.png", d)

    d = Doc(132, 64)
    d.add(rect(2, 6, 128, 56, darken(TIP, 0.25), 14))
    d.add(rect(2, 2, 128, 56, d.lin([(0, lighten(TIP, 0.25)), (1, TIP)]), 14))
    # a small open book at the right end; the caption runs from the left edge
    d.add(path("M100 20 Q107 17 114 20 L114 40 Q107 37 100 40 Z M114 20 Q121 17 128 20 L128 40 Q121 37 114 40 Z",
               "#FFFFFF", 'opacity="0.35"'))
    frame("home", "consent/songbook.png", d)


def relive_and_rewards():
    # countdown ring: drawn whole, the radial progress node cuts it
    d = Doc(200, 200)
    d.add(circle(100, 100, 88, "none", 'stroke="#E3F3FB" stroke-width="20"'))
    d.add(circle(100, 100, 88, "none", 'stroke="%s" stroke-width="16"' % "#3DBEF5"))
    d.add(circle(100, 100, 88, "none", 'stroke="#FFFFFF" stroke-width="3" opacity="0.5"'))
    frame("game", "relive/count_down_round.png", d)

    d = Doc(64, 46)
    d.add(rect(3, 5, 42, 36, "#FFFFFF", 8))
    d.add(path("M45 16 L60 8 L60 38 L45 30 Z", "#FFFFFF", 'stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"'))
    d.add(path("M18 15 L32 23 L18 31 Z", GREEN, 'stroke="%s" stroke-width="3" stroke-linejoin="round"' % GREEN))
    frame("game", "relive/video_icon.png", d)

    d = Doc(56, 52)
    d.add(gem(d, 28, 26, 23))
    frame("game", "relive/diamond_icon.png", d)

    d = Doc(310, 110)
    d.add(rect(5, 5, 300, 100, "none", 50, 'stroke="#FFFFFF" stroke-width="8"'))
    d.add(rect(5, 5, 300, 100, "none", 50, 'stroke="#FFE27A" stroke-width="3"'))
    frame("home", "sign_in_ring.png", d)

    for name, icon in (("dialog_gold_item.png", "gold"), ("dialog_diamond_item.png", "diamond")):
        d = Doc(230, 72)
        d.add(rect(2, 6, 226, 62, "#1F5F86", 31, 'opacity="0.1"'))
        d.add(rect(2, 4, 226, 62, "#F1F9FD", 31))
        d.add(rect(3.5, 5.5, 223, 59, "none", 29.5, 'stroke="#CFEAF6" stroke-width="3"'))
        d.add(coin(d, 40, 35, 26) if icon == "gold" else gem(d, 40, 35, 25))
        frame("home", name, d)

    d = Doc(430, 86)
    for i in range(5):
        cx = 43 + i * 86
        d.add(path(star_path(cx, 47, 38, 16), GOLD_DARK, 'stroke="%s" stroke-width="6" stroke-linejoin="round"'
                   % GOLD_DARK))
        d.add(path(star_path(cx, 44, 38, 16), d.lin([(0, "#FFE58A"), (1, GOLD)]),
                   'stroke="#FFD04D" stroke-width="6" stroke-linejoin="round"'))
        d.add(path(sparkle_path(cx - 10, 34, 6), "#FFFFFF"))
    frame("home", "rate/five_stars.png", d)


def unlock_dialog():
    d = Doc(64, 64)
    d.add(circle(32, 34, 27, "#0E3550", 'opacity="0.18"'))
    d.add(circle(32, 31, 27, "#FFFFFF"))
    d.add(path("M22 21 L42 41 M42 21 L22 41", "none", 'stroke="%s" stroke-width="6" stroke-linecap="round"' % TIP))
    frame("home", "unlock/cancel.png", d)

    d = Doc(270, 270)
    d.add(circle(135, 140, 130, "#0E3550", 'opacity="0.18"'))
    d.add(circle(135, 135, 130, "#FFFFFF"))
    d.add(circle(135, 135, 124, "none", 'stroke="#BFE4F5" stroke-width="6"'))
    frame("home", "unlock/disc_bg.png", d)

    d = Doc(230, 230)
    d.add(circle(115, 115, 112, "#1E2430"))
    for r in range(40, 110, 8):
        d.add(circle(115, 115, r, "none", 'stroke="#3A4252" stroke-width="2"'))
    # two light sweeps make the turning visible
    d.add(disc_sheen(d, 115, 115, 110, 0.22))
    frame("home", "unlock/disc_rotate.png", d)

    d = Doc(100, 100)
    d.add(circle(50, 50, 46, d.lin([(0, "#6FD3F7"), (1, "#2C8FDC")])))
    d.add(circle(50, 50, 40, "none", 'stroke="#FFFFFF" stroke-width="2" opacity="0.5"'))
    d.add(note_glyph(44, 64, 10, "#FFFFFF"))
    frame("home", "unlock/disc_front.png", d)

    # arrows: the inner ends run under the disc, the chevrons stick out
    for name, flip in (("listen_last", True), ("listen_next", False)):
        d = Doc(210, 80)
        g = ('<g %s>' % ('transform="translate(210 0) scale(-1 1)"' if flip else ""))
        g += rect(0, 14, 170, 52, "#FFFFFF", 26, 'stroke="#BFE4F5" stroke-width="3"')
        g += path("M168 26 L192 40 L168 54", "none",
                  'stroke="%s" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"' % TIP)
        g += path("M146 26 L170 40 L146 54", "none",
                  'stroke="%s" stroke-width="9" stroke-linecap="round" stroke-linejoin="round" opacity="0.45"' % TIP)
        g += "</g>"
        d.add(g)
        frame("home", "unlock/%s.png" % name, d)

    d = Doc(500, 76)
    d.add(rect(4, 8, 492, 64, darken(TIP, 0.25), 32))
    d.add(rect(4, 4, 492, 64, d.lin([(0, "#6FD0F4"), (1, "#35A6E0")]), 32))
    d.add(rect(24, 10, 452, 18, "#FFFFFF", 9, 'opacity="0.25"'))
    frame("home", "unlock/title_bg.png", d)

    d = Doc(64, 48)
    d.add(rect(3, 6, 42, 36, "#FFFFFF", 8))
    d.add(path("M45 17 L60 9 L60 39 L45 31 Z", "#FFFFFF", 'stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"'))
    d.add(path("M18 16 L32 24 L18 32 Z", ORANGE, 'stroke="%s" stroke-width="3" stroke-linejoin="round"' % ORANGE))
    frame("home", "unlock/unlock_btn_video.png", d)

    d = Doc(56, 52)
    d.add(gem(d, 28, 26, 23))
    frame("home", "unlock/unlock_btn_diamond.png", d)

    d = Doc(56, 56)
    d.add(coin(d, 28, 27, 24))
    frame("home", "unlock/unlock_btn_gold.png", d)


def build():
    panels()
    top_decorations()
    buttons()
    relive_and_rewards()
    unlock_dialog()
