// MIDI to song source conversion (see MidiSongConverter.h).
#include "songs/midi/MidiSongConverter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "songs/SongNotation.h"

namespace midi {

namespace {

constexpr int kUnitsPerQuarter = 16;       // base beats of every written chapter
constexpr int kUnitsPerCell = 8;           // silences shorter than a cell are absorbed
constexpr int kTrebleFrom = 60;            // middle C: notes from here up count for the melody
constexpr int64_t kMaxPeriodUnits = 512;   // 64 tile cells, the longest tile the game draws
constexpr size_t kMaxTokensPerLine = 400;  // the game keeps this many notes per line

// A note on the unit grid.
struct UnitNote {
    int64_t onset = 0;
    int64_t end = 0;
    int pitch = 60;
};

// Notes starting together: one token (a chord when several).
struct Group {
    int64_t onset = 0;
    int64_t end = 0;
    std::vector<int> pitches;  // highest first
};

// One token of a line: onset and length in note units, names empty for a rest.
struct Event {
    int64_t onset = 0;
    int64_t units = 0;
    std::vector<std::string> names;
};

std::string lettersOf(int64_t units) {
    static const std::pair<char, int> letters[] = {{'G', 256}, {'H', 128}, {'I', 64},
                                                   {'J', 32},  {'K', 16},  {'L', 8},
                                                   {'M', 4},   {'N', 2},   {'O', 1}};
    std::string out;
    for (const auto& [letter, value] : letters) {
        while (units >= value) {
            out += letter;
            units -= value;
        }
    }
    return out;
}

std::string tokenOf(const Event& e) {
    std::string duration = "[" + lettersOf(e.units) + "]";
    if (e.names.empty()) {
        return "O" + duration;
    }
    if (e.names.size() == 1) {
        return e.names[0] + duration;
    }
    std::string chord = "(";
    for (size_t i = 0; i < e.names.size(); ++i) {
        chord += (i ? "&" : "") + e.names[i];
    }
    return chord + ")" + duration;
}

// The piano key of a MIDI note, folded by octaves into the piano's range.
std::string keyOf(int pitch) {
    while (pitch < 21) {
        pitch += 12;
    }
    while (pitch > 108) {
        pitch -= 12;
    }
    return songs::keyOfMidiNote(pitch);
}

std::vector<Group> groupsOf(const std::vector<UnitNote>& notes) {
    std::map<int64_t, Group> byOnset;
    for (const UnitNote& n : notes) {
        Group& g = byOnset[n.onset];
        g.onset = n.onset;
        g.end = std::max(g.end, n.end);
        if (std::find(g.pitches.begin(), g.pitches.end(), n.pitch) == g.pitches.end()) {
            g.pitches.push_back(n.pitch);
        }
    }
    std::vector<Group> groups;
    groups.reserve(byOnset.size());
    for (auto& [onset, g] : byOnset) {
        std::sort(g.pitches.rbegin(), g.pitches.rend());  // melody note first
        groups.push_back(std::move(g));
    }
    return groups;
}

// A contiguous line of events from 0 to the last group's end: a note lasts
// to the next onset (legato) unless a silence of at least a cell follows.
std::vector<Event> lineOf(const std::vector<Group>& groups) {
    std::vector<Event> line;
    int64_t cursor = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (g.onset > cursor) {
            line.push_back({cursor, g.onset - cursor, {}});
        }
        int64_t end = g.end;
        if (i + 1 < groups.size()) {
            const int64_t next = groups[i + 1].onset;
            end = (next - end >= kUnitsPerCell) ? end : next;
        }
        Event e{g.onset, end - g.onset, {}};
        for (int p : g.pitches) {
            std::string name = keyOf(p);
            if (std::find(e.names.begin(), e.names.end(), name) == e.names.end()) {
                e.names.push_back(std::move(name));
            }
        }
        line.push_back(std::move(e));
        cursor = end;
    }
    return line;
}

// Cuts a line at the period starts: a note held across a boundary keeps the
// part in its own period and the rest becomes silence, so every period's two
// lines start together and no tile outgrows the board.
std::vector<std::vector<Event>> byPeriod(const std::vector<Event>& line,
                                         const std::vector<int64_t>& starts, int64_t end) {
    std::vector<std::vector<Event>> out(starts.size());
    size_t k = 0;
    for (const Event& e : line) {
        int64_t pos = e.onset;
        const int64_t stop = std::min(e.onset + e.units, end);
        bool first = true;
        while (pos < stop) {
            while (k + 1 < starts.size() && starts[k + 1] <= pos) {
                ++k;
            }
            const int64_t periodEnd = k + 1 < starts.size() ? starts[k + 1] : end;
            const int64_t take = std::min(stop, periodEnd) - pos;
            Event piece{pos, take, {}};
            if (first) {
                piece.names = e.names;
            }
            out[k].push_back(std::move(piece));
            first = false;
            pos += take;
        }
    }
    return out;
}

int64_t unitsOf(const std::vector<Event>& events) {
    int64_t units = 0;
    for (const Event& e : events) {
        units += e.units;
    }
    return units;
}

std::string joined(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        out += (out.empty() ? "" : ",") + tokenOf(e);
    }
    return out;
}

int bpmOf(int microsPerQuarter) {
    return std::max(1, int(std::lround(60000000.0 / std::max(1, microsPerQuarter))));
}

// A voice: one channel of one track.
using VoiceKey = std::pair<int, int>;  // track, channel

// The melody voices: those of the chosen track, or the voice with the most
// treble notes (then the most notes, then the first).
std::vector<VoiceKey> melodyVoices(const std::map<VoiceKey, std::vector<MidiNote>>& voices,
                                   int melodyTrack) {
    std::vector<VoiceKey> chosen;
    if (melodyTrack >= 0) {
        for (const auto& [key, notes] : voices) {
            if (key.first == melodyTrack) {
                chosen.push_back(key);
            }
        }
        return chosen;
    }
    std::pair<size_t, size_t> best{0, 0};
    for (const auto& [key, notes] : voices) {
        size_t treble = size_t(std::count_if(
            notes.begin(), notes.end(), [](const MidiNote& n) { return n.pitch >= kTrebleFrom; }));
        std::pair<size_t, size_t> score{treble, notes.size()};
        if (chosen.empty() || score > best) {
            chosen.assign(1, key);
            best = score;
        }
    }
    return chosen;
}

// Score of a clean play of one main token: 1 for a short tile, 1 + its
// cells for a long one (as the game counts a held tile).
int scoreOf(const Event& e) {
    if (e.names.empty()) {
        return 0;
    }
    const double cells = double(e.units) / kUnitsPerCell;
    return cells < 2 ? 1 : 1 + int(std::ceil(cells));
}

}  // namespace

bool convertMidi(const MidiSong& song, const ConvertOptions& options, SongSource& source,
                 std::string& error, ConvertProblem* problem) {
    auto fail = [&](ConvertProblem kind, std::string text) {
        error = std::move(text);
        if (problem) {
            *problem = kind;
        }
        return false;
    };
    if (problem) {
        *problem = ConvertProblem::None;
    }
    source = SongSource{};
    const int64_t grid = std::clamp(options.gridUnits, 1, kUnitsPerQuarter * 4);
    const int tpq = std::max(1, song.ticksPerQuarter);
    auto quantise = [&](int64_t ticks) {
        const double units = double(std::max<int64_t>(0, ticks)) * kUnitsPerQuarter / tpq;
        return int64_t(std::llround(units / double(grid))) * grid;
    };

    std::map<VoiceKey, std::vector<MidiNote>> voices;
    bool drums = false;
    for (size_t t = 0; t < song.tracks.size(); ++t) {
        for (const MidiNote& n : song.tracks[t].notes) {
            if (n.channel == kDrumChannel) {
                drums = true;
                continue;
            }
            voices[{int(t), n.channel}].push_back(n);
        }
    }
    if (voices.empty()) {
        return fail(ConvertProblem::NoNotes,
                    drums ? "the file has no notes apart from drums" : "the file has no notes");
    }
    const std::vector<VoiceKey> melody = melodyVoices(voices, options.melodyTrack);
    if (melody.empty()) {
        return fail(ConvertProblem::NoNotes, "the melody track has no notes");
    }

    int64_t bar = int64_t(song.beatsPerBar) * kUnitsPerQuarter * 4 / std::max(1, song.beatUnit);
    if (bar < grid || bar > kMaxPeriodUnits / 2) {
        bar = int64_t{kUnitsPerQuarter} * 4;
    }
    const int64_t period = std::clamp<int64_t>(bar * std::max(1, options.barsPerPeriod), bar,
                                               std::max<int64_t>(bar, kMaxPeriodUnits / bar * bar));

    // A melody with no other voice beside it is a whole part on one channel
    // (a piano piece with both hands): its notes below middle C are the
    // accompaniment, so the left hand is heard, not tapped.
    bool splitHands = false;
    if (melody.size() == voices.size()) {
        bool treble = false, low = false;
        for (const auto& [key, notes] : voices) {
            for (const MidiNote& n : notes) {
                (n.pitch >= kTrebleFrom ? treble : low) = true;
            }
        }
        splitHands = treble && low;
    }

    // Notes on the grid; the song starts at the bar of its first note.
    std::vector<UnitNote> mainNotes, otherNotes;
    int64_t first = -1;
    for (const auto& [key, notes] : voices) {
        const bool isMelody = std::find(melody.begin(), melody.end(), key) != melody.end();
        for (const MidiNote& n : notes) {
            const int64_t onset = quantise(n.start);
            const int64_t end = std::max(onset + grid, quantise(n.start + n.length));
            const bool tapped = isMelody && !(splitHands && n.pitch < kTrebleFrom);
            (tapped ? mainNotes : otherNotes).push_back({onset, end, n.pitch});
            if (first < 0 || onset < first) {
                first = onset;
            }
        }
    }
    const int64_t shift = first / bar * bar;
    int64_t songEnd = 0;
    for (auto* notes : {&mainNotes, &otherNotes}) {
        for (UnitNote& n : *notes) {
            n.onset -= shift;
            n.end -= shift;
            songEnd = std::max(songEnd, n.end);
        }
    }
    const int64_t bars = (songEnd + bar - 1) / bar;
    if (bars > kMaxSongBars) {
        return fail(ConvertProblem::Unplayable,
                    "it is longer than " + std::to_string(kMaxSongBars) + " bars");
    }

    // Chapters: a tempo change takes effect at its nearest bar (the last one
    // at a bar wins); a tempo equal to the one before starts nothing.
    std::vector<std::pair<int64_t, int>> chapters{{0, 120}};  // first bar, bpm
    for (const TempoChange& change : song.tempos) {
        const int64_t at = std::max<int64_t>(0, quantise(change.tick) - shift);
        const int64_t barIndex = std::min<int64_t>((at + bar / 2) / bar, bars);
        const int bpm = bpmOf(change.microsPerQuarter);
        if (barIndex >= bars && bars > 0) {
            continue;
        }
        if (barIndex == chapters.back().first) {
            chapters.back().second = bpm;
            if (chapters.size() > 1 && chapters[chapters.size() - 2].second == bpm) {
                chapters.pop_back();
            }
        } else if (bpm != chapters.back().second) {
            chapters.emplace_back(barIndex, bpm);
        }
    }
    for (const auto& [startBar, bpm] : chapters) {
        if (bpm > kMaxSongBpm) {
            return fail(ConvertProblem::Unplayable,
                        "its tempo of " + std::to_string(bpm) +
                            " beats per minute is faster than the game plays (at most " +
                            std::to_string(kMaxSongBpm) + ")");
        }
    }
    auto bpmAt = [&](int64_t units) {
        int bpm = chapters.front().second;
        for (const auto& [startBar, b] : chapters) {
            if (startBar * bar <= units) {
                bpm = b;
            }
        }
        return bpm;
    };

    // Thinning: a melody note that follows the last kept one too closely for
    // a tap at its chapter's tempo moves to the second line.
    std::vector<Group> mainGroups;
    for (Group& g : groupsOf(mainNotes)) {
        const double unitsPerSecond = bpmAt(g.onset) * double(kUnitsPerQuarter) / 60.0;
        const auto closest = int64_t(std::ceil(options.minTapSeconds * unitsPerSecond - 1e-9));
        if (!mainGroups.empty() && g.onset - mainGroups.back().onset < closest) {
            for (int p : g.pitches) {
                otherNotes.push_back({g.onset, g.end, p});
            }
            continue;
        }
        mainGroups.push_back(std::move(g));
    }
    const std::vector<Event> mainLine = lineOf(mainGroups);
    const std::vector<Event> secondLine = lineOf(groupsOf(otherNotes));

    // Period starts: each chapter is cut into periods from its first bar.
    const int64_t end = bars * bar;
    std::vector<int64_t> starts;
    std::vector<size_t> chapterOfPeriod;
    for (size_t c = 0; c < chapters.size(); ++c) {
        const int64_t from = chapters[c].first * bar;
        const int64_t to = c + 1 < chapters.size() ? chapters[c + 1].first * bar : end;
        for (int64_t p = from; p < to; p += period) {
            starts.push_back(p);
            chapterOfPeriod.push_back(c);
        }
    }
    if (starts.empty()) {
        return fail(ConvertProblem::NoNotes, "the file has no notes");
    }
    auto mainPeriods = byPeriod(mainLine, starts, end);
    auto secondPeriods = byPeriod(secondLine, starts, end);

    // Trailing periods with nothing to play are left out.
    size_t count = starts.size();
    auto sounds = [](const std::vector<Event>& events) {
        return std::any_of(events.begin(), events.end(),
                           [](const Event& e) { return !e.names.empty(); });
    };
    while (count > 1 && !sounds(mainPeriods[count - 1]) && !sounds(secondPeriods[count - 1])) {
        --count;
    }

    for (size_t i = 0; i < count; ++i) {
        const int64_t periodEnd = i + 1 < starts.size() ? starts[i + 1] : end;
        // The main line covers the second line: second notes after the last
        // main tile of a period would never sound.
        const int64_t mainUnits = unitsOf(mainPeriods[i]);
        const int64_t secondUnits = unitsOf(secondPeriods[i]);
        const int64_t covered = starts[i] + std::max(mainUnits, secondUnits);
        if (mainPeriods[i].empty() || secondUnits > mainUnits) {
            const int64_t from = starts[i] + mainUnits;
            const int64_t to = mainPeriods[i].empty() ? periodEnd : std::min(covered, periodEnd);
            if (to > from) {
                mainPeriods[i].push_back({from, to - from, {}});
            }
        }
        if (mainPeriods[i].size() > kMaxTokensPerLine ||
            secondPeriods[i].size() > kMaxTokensPerLine) {
            return fail(ConvertProblem::Unplayable,
                        "a passage holds more notes than the game keeps");
        }
        const size_t c = chapterOfPeriod[i];
        if (source.chapters.size() <= c) {
            source.chapters.resize(c + 1);
            source.chapters[c].bpm = chapters[c].second;
            source.chapters[c].baseBeats = kUnitsPerQuarter;
        }
        source.chapters[c].periods.push_back({joined(mainPeriods[i]), joined(secondPeriods[i])});
        for (const Event& e : mainPeriods[i]) {
            source.cleanScore += scoreOf(e);
        }
    }
    // A chapter that lost every period (a tempo change in the trailing
    // silence) is dropped.
    source.chapters.erase(
        std::remove_if(source.chapters.begin(), source.chapters.end(),
                       [](const SongSource::Chapter& ch) { return ch.periods.empty(); }),
        source.chapters.end());
    const int total = source.cleanScore;
    source.crowns = {std::max(1, total / 3), std::max(2, total * 2 / 3), std::max(3, total)};
    return true;
}

std::string writeSongJson(const SongSource& source) {
    std::string json = "{\n \"chapters\": [\n";
    for (size_t c = 0; c < source.chapters.size(); ++c) {
        const SongSource::Chapter& chapter = source.chapters[c];
        json += "  {\n   \"bpm\": " + std::to_string(chapter.bpm) +
                ",\n   \"baseBeats\": " + std::to_string(chapter.baseBeats) +
                ",\n   \"periods\": [\n";
        for (size_t i = 0; i < chapter.periods.size(); ++i) {
            json += "    {\n     \"main\": \"" + chapter.periods[i].main +
                    "\",\n     \"second\": \"" + chapter.periods[i].second + "\"\n    }" +
                    (i + 1 < chapter.periods.size() ? ",\n" : "\n");
        }
        json += std::string("   ]\n  }") + (c + 1 < source.chapters.size() ? ",\n" : "\n");
    }
    json += " ]\n}\n";
    return json;
}

}  // namespace midi
