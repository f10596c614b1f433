"""Sketches of the song library: public-domain melodies arranged by us.

Each piece: file (song file name), id, melody (bars of PITCH[:PULSES]),
harmony (one item per bar; "A,B" splits a bar between two chords, "-" is a
silent left hand), pattern (left-hand figure), low (lowest MIDI note of the
bass octave), scale (pitch classes for passing tones), bpm (one per chapter),
variations (per chapter: plain, dyads = long notes gain a chord tone, runs =
passing tones make double rows), transpose (semitones per chapter), lock
((lock_type, unlock_val)), difficult, flags, titles (in LANGS order).
Optional: pickup (the first bar is an upbeat), bars_per_period, lh_step (pulses
per left-hand note), second (a written second line, one bar per melody bar,
instead of a pattern over the harmony), sections (per chapter, the (first,
end) range of bars it plays instead of the whole piece).
"""

LANGS = ["EN", "CN", "TW", "FR", "IT", "DE", "ES", "NL", "RU", "KR", "JP", "HU", "PT", "AR", "NO",
         "PL", "VN", "TH"]

C_MAJOR = [0, 2, 4, 5, 7, 9, 11]
G_MAJOR = [7, 9, 11, 0, 2, 4, 6]
D_MAJOR = [2, 4, 6, 7, 9, 11, 1]
A_MINOR = C_MAJOR
F_MAJOR = [5, 7, 9, 10, 0, 2, 4]
G_MINOR = [7, 9, 10, 0, 2, 3, 6]
A_HARMONIC = [9, 11, 0, 2, 4, 5, 8]
PENTATONIC_C = [0, 2, 4, 7, 9]
MIYAKO_A = [9, 11, 0, 4, 5]

# The prelude's figure: per bar five notes n1..n5 played as
# n1 n2 n3 n4 n5 n3 n4 n5, twice.
PRELUDE_CHORDS = [
    "C4 E4 G4 C5 E5", "C4 D4 A4 D5 F5", "B3 D4 G4 D5 F5", "C4 E4 G4 C5 E5",
    "C4 E4 A4 E5 A5", "C4 D4 F#4 A4 D5", "B3 D4 G4 D5 G5", "B3 C4 E4 G4 C5",
    "A3 C4 E4 G4 C5", "D3 A3 D4 F#4 C5", "G3 B3 D4 G4 B4", "G3 Bb3 E4 G4 C#5",
    "F3 A3 D4 A4 D5", "F3 Ab3 D4 F4 B4", "E3 G3 C4 G4 C5", "E3 F3 A3 C4 F4",
    "D3 F3 A3 C4 F4", "G2 D3 G3 B3 F4", "C3 E3 G3 C4 E4", "C3 G3 Bb3 C4 E4",
    "F2 F3 A3 C4 E4", "F#2 C3 A3 C4 Eb4", "Ab2 F3 B3 C4 D4", "G2 F3 G3 B3 D4",
    "C2 C3 G3 Bb3 E4",
]


def prelude_melody():
    bars = []
    for chord in PRELUDE_CHORDS:
        n = chord.split()
        half = [n[0], n[1], n[2], n[3], n[4], n[2], n[3], n[4]]
        bars.append(" ".join(half + half))
    # a rolled final chord
    bars.append("C3:.5 E3:.5 G3:.5 C4:.5 E4:.5 G4:.5 C5:.5 E5:.5 C4+E4+G4+C5:4")
    return " | ".join(bars)


def prelude_bass():
    bars = []
    for chord in PRELUDE_CHORDS:
        low = chord.split()[0]
        octave = int(low[-1]) - 1
        bass = low[:-1] + str(octave)
        bars.append("%s:8 %s:8" % (bass, bass))
    bars.append("C2+C3:8")
    return " | ".join(bars)


def octave_up(sketch):
    """The same bars an octave higher."""
    out = []
    for item in sketch.split():
        if item == "|":
            out.append(item)
            continue
        pitch, sep, dur = item.partition(":")
        if pitch != "R":
            pitch = "+".join(p[:-1] + str(int(p[-1]) + 1) for p in pitch.split("+"))
        out.append(pitch + sep + dur)
    return " ".join(out)


SAINTS = ("C4 E4 F4 | G4:5 | C4 E4 F4 | G4:5 | C4 E4 F4 | G4:2 E4:2 | C4:2 E4:2 | D4:5 | "
          "E4 E4 D4 | C4:3 C4 | E4:2 G4:2 | G4 F4:5 | E4 F4 | G4:2 E4:2 | C4:2 D4:2 | C4:4")
SAINTS_HARMONY = "- C C C C C C G G C C7 F C C G C"
SYMPHONY = ("D5 Eb5:.5 D5:.5 D5 Eb5:.5 D5:.5 | D5 Bb5:2 Bb5:.5 A5:.5 | "
            "G5 G5:.5 F5:.5 Eb5 Eb5:.5 D5:.5 | C5:3 D5:.5 C5:.5 | "
            "C5 D5:.5 C5:.5 C5 D5:.5 C5:.5 | C5 A5:2 A5:.5 G5:.5 | "
            "F#5 F#5:.5 Eb5:.5 D5 D5:.5 C5:.5")
SYMPHONY_HARMONY = "Gm Gm Gm,Cm D7 D7 D7 D7,Gm"
BEE_THEME = ("E4 D#4 D4 C#4 C4 F4 E4 D#4 | E4 D#4 D4 C#4 C4 C#4 D4 D#4")
BEE_TURN = ("E4 D#4 D4 C#4 D4 C#4 C4 B3 | C4 C#4 D4 D#4 E4 F4 E4 D#4")
BEE_FOURTH = ("A4 G#4 G4 F#4 F4 A#4 A4 G#4 | A4 G#4 G4 F#4 F4 F#4 G4 G#4")

PIECES = [
    {
        "file": "twinkle.json", "id": 1,
        "melody": "C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2 | "
                  "G4 G4 F4 F4 | E4 E4 D4:2 | G4 G4 F4 F4 | E4 E4 D4:2 | "
                  "C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2",
        "harmony": "C F,C F,C G,C C,F C,G C,F C,G C F,C F,C G,C",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [80, 90, 100], "variations": ["plain", "dyads", "runs"], "transpose": [0, 12, 0],
        "lock": (0, 0), "difficult": 1.0, "flags": ["trial"],
        "titles": ["Twinkle, Twinkle, Little Star", "小星星", "小星星", "Ah ! vous dirai-je, maman",
                   "Brilla brilla la stellina", "Funkel, funkel, kleiner Stern",
                   "Estrellita, ¿dónde estás?", "Twinkel, twinkel, kleine ster",
                   "Мерцай, мерцай, звёздочка", "반짝반짝 작은 별", "きらきら星",
                   "Ragyogj, kicsi csillag", "Brilha, brilha, estrelinha",
                   "تلألئي يا نجمة صغيرة", "Blinke, blinke, lille stjerne",
                   "Migaj, migaj, gwiazdko mała", "Ngôi sao nhỏ lấp lánh", "ดาวน้อยระยิบระยับ"],
    },
    {
        "file": "ode.json", "id": 2,
        "melody": "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | E4:1.5 D4:.5 D4:2 | "
                  "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | D4:1.5 C4:.5 C4:2 | "
                  "D4 D4 E4 C4 | D4 E4:.5 F4:.5 E4 C4 | D4 E4:.5 F4:.5 E4 D4 | C4 D4 G3:2 | "
                  "E4 E4 F4 G4 | G4 F4 E4 D4 | C4 C4 D4 E4 | D4:1.5 C4:.5 C4:2",
        "harmony": "C G C G C G C G,C G C G C,G C G C G,C",
        "pattern": "alberti", "low": 36, "scale": C_MAJOR,
        "bpm": [90, 105, 120], "variations": ["plain", "dyads", "runs"], "transpose": [0, 12, 0],
        "lock": (0, 0), "difficult": 1.0, "flags": ["first_reward", "chart"],
        "titles": ["Ode to Joy", "欢乐颂", "歡樂頌", "Ode à la joie", "Inno alla gioia",
                   "Ode an die Freude", "Himno de la alegría", "Ode aan de vreugde",
                   "Ода к радости", "환희의 송가", "歓喜の歌", "Örömóda", "Ode à Alegria",
                   "نشيد الفرح", "Ode til gleden", "Oda do radości", "Khúc hoan ca",
                   "บทเพลงแห่งความปีติ"],
    },
    {
        "file": "elise.json", "id": 3, "pickup": True,
        "melody": "E5 D#5 | E5 D#5 E5 B4 D5 C5 | A4:3 C4 E4 A4 | B4:3 E4 G#4 B4 | "
                  "C5:3 E4 E5 D#5 | E5 D#5 E5 B4 D5 C5 | A4:3 C4 E4 A4 | B4:3 E4 C5 B4 | "
                  "A4:3 B4 C5 D5 | E5:3 G4 F5 E5 | D5:3 F4 E5 D5 | C5:3 E4 D5 C5 | "
                  "B4:3 E4 E5 E4 | E5:3 D#5 E5 D#5 | E5 D#5 E5 B4 D5 C5 | A4:3 C4 E4 A4 | "
                  "B4:3 E4 C5 B4 | A4:6",
        "harmony": "- - Am E Am - Am E Am C G Am E E - Am E Am",
        "pattern": "elise", "low": 33, "scale": A_MINOR, "bars_per_period": 2,
        "bpm": [110, 125, 140], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 200), "difficult": 1.4, "flags": ["hot", "chart"],
        "titles": ["Für Elise", "致爱丽丝", "給愛麗絲", "Lettre à Élise", "Per Elisa", "Für Elise",
                   "Para Elisa", "Für Elise", "К Элизе", "엘리제를 위하여", "エリーゼのために",
                   "Für Elise", "Para Elisa", "من أجل إليز", "Für Elise", "Dla Elizy",
                   "Thư gửi Elise", "เพื่อเอลีเซ"],
    },
    {
        "file": "canon.json", "id": 4,
        "melody": "F#5:2 E5:2 | D5:2 C#5:2 | B4:2 A4:2 | B4:2 C#5:2 | "
                  "D5 C#5 B4 A4 | G4 F#4 G4 E4 | D4 F#4 A4 G4 | F#4 D4 F#4 E4 | "
                  "D4 B3 D4 A4 | G4 B4 A4 G4 | F#4 D4 E4 C#5 | D5 F#5 A5 A4 | "
                  "B4 G4 A4 F#4 | D4 D5 D5:1.5 C#5:.5 | "
                  "D5:.5 C#5:.5 D5:.5 D4:.5 C#4:.5 A4:.5 E4:.5 F#4:.5 | "
                  "D4:.5 D5:.5 C#5:.5 B4:.5 C#5:.5 F#5:.5 A5:.5 B5:.5 | "
                  "G5:.5 F#5:.5 E5:.5 G5:.5 F#5:.5 E5:.5 D5:.5 C#5:.5 | "
                  "B4:.5 A4:.5 G4:.5 F#4:.5 E4:.5 G4:.5 F#4:.5 E4:.5 | "
                  "F#4:2 E4:2 | D4:4",
        "harmony": "D,A Bm,F#m G,D G,A D,A Bm,F#m G,D G,A D,A Bm,F#m G,D G,A D,A Bm,F#m "
                   "D,A Bm,F#m G,D G,A G,A D",
        "pattern": "held", "low": 38, "scale": D_MAJOR,
        "bpm": [85, 100, 115], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (2, 10), "difficult": 1.6, "flags": ["hot", "chart"],
        "titles": ["Canon in D", "D大调卡农", "D大調卡農", "Canon en ré majeur",
                   "Canone in re maggiore", "Kanon in D-Dur", "Canon en re mayor", "Canon in D",
                   "Канон ре мажор", "캐논 D장조", "カノン ニ長調", "D-dúr kánon",
                   "Cânone em Ré maior", "كانون في ري الكبير", "Kanon i D-dur", "Kanon D-dur",
                   "Canon cung Rê trưởng", "แคนนอนในบันไดเสียงดีเมเจอร์"],
    },
    {
        "file": "minuet.json", "id": 5,
        "melody": "D5 G4:.5 A4:.5 B4:.5 C5:.5 | D5 G4 G4 | E5 C5:.5 D5:.5 E5:.5 F#5:.5 | "
                  "G5 G4 G4 | C5 D5:.5 C5:.5 B4:.5 A4:.5 | B4 C5:.5 B4:.5 A4:.5 G4:.5 | "
                  "F#4 G4:.5 A4:.5 B4:.5 G4:.5 | A4:3 | "
                  "D5 G4:.5 A4:.5 B4:.5 C5:.5 | D5 G4 G4 | E5 C5:.5 D5:.5 E5:.5 F#5:.5 | "
                  "G5 G4 G4 | C5 D5:.5 C5:.5 B4:.5 A4:.5 | B4 C5:.5 B4:.5 A4:.5 G4:.5 | "
                  "A4 B4:.5 A4:.5 G4:.5 F#4:.5 | G4:3",
        "harmony": "G G C G C G D D G G C G C G D G",
        "pattern": "waltz", "low": 43, "scale": G_MAJOR,
        "bpm": [90, 100, 110], "variations": ["plain", "dyads", "plain"], "transpose": [0, 0, 0],
        "lock": (0, 0), "difficult": 1.1, "flags": ["first_reward"],
        "titles": ["Minuet in G", "G大调小步舞曲", "G大調小步舞曲", "Menuet en sol majeur",
                   "Minuetto in sol maggiore", "Menuett in G-Dur", "Minueto en sol mayor",
                   "Menuet in G", "Менуэт соль мажор", "미뉴에트 G장조", "メヌエット ト長調",
                   "G-dúr menüett", "Minueto em Sol maior", "مينويت في صول الكبير",
                   "Menuett i G-dur", "Menuet G-dur", "Minuet cung Son trưởng",
                   "มินูเอ็ตในบันไดเสียงจีเมเจอร์"],
    },
    {
        "file": "turkish.json", "id": 6,
        "melody": "B4:.5 A4:.5 G#4:.5 A4:.5 C5:2 | D5:.5 C5:.5 B4:.5 C5:.5 E5:2 | "
                  "F5:.5 E5:.5 D#5:.5 E5:.5 B5:.5 A5:.5 G#5:.5 A5:.5 | "
                  "B5:.5 A5:.5 G#5:.5 A5:.5 C6:2 | A5 C6 B5 A5 | G5 A5 B5 A5 | G5 A5 B5 A5 | "
                  "G5 A5 B5 G5 | E5:4 | "
                  "B4:.5 A4:.5 G#4:.5 A4:.5 C5:2 | D5:.5 C5:.5 B4:.5 C5:.5 E5:2 | "
                  "F5:.5 E5:.5 D#5:.5 E5:.5 B5:.5 A5:.5 G#5:.5 A5:.5 | "
                  "B5:.5 A5:.5 G#5:.5 A5:.5 C6:2 | A5 C6 B5 A5 | G#5 A5 E5 F5 | D5 C5 B4 G#4 | "
                  "A4:4",
        "harmony": "Am Am Am,E Am Am Em B7 Em Em Am Am Am,E Am F Dm E Am",
        "pattern": "march", "low": 33, "scale": A_MINOR,
        "bpm": [100, 115, 130], "variations": ["plain", "plain", "dyads"], "transpose": [0, 0, 0],
        "lock": (2, 15), "difficult": 1.8, "flags": ["chart"],
        "titles": ["Turkish March", "土耳其进行曲", "土耳其進行曲", "Marche turque",
                   "Marcia turca", "Türkischer Marsch", "Marcha turca", "Turkse mars",
                   "Турецкий марш", "터키 행진곡", "トルコ行進曲", "Török induló", "Marcha turca",
                   "المارش التركي", "Tyrkisk marsj", "Marsz turecki", "Hành khúc Thổ Nhĩ Kỳ",
                   "มาร์ชตุรกี"],
    },
    {
        "file": "lullaby.json", "id": 7, "pickup": True,
        "melody": "E4:.5 E4:.5 | G4:2 E4:.5 E4:.5 | G4:2 E4:.5 G4:.5 | C5 B4:1.5 A4:.5 | "
                  "A4 G4 D4:.5 E4:.5 | F4 D4 D4:.5 E4:.5 | F4:2 D4:.5 F4:.5 | "
                  "B4:.5 A4:.5 G4 B4 | C5:2 C4:.5 C4:.5 | C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | "
                  "F4 G4 A4 | G4:2 C4:.5 C4:.5 | C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | "
                  "F4 E4 D4 | C4:3",
        "harmony": "C C C G G G G G C F C F,G C F C G C",
        "pattern": "waltz", "low": 36, "scale": C_MAJOR,
        "bpm": [75, 85, 95], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 12],
        "lock": (3, 0), "difficult": 1.0, "flags": ["first_reward"],
        "titles": ["Brahms' Lullaby", "勃拉姆斯摇篮曲", "布拉姆斯搖籃曲", "Berceuse de Brahms",
                   "Ninna nanna di Brahms", "Guten Abend, gut' Nacht", "Canción de cuna de Brahms",
                   "Wiegelied van Brahms", "Колыбельная Брамса", "브람스의 자장가",
                   "ブラームスの子守歌", "Brahms bölcsődala", "Canção de ninar de Brahms",
                   "تهويدة برامز", "Brahms' vuggevise", "Kołysanka Brahmsa",
                   "Khúc hát ru của Brahms", "เพลงกล่อมเด็กของบราห์มส์"],
    },
    {
        "file": "jingle.json", "id": 8,
        "melody": "G3 E4 D4 C4 | G3:3 G3:.5 G3:.5 | G3 E4 D4 C4 | A3:4 | A3 F4 E4 D4 | B3:4 | "
                  "G4 G4 F4 D4 | E4:4 | G3 E4 D4 C4 | G3:4 | G3 E4 D4 C4 | A3:3 A3 | "
                  "A3 F4 E4 D4 | G4 G4 G4 G4 | A4 G4 F4 D4 | C4:2 G4:2 | "
                  "E4 E4 E4:2 | E4 E4 E4:2 | E4 G4 C4:1.5 D4:.5 | E4:4 | "
                  "F4 F4 F4:1.5 F4:.5 | F4 E4 E4 E4:.5 E4:.5 | E4 D4 D4 E4 | D4:2 G4:2 | "
                  "E4 E4 E4:2 | E4 E4 E4:2 | E4 G4 C4:1.5 D4:.5 | E4:4 | "
                  "F4 F4 F4:1.5 F4:.5 | F4 E4 E4 E4:.5 E4:.5 | G4 G4 F4 D4 | C4:4",
        "harmony": "C C C F F G G C C C C F F G7 G7 C,G C C C C F C G G C C C C F C G C",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [100, 115, 130], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 150), "difficult": 1.2, "flags": ["new", "sign_reward"],
        "titles": ["Jingle Bells", "铃儿响叮当", "鈴兒響叮噹", "Vive le vent", "Jingle Bells",
                   "Jingle Bells", "Cascabel", "Jingle Bells", "Бубенчики", "징글벨",
                   "ジングルベル", "Csengőszó", "Bate o sino", "أجراس العيد", "Bjelleklang",
                   "Dzwonki sań", "Chuông ngân vang", "จิงเกิลเบลส์"],
    },
    {
        "file": "grace.json", "id": 9, "pickup": True,
        "melody": "D4 | G4:2 B4:.5 G4:.5 | B4:2 A4 | G4:2 E4 | D4:2 D4 | G4:2 B4:.5 G4:.5 | "
                  "B4:2 A4 | D5:3 | D5:2 B4 | D5:1.5 B4:.5 D5:.5 B4:.5 | G4:2 D4 | "
                  "E4:1.5 G4:.5 G4:.5 E4:.5 | D4:2 D4 | G4:2 B4:.5 G4:.5 | B4:2 A4 | G4:3 | G4:3",
        "harmony": "G G G C G G Em D D G G C G G D G G",
        "pattern": "waltz", "low": 43, "scale": G_MAJOR,
        "bpm": [80, 90, 100], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (0, 0), "difficult": 1.0, "flags": [],
        "titles": ["Amazing Grace", "奇异恩典", "奇異恩典", "Grâce infinie", "Grazia sublime",
                   "O Gnade Gottes, wunderbar", "Sublime gracia", "Genade zo oneindig groot",
                   "О благодать", "나 같은 죄인 살리신", "アメイジング・グレイス",
                   "Csodás kegyelem", "Graça maravilhosa", "النعمة المذهلة", "Å nåde stor",
                   "Cudowna łaska", "Ân điển diệu kỳ", "พระคุณพระเจ้าอันน่าอัศจรรย์"],
    },
    {
        "file": "greensleeves.json", "id": 10, "pickup": True,
        "melody": "A4 | C5:2 D5 | E5:1.5 F5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:2 A4 | "
                  "A4:1.5 G#4:.5 A4 | B4:2 G#4 | E4:2 A4 | C5:2 D5 | E5:1.5 F5:.5 E5 | D5:2 B4 | "
                  "G4:1.5 A4:.5 B4 | C5:1.5 B4:.5 A4 | G#4:1.5 F#4:.5 G#4 | A4:3 | A4:3 | "
                  "G5:3 | G5:1.5 F#5:.5 E5 | D5:2 B4 | G4:1.5 A4:.5 B4 | C5:2 A4 | "
                  "A4:1.5 G#4:.5 A4 | B4:2 G#4 | E4:3 | G5:3 | G5:1.5 F#5:.5 E5 | D5:2 B4 | "
                  "G4:1.5 A4:.5 B4 | C5:1.5 B4:.5 A4 | G#4:1.5 F#4:.5 G#4 | A4:3 | A4:3",
        "harmony": "Am Am C G Em Am E E E Am C G Em Am E Am Am C C G Em Am E E E C C G Em Am E "
                   "Am Am",
        "pattern": "waltz", "low": 33, "scale": A_MINOR,
        "bpm": [90, 100, 110], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 300), "difficult": 1.3, "flags": [],
        "titles": ["Greensleeves", "绿袖子", "綠袖子", "Manches vertes", "Maniche verdi",
                   "Greensleeves", "Mangas verdes", "Greensleeves", "Зелёные рукава",
                   "그린슬리브스", "グリーンスリーブス", "Zöldujjú", "Mangas Verdes",
                   "الأكمام الخضراء", "Greensleeves", "Zielone rękawy", "Tay áo xanh",
                   "กรีนสลีฟส์"],
    },
    {
        "file": "jacques.json", "id": 11,
        "melody": "C4 D4 E4 C4 | C4 D4 E4 C4 | E4 F4 G4:2 | E4 F4 G4:2 | "
                  "G4:.5 A4:.5 G4:.5 F4:.5 E4 C4 | G4:.5 A4:.5 G4:.5 F4:.5 E4 C4 | "
                  "C4 G3 C4:2 | C4 G3 C4:2",
        "harmony": "C C C C C C C,G C,G",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [90, 100, 110, 120, 130], "variations": ["plain", "dyads", "runs"],
        "transpose": [0, 12, 0],
        "lock": (3, 0), "difficult": 1.0, "flags": [],
        "titles": ["Are You Sleeping, Brother John?", "两只老虎", "兩隻老虎", "Frère Jacques",
                   "Fra Martino", "Bruder Jakob", "Martinillo", "Vader Jacob", "Братец Яков",
                   "자크 형제", "フレール・ジャック", "János bácsi", "Irmão Jacó", "الأخ جاك",
                   "Fader Jakob", "Panie Janie", "Kìa con bướm vàng", "พี่จาค็อบ"],
    },
    {
        "file": "swan.json", "id": 12,
        "melody": "E5:2 A4:.5 B4:.5 C5:.5 D5:.5 | E5:1.5 C5:.5 E5:1.5 C5:.5 | "
                  "E5:1.5 A4:.5 C5:.5 A4:.5 F4:.5 C5:.5 | A4:4 | "
                  "B4:.5 C5:.5 D5:.5 E5:.5 F5:1.5 D5:.5 | F5:1.5 D5:.5 F5:1.5 D5:.5 | "
                  "E5:1.5 C5:.5 A4:.5 B4:.5 C5:.5 E5:.5 | A4:4 | "
                  "E5:2 A4:.5 B4:.5 C5:.5 D5:.5 | E5:1.5 C5:.5 E5:1.5 C5:.5 | "
                  "E5:1.5 A4:.5 C5:.5 A4:.5 F4:.5 C5:.5 | A4:4 | "
                  "G4:.5 A4:.5 B4:.5 C5:.5 D5:2 | E5:1.5 D5:.5 C5 B4 | A4:2 G#4:2 | A4:4",
        "harmony": "Am F F Am Dm Dm Am Am Am F F Am G Am E Am",
        "pattern": "arpeggio", "low": 33, "scale": A_MINOR,
        "bpm": [80, 95, 110], "variations": ["plain", "dyads", "plain"], "transpose": [0, 0, 0],
        "lock": (2, 20), "difficult": 1.6, "flags": ["hot"],
        "titles": ["Swan Lake", "天鹅湖", "天鵝湖", "Le Lac des cygnes", "Il lago dei cigni",
                   "Schwanensee", "El lago de los cisnes", "Het Zwanenmeer", "Лебединое озеро",
                   "백조의 호수", "白鳥の湖", "A hattyúk tava", "O Lago dos Cisnes",
                   "بحيرة البجع", "Svanesjøen", "Jezioro łabędzie", "Hồ thiên nga",
                   "ทะเลสาบหงส์"],
    },
    {
        "file": "mountain.json", "id": 13,
        "melody": "A3 B3 C4 D4 E4 C4 E4:2 | D#4 B3 D#4:2 D4 A#3 D4:2 | A3 B3 C4 D4 E4 C4 E4 A4 | "
                  "G4 E4 C4 E4 G4:4 | E4 F#4 G#4 A4 B4 G#4 B4:2 | C5 G#4 C5:2 B4 G#4 B4:2 | "
                  "E4 F#4 G#4 A4 B4 G#4 B4 C5 | D5 B4 G#4 B4 D5:4 | "
                  "A3 B3 C4 D4 E4 C4 E4:2 | D#4 B3 D#4:2 D4 A#3 D4:2 | A3 B3 C4 D4 E4 C4 E4 A4 | "
                  "G4 E4 C4 E4 A4:4",
        "harmony": "Am B,Bb Am C E E E E Am B,Bb Am C,Am",
        "pattern": "march", "low": 33, "scale": A_MINOR, "bars_per_period": 1,
        "bpm": [80, 110, 140, 170], "variations": ["plain", "plain", "dyads", "runs"],
        "transpose": [0, 0, 0],
        "lock": (1, 400), "difficult": 2.0, "flags": ["chart", "new", "battle_reward"],
        "titles": ["In the Hall of the Mountain King", "在山魔王的宫殿里", "在山魔王的宮殿裡",
                   "Dans l'antre du roi de la montagne", "Nell'antro del re della montagna",
                   "In der Halle des Bergkönigs", "En la gruta del rey de la montaña",
                   "In de hal van de Bergkoning", "В пещере горного короля",
                   "산속 마왕의 궁전에서", "山の魔王の宮殿にて", "A hegyi király csarnokában",
                   "Na Gruta do Rei da Montanha", "في قاعة ملك الجبل", "I Dovregubbens hall",
                   "W grocie Króla Gór", "Trong cung điện vua núi",
                   "ในท้องพระโรงราชาแห่งขุนเขา"],
    },
    {
        "file": "morning.json", "id": 14,
        "melody": "G5:2 E5 D5:2 C5 | D5:2 E5 G5:2 E5 | D5:2 C5 D5 E5 D5 | E5:2 G5 E5:2 G5 | "
                  "A5:2 E5 A5:2 G5 | E5:2 D5 C5:3 | G5:2 E5 D5:2 C5 | D5:2 E5 G5:2 E5 | "
                  "D5:2 C5 D5 E5 D5 | E5:2 G5 E5:2 G5 | A5:2 E5 A5:2 B5 | C6:6",
        "harmony": "C C G C F C C C G C F C",
        "pattern": "arpeggio", "low": 36, "scale": C_MAJOR,
        "bpm": [85, 95, 105], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, -12],
        "lock": (3, 0), "difficult": 1.2, "flags": [],
        "titles": ["Morning Mood", "晨景", "晨歌", "Le Matin", "Il mattino", "Morgenstimmung",
                   "La mañana", "Morgenstemming", "Утро", "아침의 기분", "朝",
                   "Reggeli hangulat", "A Manhã", "مزاج الصباح", "Morgenstemning", "Poranek",
                   "Buổi sáng", "บรรยากาศยามเช้า"],
    },
    {
        "file": "nachtmusik.json", "id": 15,
        "melody": "G4 R:.5 D4:.5 G4 R:.5 D4:.5 | G4:.5 D4:.5 G4:.5 B4:.5 D5:2 | "
                  "C5 R:.5 A4:.5 C5 R:.5 A4:.5 | C5:.5 A4:.5 F#4:.5 A4:.5 D4:2 | "
                  "G4 G4:1.5 B4:.5 A4:.5 G4:.5 | G4:.5 F#4:.5 F#4:1.5 A4:.5 C5:.5 F#4:.5 | "
                  "A4 G4 G4:1.5 B4:.5 A4:.5 G4:.5 | G4:.5 F#4:.5 F#4:1.5 A4:.5 C5:.5 F#4:.5 | "
                  "G4:.5 F#4:.5 G4:.5 A4:.5 B4:.5 A4:.5 B4:.5 C5:.5 | "
                  "D5:.5 C5:.5 B4:.5 A4:.5 G4:.5 F#4:.5 E4:.5 F#4:.5 | G4 D4 B3 D4 | G3:4",
        "harmony": "G G D D G D G D G D G G",
        "pattern": "alberti", "low": 43, "scale": G_MAJOR,
        "bpm": [95, 110, 125], "variations": ["plain", "dyads", "plain"], "transpose": [0, 0, 0],
        "lock": (1, 250), "difficult": 1.5, "flags": ["hot"],
        "titles": ["A Little Night Music", "弦乐小夜曲", "弦樂小夜曲",
                   "Une petite musique de nuit", "Piccola serenata notturna",
                   "Eine kleine Nachtmusik", "Pequeña serenata nocturna",
                   "Een kleine nachtmuziek", "Маленькая ночная серенада",
                   "아이네 클라이네 나흐트무지크", "アイネ・クライネ・ナハトムジーク", "Kis éji zene",
                   "Pequena Serenata Noturna", "موسيقى ليلية صغيرة", "En liten nattmusikk",
                   "Mała nocna muzyka", "Tiểu dạ khúc", "ดนตรียามค่ำคืนบทเล็ก"],
    },
    {
        "file": "silent.json", "id": 16,
        "melody": "G4:1.5 A4:.5 G4 | E4:3 | G4:1.5 A4:.5 G4 | E4:3 | D5:2 D5 | B4:3 | C5:2 C5 | "
                  "G4:3 | A4:2 A4 | C5:1.5 B4:.5 A4 | G4:1.5 A4:.5 G4 | E4:3 | A4:2 A4 | "
                  "C5:1.5 B4:.5 A4 | G4:1.5 A4:.5 G4 | E4:3 | D5:2 D5 | F5:1.5 D5:.5 B4 | C5:3 | "
                  "E5:3 | C5:1.5 G4:.5 E4 | G4:1.5 F4:.5 D4 | C4:3 | C4:3",
        "harmony": "C C C C G G C C F F C C F F C C G G C C C G C C",
        "pattern": "waltz", "low": 36, "scale": C_MAJOR,
        "bpm": [75, 85, 95], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (0, 0), "difficult": 1.0, "flags": ["sign_reward"],
        "titles": ["Silent Night", "平安夜", "平安夜", "Douce nuit", "Astro del ciel",
                   "Stille Nacht", "Noche de paz", "Stille nacht", "Тихая ночь",
                   "고요한 밤 거룩한 밤", "きよしこの夜", "Csendes éj", "Noite Feliz",
                   "ليلة صامتة", "Glade jul", "Cicha noc", "Đêm thánh vô cùng", "ราตรีสงัด"],
    },
    {
        "file": "cancan.json", "id": 17,
        "melody": "C4:2 D4:.5 F4:.5 E4:.5 D4:.5 | G4 G4 G4:.5 A4:.5 E4:.5 F4:.5 | "
                  "D4 D4 D4:.5 F4:.5 E4:.5 D4:.5 | C4:.5 C5:.5 B4:.5 A4:.5 G4:.5 F4:.5 E4:.5 D4:.5 | "
                  "C4:2 D4:.5 F4:.5 E4:.5 D4:.5 | G4 G4 G4:.5 A4:.5 E4:.5 F4:.5 | "
                  "D4 D4 D4:.5 F4:.5 E4:.5 D4:.5 | C4:.5 G4:.5 D4:.5 E4:.5 C4:2 | "
                  "E5 E5 E5:.5 F5:.5 E5:.5 D5:.5 | C5 C5 C5:.5 D5:.5 C5:.5 B4:.5 | "
                  "A4 A4 A4:.5 B4:.5 C5:.5 D5:.5 | G4:2 G4:2 | "
                  "C4:2 D4:.5 F4:.5 E4:.5 D4:.5 | G4 G4 G4:.5 A4:.5 E4:.5 F4:.5 | "
                  "D4 D4 D4:.5 F4:.5 E4:.5 D4:.5 | C4:.5 G4:.5 D4:.5 E4:.5 C4:2",
        "harmony": "C C G C,G C C G G,C C Am F G C C G G,C",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [110, 125, 140], "variations": ["plain", "plain", "dyads"], "transpose": [0, 12, 0],
        "lock": (2, 25), "difficult": 2.0, "flags": ["chart", "new", "battle_reward"],
        "titles": ["Can-Can", "康康舞曲", "康康舞曲", "Galop infernal", "Can-can", "Cancan",
                   "Cancán", "Cancan", "Канкан", "캉캉", "天国と地獄", "Kánkán", "Cancã",
                   "رقصة الكانكان", "Cancan", "Kankan", "Vũ điệu Can-can", "แคนแคน"],
    },
    {
        "file": "danube.json", "id": 18, "pickup": True,
        "melody": "C4 | C4 E4 G4 | G4:2 G5 | G5:2 E5 | E5:2 C4 | C4 E4 G4 | G4:2 G5 | G5:2 F5 | "
                  "F5:2 B3 | B3 D4 A4 | A4:2 A5 | A5:2 F5 | F5:2 B3 | B3 D4 A4 | A4:2 A5 | "
                  "A5:2 E5 | E5:2 C4 | C4 E4 G4 | C5:2 C6 | C6:2 G5 | G5:2 C4 | C4 E4 G4 | "
                  "C5:2 C6 | C6:2 A5 | A5:2 D4 | D4 F4 A4 | A4:2 B4 | G4 F4 E4 | C5:3 | C5:3",
        "harmony": "C C C C C C C G7 G7 G7 G7 G7 G7 G7 G7 C C C C C C C F F Dm Dm G7 G7 C C",
        "pattern": "waltz", "low": 36, "scale": C_MAJOR,
        "bpm": [90, 105, 120], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 350), "difficult": 1.4, "flags": [],
        "titles": ["The Blue Danube", "蓝色多瑙河", "藍色多瑙河", "Le Beau Danube bleu",
                   "Sul bel Danubio blu", "An der schönen blauen Donau", "El Danubio azul",
                   "De schone blauwe Donau", "На прекрасном голубом Дунае",
                   "아름답고 푸른 도나우강", "美しく青きドナウ", "A kék Duna", "O Danúbio Azul",
                   "الدانوب الأزرق", "Den blå Donau", "Nad pięknym modrym Dunajem",
                   "Dòng Danube xanh", "แม่น้ำดานูบสีฟ้า"],
    },
    {
        "file": "sakura.json", "id": 19,
        "melody": "A4 A4 B4:2 | A4 A4 B4:2 | A4 B4 C5 B4 | A4 B4:.5 A4:.5 F4:2 | "
                  "E4 C4 E4 F4 | E4 E4:.5 C4:.5 B3:2 | A4 B4 C5 B4 | A4 B4:.5 A4:.5 F4:2 | "
                  "E4 C4 E4 F4 | E4 E4:.5 C4:.5 B3:2 | A4 A4 B4:2 | A4 A4 B4:2 | "
                  "E4 F4 B4:.5 A4:.5 F4 | E4:4",
        "harmony": "Am Am Am F Am Em Am F Am Em Am Am F Em",
        "pattern": "held", "low": 40, "scale": MIYAKO_A,
        "bpm": [70, 80, 90], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (3, 0), "difficult": 1.0, "flags": ["new"],
        "titles": ["Sakura, Sakura", "樱花", "櫻花", "Sakura, Sakura", "Sakura, Sakura",
                   "Sakura, Sakura", "Sakura, Sakura", "Sakura, Sakura", "Сакура, сакура",
                   "사쿠라 사쿠라", "さくらさくら", "Szakura, szakura", "Sakura, Sakura",
                   "ساكورا، ساكورا", "Sakura, Sakura", "Sakura, Sakura", "Hoa anh đào",
                   "ซากุระ ซากุระ"],
    },
    {
        "file": "auldlangsyne.json", "id": 20, "pickup": True,
        "melody": "C4 | F4:1.5 F4:.5 F4 A4 | G4:1.5 F4:.5 G4 A4 | F4:1.5 F4:.5 A4 C5 | D5:3 D5 | "
                  "C5:1.5 A4:.5 A4 F4 | G4:1.5 F4:.5 G4 A4 | F4:1.5 D4:.5 D4 C4 | F4:3 D5 | "
                  "C5:1.5 A4:.5 A4 F4 | G4:1.5 F4:.5 G4 D5 | C5:1.5 A4:.5 A4 C5 | D5:3 D5 | "
                  "C5:1.5 A4:.5 A4 F4 | G4:1.5 F4:.5 G4 A4 | F4:1.5 D4:.5 D4 C4 | F4:4",
        "harmony": "- F C F Bb F C Dm,C F F C F Bb F C Dm,C F",
        "pattern": "alberti", "lh_step": 2.0, "low": 29, "scale": F_MAJOR,
        "bpm": [75, 85, 95], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (0, 0), "difficult": 1.0, "flags": ["sign_reward", "new"],
        "titles": ["Auld Lang Syne", "友谊地久天长", "驪歌", "Ce n'est qu'un au revoir",
                   "Valzer delle candele", "Nehmt Abschied, Brüder", "Canción de la despedida",
                   "Auld Lang Syne", "Старая дружба", "석별의 정", "蛍の光", "Régi szép idők",
                   "Valsa da despedida", "أولد لانغ ساين", "Auld Lang Syne", "Auld Lang Syne",
                   "Ngày xưa thân ái", "สามัคคีชุมนุม"],
    },
    {
        "file": "yankee.json", "id": 21,
        "melody": "C4 C4 D4 E4 | C4 E4 D4 G3 | C4 C4 D4 E4 | C4:2 B3:2 | "
                  "C4 C4 D4 E4 | F4 E4 D4 C4 | B3 G3 A3 B3 | C4:2 C4:2 | "
                  "A3:1.5 B3:.5 A3 G3 | A3 B3 C4:2 | G3:1.5 A3:.5 G3 F3 | E3:2 G3:2 | "
                  "A3:1.5 B3:.5 A3 G3 | A3 B3 C4 A3 | G3 C4 B3 D4 | C4:2 C4:2",
        "harmony": "C C,G C C,G C F,G G C F F,C G7 C F F C,G C",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [85, 95, 105], "variations": ["plain", "dyads", "runs"],
        "transpose": [12, 12, 12],
        "lock": (3, 0), "difficult": 1.1, "flags": ["new"],
        "titles": ["Yankee Doodle", "扬基歌", "洋基歌", "Yankee Doodle", "Yankee Doodle",
                   "Yankee Doodle", "Yankee Doodle", "Yankee Doodle", "Янки Дудл", "양키 두들",
                   "ヤンキードゥードゥル", "Yankee Doodle", "Yankee Doodle", "يانكي دودل",
                   "Yankee Doodle", "Yankee Doodle", "Yankee Doodle", "แยงกีดูเดิล"],
    },
    {
        "file": "deckthehalls.json", "id": 22,
        "melody": "G4:1.5 F4:.5 E4 D4 | C4 D4 E4 C4 | D4:.5 E4:.5 F4:.5 D4:.5 E4:1.5 D4:.5 | "
                  "C4 B3 C4:2 | G4:1.5 F4:.5 E4 D4 | C4 D4 E4 C4 | "
                  "D4:.5 E4:.5 F4:.5 D4:.5 E4:1.5 D4:.5 | C4 B3 C4:2 | "
                  "D4:1.5 E4:.5 F4 D4 | E4:1.5 F4:.5 G4 D4 | E4:.5 F#4:.5 G4 A4:.5 B4:.5 C5 | "
                  "B4 A4 G4:2 | G4:1.5 F4:.5 E4 D4 | C4 D4 E4 C4 | "
                  "A4:.5 A4:.5 A4:.5 A4:.5 G4:1.5 F4:.5 | E4 D4 C4:2",
        "harmony": "C C G,C G,C C C G,C G,C G7 C,G Em,D7 G C C F,G G,C",
        "pattern": "march", "low": 36, "scale": C_MAJOR,
        "bpm": [90, 100, 110], "variations": ["plain", "dyads", "runs"], "transpose": [0, 12, 0],
        "lock": (1, 150), "difficult": 1.2, "flags": ["new"],
        "titles": ["Deck the Halls", "装饰大厅", "佈置大廳", "Deck the Halls",
                   "Deck the Halls", "Deck the Halls", "Adornad los salones", "Deck the Halls",
                   "Украсим залы", "덱 더 홀스", "ひいらぎかざろう", "Díszítsd a termet",
                   "Deck the Halls", "زيّنوا القاعات", "Deck the Halls", "Deck the Halls",
                   "Trang hoàng sảnh đường", "ประดับห้องโถง"],
    },
    {
        "file": "largo.json", "id": 23,
        "melody": "E4:1.5 G4:.5 G4:2 | E4:1.5 D4:.5 C4:2 | D4 E4 G4 E4 | D4:4 | "
                  "E4:1.5 G4:.5 G4:2 | E4:1.5 D4:.5 C4:2 | D4 E4 D4:2 | C4:4 | "
                  "E5:1.5 G5:.5 G5:2 | E5:1.5 D5:.5 C5:2 | D5 E5 G5 E5 | D5:4 | "
                  "E5:1.5 G5:.5 G5:2 | E5:1.5 D5:.5 C5:2 | D5 E5 D5:2 | C5:4",
        "harmony": "C C,F G,C G C Am,F G C C C,F G,C G C Am,F G C",
        "pattern": "alberti", "lh_step": 2.0, "low": 36, "scale": C_MAJOR,
        "bpm": [75, 85, 95], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (3, 0), "difficult": 1.2, "flags": ["chart"],
        "titles": ["New World Symphony: Largo", "自新大陆：广板", "新世界：廣板",
                   "Symphonie du Nouveau Monde : Largo", "Sinfonia dal Nuovo Mondo: Largo",
                   "Aus der Neuen Welt: Largo", "Sinfonía del Nuevo Mundo: Largo",
                   "Uit de Nieuwe Wereld: Largo", "Из Нового Света: Ларго",
                   "신세계로부터: 라르고", "新世界より 第2楽章", "Újvilág szimfónia: Largo",
                   "Sinfonia do Novo Mundo: Largo", "سيمفونية العالم الجديد: لارغو",
                   "Fra den nye verden: Largo", "Z Nowego Świata: Largo",
                   "Giao hưởng Thế giới mới: Largo", "ซิมโฟนีโลกใหม่: ลาร์โก"],
    },
    {
        "file": "jasmine.json", "id": 24,
        "melody": "E4 E4:.5 G4:.5 A4:.5 C5:.5 C5:.5 A4:.5 | G4 G4:.5 A4:.5 G4:2 | "
                  "E4 E4:.5 G4:.5 A4:.5 C5:.5 C5:.5 A4:.5 | G4 G4:.5 A4:.5 G4:2 | "
                  "G4 G4 G4 E4:.5 G4:.5 | A4 A4 G4:2 | "
                  "E4 D4:.5 E4:.5 G4:.5 E4:.5 D4:.5 C4:.5 | C4 D4:.5 C4:.5 C4:2 | "
                  "E4:.5 D4:.5 C4:.5 E4:.5 D4:1.5 E4:.5 | G4:.5 A4:.5 C5:.5 A4:.5 G4:2 | "
                  "D4:.5 E4:.5 G4 D4:.5 E4:.5 C4:.5 A3:.5 | G3:4 | "
                  "A3 C4 D4:.5 E4:.5 C4:.5 D4:.5 | C4:.5 A3:.5 G3:3",
        "harmony": "C C C C C F,C C C C,G F,C G,Am G Am,G C",
        "pattern": "alberti", "lh_step": 2.0, "low": 36, "scale": PENTATONIC_C,
        "bpm": [70, 80, 90], "variations": ["plain", "dyads", "plain"], "transpose": [12, 12, 12],
        "lock": (1, 200), "difficult": 1.3, "flags": ["new", "hot"],
        "titles": ["Jasmine Flower", "茉莉花", "茉莉花", "Fleur de jasmin",
                   "Fiore di gelsomino", "Jasminblüte", "Flor de jazmín", "Jasmijnbloem",
                   "Цветок жасмина", "모리화", "茉莉花", "Jázminvirág", "Flor de jasmim",
                   "زهرة الياسمين", "Sjasminblomst", "Kwiat jaśminu", "Hoa nhài", "ดอกมะลิ"],
    },
    {
        "file": "saints.json", "id": 25,
        "melody": SAINTS + " | " + octave_up(SAINTS),
        "harmony": SAINTS_HARMONY + " C" + SAINTS_HARMONY[1:],
        "pattern": "march", "low": 36, "scale": C_MAJOR, "bars_per_period": 4,
        "sections": [(0, 16), (16, 32), (0, 32)],
        "bpm": [100, 115, 130], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 250), "difficult": 1.3, "flags": ["new"],
        "titles": ["When the Saints Go Marching In", "圣者进行曲", "聖者進行曲",
                   "When the Saints Go Marching In", "When the Saints Go Marching In",
                   "When the Saints Go Marching In", "When the Saints Go Marching In",
                   "When the Saints Go Marching In", "Когда святые маршируют", "성자의 행진",
                   "聖者の行進", "Amikor a szentek bevonulnak", "Quando os santos vão marchando",
                   "عندما يسير القديسون", "When the Saints Go Marching In",
                   "When the Saints Go Marching In", "Khi các thánh diễu hành",
                   "เมื่อเหล่านักบุญเดินแถว"],
    },
    {
        "file": "jesu.json", "id": 26,
        "melody": "G4 A4 B4 D5 C5 C5 E5 D5 D5 | G5 F#5 G5 D5 B4 G4 A4 B4 C5 | "
                  "D5 E5 D5 C5 B4 A4 B4 G4 F#4 | G4 A4 D4 F#4 A4 C5 B4 A4 B4 | "
                  "G4 A4 B4 D5 C5 C5 E5 D5 D5 | G5 F#5 G5 D5 B4 G4 A4 B4 E5 | "
                  "D5 C5 B4 A4 G4 D4 G4 F#4 G4 | G4:3",
        "harmony": "G,C,G G,G,D7 G,Am,D G,D7,G G,C,G G,G,Am G,D7,G G",
        "pattern": "alberti", "lh_step": 2.0, "low": 31, "scale": G_MAJOR,
        "bpm": [80, 90, 100], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (1, 300), "difficult": 1.5, "flags": ["chart"],
        "titles": ["Jesu, Joy of Man's Desiring", "耶稣，世人仰望的喜悦", "耶穌，世人仰望的喜悅",
                   "Jésus que ma joie demeure", "Gesù, gioia dell'uomo",
                   "Jesus bleibet meine Freude", "Jesús, alegría de los hombres",
                   "Jezus, mijn vreugde", "Иисус, радость моя", "예수, 인류의 기쁨",
                   "主よ、人の望みの喜びよ", "Jézus, én örömöm", "Jesus, alegria dos homens",
                   "يسوع، فرح البشر", "Jesus, min glede", "Jezu, radości moja",
                   "Chúa Giêsu, niềm vui của nhân loại", "พระเยซู ความปีติแห่งมวลมนุษย์"],
    },
    {
        "file": "prelude.json", "id": 27,
        "melody": prelude_melody(),
        "second": prelude_bass(),
        "pattern": "held", "low": 36, "scale": C_MAJOR, "sections": [(0, 8), (8, 16), (16, 26)],
        "bpm": [100, 115, 130], "variations": ["plain"], "transpose": [0, 0, 0],
        "lock": (2, 10), "difficult": 1.6, "flags": ["hot"],
        "titles": ["Prelude in C Major", "C大调前奏曲", "C大調前奏曲", "Prélude en ut majeur",
                   "Preludio in do maggiore", "Präludium in C-Dur", "Preludio en do mayor",
                   "Prelude in C groot", "Прелюдия до мажор", "전주곡 C장조", "前奏曲 ハ長調",
                   "C-dúr prelúdium", "Prelúdio em Dó maior", "مقدمة في دو الكبير",
                   "Preludium i C-dur", "Preludium C-dur", "Khúc dạo đầu cung Đô trưởng",
                   "เพรลูดในบันไดเสียงซีเมเจอร์"],
    },
    {
        "file": "entertainer.json", "id": 28, "pickup": True,
        "melody": "D4 D#4 | "
                  "E4 C5:2 E4 C5:2 E4 C5:6 C5 D5 D#5 | E5 C5 D5 E5:2 B4 D5:2 C5:6 D4 D#4 | "
                  "E4 C5:2 E4 C5:2 E4 C5:6 A4 G4 F#4 | A4 C5 E5:2 D5 C5 A4 D5:7 D4 D#4 | "
                  "E4 C5:2 E4 C5:2 E4 C5:6 C5 D5 D#5 | E5 C5 D5 E5:2 B4 D5:2 C5:6 C5 D5 | "
                  "E5 C5 D5 E5:2 C5 D5 C5 E5 C5 D5 E5:2 C5 D5 C5 | "
                  "E5 C5 D5 B4 D5:2 C5:6 G4 E4 C4:2",
        "harmony": "- C C,G7,C,C C D7,G C C,G7,C,C C,C7 G7,C",
        "pattern": "march", "lh_step": 2.0, "low": 36, "scale": C_MAJOR, "bars_per_period": 1,
        "sections": [(0, 5), (5, 9), (0, 9)],
        "bpm": [110, 125, 140], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (2, 15), "difficult": 1.8, "flags": ["chart", "hot"],
        "titles": ["The Entertainer", "艺人", "藝人", "The Entertainer", "The Entertainer",
                   "The Entertainer", "The Entertainer", "The Entertainer", "Конферансье",
                   "엔터테이너", "ジ・エンターテイナー", "The Entertainer", "The Entertainer",
                   "المسلّي", "The Entertainer", "The Entertainer", "The Entertainer",
                   "ดิเอนเตอร์เทนเนอร์"],
    },
    {
        "file": "symphony40.json", "id": 29, "pickup": True,
        "melody": "Eb5:.5 D5:.5 | " + SYMPHONY + " | Bb4:3 Eb5:.5 D5:.5 | " + SYMPHONY +
                  " | Bb4 A4 G4:2",
        "harmony": "- " + SYMPHONY_HARMONY + " Gm " + SYMPHONY_HARMONY + " D7,Gm",
        "pattern": "march", "low": 43, "scale": G_MINOR,
        "bpm": [85, 100, 115], "variations": ["plain", "dyads", "runs"], "transpose": [0, 0, 0],
        "lock": (2, 25), "difficult": 2.0, "flags": ["chart", "new"],
        "titles": ["Symphony No. 40", "第四十号交响曲", "第四十號交響曲", "Symphonie nº 40",
                   "Sinfonia n. 40", "Sinfonie Nr. 40", "Sinfonía n.º 40", "Symfonie nr. 40",
                   "Симфония № 40", "교향곡 40번", "交響曲第40番", "40. szimfónia",
                   "Sinfonia n.º 40", "السيمفونية رقم 40", "Symfoni nr. 40", "Symfonia nr 40",
                   "Giao hưởng số 40", "ซิมโฟนีหมายเลข 40"],
    },
    {
        "file": "bumblebee.json", "id": 30,
        "melody": "E6 D#6 D6 C#6 D6 C#6 C6 B5 | C6 B5 A#5 A5 G#5 G5 F#5 F5 | "
                  "E5 D#5 D5 C#5 D5 C#5 C5 B4 | C5 B4 A#4 A4 G#4 G4 F#4 F4 | " +
                  BEE_THEME + " | " + BEE_THEME + " | " + BEE_TURN + " | " + BEE_TURN + " | " +
                  BEE_FOURTH + " | " + BEE_FOURTH + " | " + BEE_THEME + " | " + BEE_TURN + " | "
                  "E4 F4 E4 D#4 E4 G#4 A4 B4 | C5 D5 E5 F5 G#5 A5 B5 C6 | "
                  "A5:.5 G#5:.5 A5:.5 G#5:.5 A5:.5 G#5:.5 A5:.5 G#5:.5 A5:4 | A4+C5+E5+A5:6",
        "harmony": "E E E E Am Am Am Am Am Am Am Am Dm Dm Dm Dm Am Am Am Am E Am,E E Am",
        "pattern": "march", "lh_step": 2.0, "low": 28, "scale": A_HARMONIC,
        "sections": [(0, 12), (4, 20), (12, 24)],
        "bpm": [110, 135, 160], "variations": ["plain", "dyads", "plain"], "transpose": [0, 0, 0],
        "lock": (2, 40), "difficult": 2.4, "flags": ["chart", "new", "battle_reward"],
        "titles": ["Flight of the Bumblebee", "野蜂飞舞", "大黃蜂的飛行", "Le Vol du bourdon",
                   "Il volo del calabrone", "Der Hummelflug", "El vuelo del moscardón",
                   "De vlucht van de hommel", "Полёт шмеля", "왕벌의 비행", "熊蜂の飛行",
                   "A dongó", "O Voo do Besouro", "طيران النحلة الطنانة", "Humlens flukt",
                   "Lot trzmiela", "Chuyến bay của ong nghệ", "การบินของผึ้งบัมเบิลบี"],
    },
]
