// Test support: standard MIDI files written byte by byte, so the tests of the
// MIDI reader, the own songs and the whole game make exactly the file they
// need (format 0 or 1, tempo changes, chords, drums, damage).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace miditest {

inline std::string be(uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += char(value >> (8 * i) & 0xFF);
    }
    return out;
}

// Delta time as a MIDI variable-length number.
inline std::string varLen(uint32_t ticks) {
    std::string out(1, char(ticks & 0x7F));
    while (ticks >>= 7) {
        out.insert(out.begin(), char(0x80 | (ticks & 0x7F)));
    }
    return out;
}

// One track's events at absolute ticks; bytes() sorts them and writes deltas.
class Track {
public:
    Track& note(uint32_t tick, uint32_t length, int pitch, int channel = 0) {
        add(tick, {char(0x90 | channel), char(pitch), char(100)});
        add(tick + length, {char(0x80 | channel), char(pitch), char(0)});
        return *this;
    }
    Track& chord(uint32_t tick, uint32_t length, const std::vector<int>& pitches, int channel = 0) {
        for (int p : pitches) {
            note(tick, length, p, channel);
        }
        return *this;
    }
    Track& tempo(uint32_t tick, int bpm) {
        add(tick, "\xFF\x51\x03" + be(uint32_t(60000000 / bpm), 3));
        return *this;
    }
    Track& timeSignature(uint32_t tick, int beats, int unitPower) {
        add(tick, std::string("\xFF\x58\x04", 3) + char(beats) + char(unitPower) + "\x18\x08");
        return *this;
    }
    std::string bytes() const {
        std::vector<std::pair<uint32_t, std::string>> sorted = m_events;
        // Note-offs (0x80) before note-ons at one tick, so repeated notes stay apart.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) {
                return a.first < b.first;
            }
            return (uint8_t(a.second[0]) & 0xF0) == 0x80 && (uint8_t(b.second[0]) & 0xF0) != 0x80;
        });
        std::string body;
        uint32_t at = 0;
        for (const auto& [tick, data] : sorted) {
            body += varLen(tick - at) + data;
            at = tick;
        }
        body += std::string("\x00\xFF\x2F\x00", 4);
        return "MTrk" + be(uint32_t(body.size()), 4) + body;
    }

private:
    void add(uint32_t tick, std::string data) { m_events.emplace_back(tick, std::move(data)); }
    std::vector<std::pair<uint32_t, std::string>> m_events;
};

// A whole file: the header and the tracks.
inline std::string file(int format, const std::vector<Track>& tracks, int ticksPerQuarter = 480) {
    std::string out = "MThd" + be(6, 4) + be(uint32_t(format), 2) + be(uint32_t(tracks.size()), 2) +
                      be(uint32_t(ticksPerQuarter), 2);
    for (const Track& t : tracks) {
        out += t.bytes();
    }
    return out;
}

// A short tune: a treble melody of quarters (with a C major chord on the
// third beat of bar 2) over a bass of half notes; tempo 120, four bars.
inline std::string tuneFormat1(int bpm = 120) {
    Track conductor;
    conductor.tempo(0, bpm).timeSignature(0, 4, 2);
    Track melody, bass;
    const int tune[] = {72, 74, 76, 77, 79, 77, 0, 74, 72, 74, 76, 72, 74, 76, 79, 72};
    for (int i = 0; i < 16; ++i) {
        if (tune[i] == 0) {
            melody.chord(uint32_t(i) * 480, 480, {72, 76, 79});
        } else {
            melody.note(uint32_t(i) * 480, 480, tune[i]);
        }
    }
    for (int i = 0; i < 8; ++i) {
        bass.note(uint32_t(i) * 960, 960, i % 2 ? 43 : 48, 1);
    }
    return file(1, {conductor, melody, bass});
}

}  // namespace miditest
