// MIDI to song source conversion (see SongWriter.h).
#include "tools/midi2song/SongWriter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "songs/SongNotation.h"

namespace midi2song {

namespace {

// Converts a parsed MIDI song into JSON text with a main and a second line for each period.
// writeSongSource picks the melody track and merges the others, then lineOf snaps notes to the
// grid and joins them into gapless events. byPeriod deals those events out to periods, and joined
// spells them as tokens. Lengths are counted in sixteenths of a quarter from lineOf through to the
// letters.
constexpr int kUnitsPerQuarter = 16;  // base beats of the written chapter
constexpr int kUnitsPerCell = 8;      // silences shorter than a cell are absorbed

// One token of a line: onset and length in note units, names empty for a rest.
struct Event {
    int64_t onset = 0;
    int64_t units = 0;
    std::vector<std::string> names;
};

// Takes the largest values first and repeats the letter for 256 as needed: 24 becomes "KL" and 576
// becomes "GGI". The loop reaches 0 because the last letter is worth 1.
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

// No names give a rest, one name stands bare, and several are wrapped as "(a&b)" with one shared
// duration.
std::string tokenOf(const Event& e) {
    std::string duration = "[" + lettersOf(e.units) + "]";
    if (e.names.empty()) return "O" + duration;
    if (e.names.size() == 1) return e.names[0] + duration;
    std::string chord = "(";
    for (size_t i = 0; i < e.names.size(); ++i) chord += (i ? "&" : "") + e.names[i];
    return chord + ")" + duration;
}

// Shifts by whole octaves into 21 to 108, so the note keeps its name: 110 becomes 98 and 20
// becomes 32.
std::string keyOf(int pitch) {
    while (pitch < 21) pitch += 12;
    while (pitch > 108) pitch -= 12;
    return songs::keyOfMidiNote(pitch);
}

// Builds a contiguous line of events from 0 to its last note's end.
std::vector<Event> lineOf(const std::vector<MidiNote>& notes, int tpq, int grid) {
    auto quantise = [&](int64_t ticks) {
        // At 480 ticks per quarter and a grid of 4, 130 ticks are 4.33 units and land on 4.
        double units = double(ticks) * kUnitsPerQuarter / tpq;
        return int64_t(std::llround(units / grid)) * grid;
    };
    // The map keeps onsets in time order, so the input notes need not be sorted.
    std::map<int64_t, std::pair<std::vector<int>, int64_t>> groups;  // onset -> pitches, end
    for (const MidiNote& n : notes) {
        int64_t onset = quantise(n.start);
        // Gives a note at least one grid step, so a very short one does not round away to nothing.
        int64_t end = std::max(onset + grid, quantise(n.start + n.length));
        auto& group = groups[onset];
        if (std::find(group.first.begin(), group.first.end(), n.pitch) == group.first.end()) {
            group.first.push_back(n.pitch);
        }
        // A chord has one duration, that of its longest note.
        group.second = std::max(group.second, end);
    }
    std::vector<Event> line;
    int64_t cursor = 0;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        int64_t onset = it->first;
        if (onset > cursor) line.push_back({cursor, onset - cursor, {}});
        auto next = std::next(it);
        int64_t end = it->second.second;
        // A group ending at 12 stretches to a next onset at 16, but with the next onset at 20 it
        // keeps its end and a rest of 8 follows. A group that overlaps the next onset is cut
        // there, since a line holds one event at a time.
        if (next != groups.end()) {
            // Legato to the next onset unless a silence of at least a cell lies between.
            end = (next->first - end >= kUnitsPerCell) ? end : next->first;
        }
        std::vector<int> pitches = it->second.first;
        std::sort(pitches.rbegin(), pitches.rend());  // melody note first
        Event e{onset, end - onset, {}};
        for (int p : pitches) e.names.push_back(keyOf(p));
        line.push_back(e);
        cursor = end;
    }
    return line;
}

// Splits rests at period boundaries so both lines of a period start together.
std::vector<std::vector<Event>> byPeriod(const std::vector<Event>& line, int64_t period,
                                         size_t count) {
    std::vector<std::vector<Event>> out(count);
    for (Event e : line) {
        // With a period of 64, a rest of 40 units at 48 becomes 16 units in period 0 and 24 in
        // period 1. Notes are not cut; they go whole to the period of their onset.
        while (e.names.empty() && e.units > 0) {
            int64_t boundary = (e.onset / period + 1) * period;
            int64_t take = std::min(e.units, boundary - e.onset);
            size_t index = std::min<size_t>(size_t(e.onset / period), count - 1);
            out[index].push_back({e.onset, take, {}});
            e.onset += take;
            e.units -= take;
        }
        if (!e.names.empty())
            out[std::min<size_t>(size_t(e.onset / period), count - 1)].push_back(e);
    }
    return out;
}

std::string joined(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) out += (out.empty() ? "" : ",") + tokenOf(e);
    return out;
}

}  // namespace

bool writeSongSource(const MidiSong& song, const WriteOptions& options, std::string& json,
                     std::string& error) {
    int melody = options.melodyTrack;
    // A negative melodyTrack selects the first track that has notes, and stays negative when there
    // is none.
    if (melody < 0) {
        for (size_t i = 0; i < song.tracks.size() && melody < 0; ++i) {
            if (!song.tracks[i].notes.empty()) melody = int(i);
        }
    }
    // Past this check the melody has a note, so main is not empty and main.back() below is valid.
    if (melody < 0 || melody >= int(song.tracks.size()) || song.tracks[melody].notes.empty()) {
        error = melody < 0 ? "the file has no notes" : "the melody track has no notes";
        return false;
    }
    // quantise divides by the grid, so it must be at least 1.
    int grid = std::max(1, options.gridUnits);
    std::vector<MidiNote> others;
    for (size_t i = 0; i < song.tracks.size(); ++i) {
        if (int(i) == melody) continue;
        others.insert(others.end(), song.tracks[i].notes.begin(), song.tracks[i].notes.end());
    }
    std::vector<Event> main = lineOf(song.tracks[melody].notes, song.ticksPerQuarter, grid);
    std::vector<Event> second = lineOf(others, song.ticksPerQuarter, grid);
    // A quarter is 16 units, so a whole note is 64: a 6/8 bar gives 6 * 64 / 8 = 48.
    int64_t bar = int64_t(song.beatsPerBar) * kUnitsPerQuarter * 4 / std::max(1, song.beatUnit);
    int64_t period = std::max<int64_t>(1, bar * std::max(1, options.barsPerPeriod));
    int64_t end = std::max(main.back().onset + main.back().units,
                           second.empty() ? 0 : second.back().onset + second.back().units);
    // Rounds up: an end of 130 with a period of 64 needs 3 periods. The end is above 0, so count
    // is at least 1, which byPeriod needs for count - 1.
    size_t count = size_t((end + period - 1) / period);
    auto mainPeriods = byPeriod(main, period, count);
    auto secondPeriods = byPeriod(second, period, count);
    // A period whose main line is empty (a long note held across it) joins the one before.
    std::vector<std::pair<std::string, std::string>> periods;
    for (size_t i = 0; i < count; ++i) {
        // Period 0 has main events, because lineOf starts its line at 0 with a note or a rest;
        // there is thus an earlier period to join.
        if (mainPeriods[i].empty() && !periods.empty()) {
            std::string more = joined(secondPeriods[i]);
            if (!more.empty()) {
                periods.back().second += (periods.back().second.empty() ? "" : ",") + more;
            }
            continue;
        }
        periods.emplace_back(joined(mainPeriods[i]), joined(secondPeriods[i]));
    }
    // A minute has 60000000 microseconds, so 500000 per quarter gives 120.
    int bpm = std::max(1, int(std::lround(60000000.0 / std::max(1, song.microsPerQuarter))));
    json = "{\n \"chapters\": [\n  {\n   \"bpm\": " + std::to_string(bpm) +
           ",\n   \"baseBeats\": 16,\n   \"periods\": [\n";
    for (size_t i = 0; i < periods.size(); ++i) {
        json += "    {\n     \"main\": \"" + periods[i].first + "\",\n     \"second\": \"" +
                periods[i].second + "\"\n    }" + (i + 1 < periods.size() ? ",\n" : "\n");
    }
    json += "   ]\n  }\n ]\n}\n";
    return true;
}

}  // namespace midi2song
