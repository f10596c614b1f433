#!/usr/bin/env python3
"""Arranging helper for the song library.

Turns the compact melody/harmony sketches in pieces.py into the readable song
sources under assets/songs/song/ (the melody becomes the main line, a
left-hand pattern over the harmony the second line) and writes the song list
assets/songs/song_list.json with every entry's titles and list flags. The
sources it writes are the content: edit them by hand afterwards if you like,
or change a sketch and run this again (it overwrites its own outputs).

Sketch notation: bars separated by "|"; a note is PITCH[:PULSES] (C4 is middle
C, "#" or "b" after the letter, R for a rest, default 1 pulse; "C3+G3" is a
chord). One pulse is one tile cell (8 note units at base beats 16); half a
pulse makes double rows. A "bar" is whatever the harmony string gives one
chord group to: it may hold two real bars, or a held note and the rest after it.

    python3 assets/songs/arrange/arrange.py
    python3 assets/songs/arrange/arrange.py --show assets/songs/song/ode.json

The second form reads a song source back in sketch notation (pitches such as
F#4, pulses of one cell), period by period, to check notes without listening.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pieces  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SONG_DIR = os.path.join(HERE, "..", "song")
LIST_FILE = os.path.join(HERE, "..", "song_list.json")

BASE_BEATS = 16
UNITS_PER_PULSE = 8
LETTERS = [("G", 256), ("H", 128), ("I", 64), ("J", 32), ("K", 16), ("L", 8), ("M", 4), ("N", 2),
           ("O", 1)]
SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SHARP_NAMES = ["c", "#c", "d", "#d", "e", "f", "#f", "g", "#g", "a", "#a", "b"]
QUALITY = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "dim": [0, 3, 6], "m7": [0, 3, 7, 10]}


def key_name(midi):
    """Key table name of a MIDI note (c1 is middle C, 60)."""
    if midi < 21 or midi > 108:
        raise ValueError("note %d is outside the piano" % midi)
    octave = midi // 12 - 1
    name = SHARP_NAMES[midi % 12]
    if octave >= 3:
        return name if octave == 3 else name + str(octave - 3)
    mark = {0: "-2", 1: "-1", 2: "-0"}[octave]
    return name.upper() + mark


def parse_pitch(text):
    """MIDI number of a sketch pitch such as C4, F#5 or Bb3."""
    letter = text[0].upper()
    rest = text[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + SEMITONE[letter] + shift


def letters(units):
    """Duration letters for a number of note units (greedy, largest first)."""
    out = ""
    for letter, value in LETTERS:
        while units >= value:
            out += letter
            units -= value
    if units:
        raise ValueError("duration not expressible")
    return out


def parse_bars(sketch):
    """List of bars; a bar is a list of (midi, a tuple of midis for a chord, or
    None for a rest; pulses)."""
    bars = []
    for bar_text in sketch.split("|"):
        notes = []
        for item in bar_text.split():
            pitch, _, dur = item.partition(":")
            pulses = float(dur) if dur else 1.0
            if pitch == "R":
                midi = None
            elif "+" in pitch:
                midi = tuple(parse_pitch(p) for p in pitch.split("+"))
            else:
                midi = parse_pitch(pitch)
            notes.append((midi, pulses))
        if notes:
            bars.append(notes)
    return bars


def chord_tones(symbol):
    """Root pitch class and intervals of a chord symbol like Am, G7, F#dim."""
    root = symbol[0]
    rest = symbol[1:]
    pc = SEMITONE[root]
    if rest[:1] in ("#", "b"):
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc % 12, QUALITY[rest]


def token(midis, pulses):
    units = int(round(pulses * UNITS_PER_PULSE))
    if not midis:
        return "O[%s]" % letters(units)
    names = [key_name(m) for m in midis]
    if len(names) == 1:
        return "%s[%s]" % (names[0], letters(units))
    return "(%s)[%s]" % ("&".join(names), letters(units))


def left_hand(symbol, pulses, pattern, low, step=1.0):
    """Second-line notes (list of (midis, pulses)) for one chord of a bar; step
    is the pulse length of one left-hand note (two for a stride over
    sixteenth-note tiles)."""
    if symbol == "-":
        return [([], pulses)]
    pc, intervals = chord_tones(symbol)
    bass = low + (pc - low % 12) % 12
    upper = [bass + 12 + i for i in intervals[:3]]
    fifth = bass + intervals[2]
    if pattern == "held":
        return [([bass, fifth], pulses)]
    if pattern == "waltz":
        out = [([bass], min(step, pulses))]
        left = pulses - step
        while left > 0:
            length = min(step, left)
            out.append((upper, length))
            left -= length
        return out
    if pattern == "march":
        out = []
        beat = 0
        left = pulses
        while left > 0:
            length = min(step, left)
            out.append(([bass] if beat % 2 == 0 else upper, length))
            left -= length
            beat += 1
        return out
    if pattern == "alberti":
        cycle = [bass + 12, fifth + 12, upper[1], fifth + 12]
        out = []
        count = int(round(pulses * 2 / step))
        for i in range(count):
            out.append(([cycle[i % 4]], 0.5 * step))
        return out
    if pattern == "arpeggio":
        cycle = [bass, fifth, bass + 12, upper[1] + 12, bass + 12, fifth]
        out = []
        count = int(round(pulses))
        for i in range(count):
            out.append(([cycle[i % len(cycle)]], 1.0))
        rest = pulses - count
        if rest > 0:
            out.append(([], rest))
        return out
    if pattern == "elise":
        out = [([bass], 1.0), ([fifth], 1.0), ([bass + 12], 1.0)]
        if pulses > 3:
            out.append(([], pulses - 3))
        return out[: max(1, int(pulses))] if pulses < 3 else out
    raise ValueError("unknown pattern " + pattern)


def passing_tone(start, end, scale):
    """The scale tone between two notes, or None when the scale has a gap there."""
    step = 1 if end > start else -1
    middle = start + step
    while middle != end and middle % 12 not in scale:
        middle += step
    return None if middle == end else middle


def split_passing(bars, scale):
    """A running variation: a quarter note moving by a third gets a passing tone."""
    flat = [n for bar in bars for n in bar]
    out_bars = []
    index = 0
    for bar in bars:
        out = []
        for midi, pulses in bar:
            nxt = flat[index + 1] if index + 1 < len(flat) else (None, 0)
            index += 1
            if isinstance(midi, tuple) or isinstance(nxt[0], tuple):
                out.append((midi, pulses))
            elif midi is not None and nxt[0] is not None and pulses == 1.0 and \
                    3 <= abs(nxt[0] - midi) <= 4 and passing_tone(midi, nxt[0], scale):
                # a passing tone between the two notes of a third
                out.append((midi, 0.5))
                out.append((passing_tone(midi, nxt[0], scale), 0.5))
            elif midi is not None and nxt[0] == midi and pulses == 1.0:
                # a repeated note turns around its upper neighbour
                upper = midi + 1
                while upper % 12 not in scale:
                    upper += 1
                out.append((midi, 0.5))
                out.append((upper, 0.5))
            else:
                out.append((midi, pulses))
        out_bars.append(out)
    return out_bars


def absorb_short_rests(bars):
    """Main-line rests shorter than a cell would swallow a double-row partner:
    fold them into the note before them."""
    out_bars = []
    for bar in bars:
        out = []
        for midi, pulses in bar:
            if midi is None and pulses < 1.0 and out:
                prev_midi, prev_pulses = out[-1]
                out[-1] = (prev_midi, prev_pulses + pulses)
            else:
                out.append((midi, pulses))
        out_bars.append(out)
    return out_bars


def with_dyads(bars, harmonies):
    """Long melody notes (two cells or more) gain the nearest chord tone below."""
    out_bars = []
    for bar, chords in zip(bars, harmonies):
        out = []
        for midi, pulses in bar:
            if isinstance(midi, int) and pulses >= 2.0 and chords[0] != "-":
                pc, intervals = chord_tones(chords[0])
                below = [m for m in range(midi - 9, midi - 2) if (m - pc) % 12 in intervals]
                out.append(((midi, below[-1]) if below else midi, pulses))
            else:
                out.append((midi, pulses))
        out_bars.append(out)
    return out_bars


def main_token(midi, pulses):
    if midi is None:
        return token([], pulses)
    if isinstance(midi, tuple):
        return token(list(midi), pulses)
    return token([midi], pulses)


def build_chapter(piece, bars, harmonies, bpm, transpose, section=None, seconds=None):
    """One chapter over the bars section = (first, end) (all bars by default);
    seconds, when given, is the written second line, one list per bar."""
    periods = []
    per = piece.get("bars_per_period", 2)
    first, end = section or (0, len(bars))
    start = first
    groups = []
    if piece.get("pickup") and first == 0:
        groups.append(list(range(0, 1 + per)))
        start = 1 + per
    while start < end:
        groups.append(list(range(start, min(start + per, end))))
        start += per
    for group in groups:
        main = []
        second = []
        for b in group:
            bar = bars[b]
            for midi, pulses in bar:
                if midi is not None:
                    midi = tuple(m + transpose for m in midi) if isinstance(midi, tuple) \
                        else midi + transpose
                main.append(main_token(midi, pulses))
            if seconds is not None:
                for midi, pulses in seconds[b]:
                    second.append(token([] if midi is None else
                                        list(midi) if isinstance(midi, tuple) else [midi], pulses))
                continue
            length = sum(p for _, p in bar)
            chords = harmonies[b]
            share = length / len(chords)
            for symbol in chords:
                for midis, pulses in left_hand(symbol, share, piece["pattern"], piece["low"],
                                               piece.get("lh_step", 1.0)):
                    second.append(token(midis, pulses))
        periods.append({"main": ",".join(main), "second": ",".join(second)})
    return {"bpm": bpm, "baseBeats": BASE_BEATS, "periods": periods}


def estimate_score(chapter):
    """Score of a clean play of a chapter: 1 per short tile, 1 + cells per long tile."""
    score = 0
    for period in chapter["periods"]:
        pending_half = False
        for tok in period["main"].split(","):
            units = sum(v for letter, v in LETTERS for c in tok[tok.index("["):] if c == letter)
            if tok.startswith("O["):
                pending_half = False
                continue
            cells = units / UNITS_PER_PULSE
            if cells < 1:
                score += 1
                pending_half = not pending_half
            elif cells < 2:
                score += 1
                pending_half = False
            else:
                score += 1 + int(-(-cells // 1))
                pending_half = False
    return score


def arrange(piece):
    bars = absorb_short_rests(parse_bars(piece["melody"]))
    seconds = parse_bars(piece["second"]) if "second" in piece else None
    if seconds is not None and len(seconds) != len(bars):
        raise ValueError("%s: %d bars, %d second bars" % (piece["file"], len(bars), len(seconds)))
    harmony = piece.get("harmony") or " ".join(["-"] * len(bars))
    harmonies = [h.split(",") for h in harmony.split()]
    if len(harmonies) != len(bars):
        raise ValueError("%s: %d bars, %d harmonies" % (piece["file"], len(bars), len(harmonies)))
    scale = set(piece["scale"])
    chapters = []
    for number, bpm in enumerate(piece["bpm"]):
        kinds = piece.get("variations", ["plain", "plain", "runs"])
        shifts = piece.get("transpose", [0, 0, 0])
        kind = kinds[number % len(kinds)]
        transpose = shifts[number % len(shifts)]
        if kind == "runs":
            use = absorb_short_rests(split_passing(bars, scale))
            use_h = harmonies
        elif kind == "dyads":
            use = with_dyads(bars, harmonies)
            use_h = harmonies
        else:
            use = bars
            use_h = harmonies
        sections = piece.get("sections")
        section = sections[number % len(sections)] if sections else None
        chapters.append(build_chapter(piece, use, use_h, bpm, transpose, section, seconds))
    return {"chapters": chapters}


SHARP_PITCH = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def pitch_of_key(name):
    """Sketch pitch (C4 is middle C) of a key table name; rests stay R."""
    if name in ("O", "mute", "empty"):
        return "R"
    sharp = name.startswith("#")
    letter = name[1 if sharp else 0]
    mark = name[2 if sharp else 1:]
    if letter.isupper():
        octave = {"-2": 0, "-1": 1, "-0": 2}[mark]
    else:
        octave = 3 + (int(mark) if mark else 0)
    return letter.upper() + ("#" if sharp else "") + str(octave)


def show_token(tok):
    """A song token written back in sketch notation (pulses of one cell)."""
    body = tok[:tok.index("[")].strip("()")
    units = sum(v for letter, v in LETTERS for c in tok[tok.index("["):] if c == letter)
    pitches = "+".join(pitch_of_key(n) for n in body.replace("~", "&").split("&"))
    pulses = units / UNITS_PER_PULSE
    return pitches if pulses == 1 else "%s:%g" % (pitches, pulses)


def show(path):
    """Prints a song source back in sketch notation, period by period."""
    with open(path, encoding="utf-8") as f:
        song = json.load(f)
    for number, chapter in enumerate(song["chapters"], 1):
        print("chapter %d: bpm %d, base beats %g" % (number, chapter["bpm"],
                                                      chapter["baseBeats"]))
        for index, period in enumerate(chapter["periods"], 1):
            for line in ("main", "second"):
                tokens = [t for t in period[line].split(",") if t]
                print("  %2d %-6s %s" % (index, line, " ".join(show_token(t) for t in tokens)))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--show":
        show(sys.argv[2])
        return
    entries = []
    for index, piece in enumerate(pieces.PIECES):
        song = arrange(piece)
        path = os.path.join(SONG_DIR, piece["file"])
        with open(path, "w", encoding="utf-8") as out:
            json.dump(song, out, indent=1, ensure_ascii=False)
            out.write("\n")
        totals = []
        running = 0
        for chapter in song["chapters"]:
            running += estimate_score(chapter)
            totals.append(running)
        crowns = [totals[0], totals[len(totals) // 2], totals[-1]]
        if len(set(crowns)) < 3:
            crowns = [totals[-1] // 3, 2 * totals[-1] // 3, totals[-1]]
        entry = {
            "index": index + 1,
            "id": piece["id"],
            "name": piece["file"],
            "lock_type": piece["lock"][0],
            "unlock_val": piece["lock"][1],
            "difficult": piece["difficult"],
            "crowns": crowns,
        }
        # Every optional flag is written out, so the list reads as a full record.
        for flag in ("battle_reward", "sign_reward", "new", "hot", "first_reward", "trial", "chart"):
            entry[flag] = flag in piece.get("flags", [])
        for lang, title in zip(pieces.LANGS, piece["titles"]):
            entry["name" + lang] = title
        entries.append(entry)
        notes = sum(len([t for t in p["main"].split(",") if t])
                    for c in song["chapters"] for p in c["periods"])
        print("%-18s %4d main notes, crowns %s" % (piece["file"], notes, crowns))
    with open(LIST_FILE, "w", encoding="utf-8") as out:
        json.dump({"song_list": entries}, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
