// Standard MIDI file reader (see MidiFile.h).
#include "tools/midi2song/MidiFile.h"

#include <algorithm>
#include <map>

namespace midi2song {

namespace {

// A bounds-checked cursor over the file bytes.
struct Reader {
    const std::string& bytes;
    size_t pos = 0;
    size_t end = 0;
    bool failed = false;

    // Past the end it sets failed and returns 0, so callers can read several fields and check
    // once. The unsigned cast keeps bytes from 0x80 upwards positive.
    uint32_t byte() {
        if (pos >= end) {
            failed = true;
            return 0;
        }
        return (unsigned char)bytes[pos++];
    }
    // Most significant byte first: 0x01 0xE0 gives 1 * 256 + 224 = 480.
    uint32_t be(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value = value << 8 | byte();
        return value;
    }
    // Each byte adds seven bits, and a set high bit means another follows: 0x83 0x60 gives 3 * 128
    // + 96 = 480. A fourth byte that still asks for more is a failure.
    uint32_t varLen() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b = byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return value;
        }
        failed = true;
        return value;
    }
    void skip(uint32_t count) {
        // Comparing with the bytes left avoids an overflow in pos + count; it relies on pos never
        // exceeding end.
        if (count > end - pos) {
            failed = true;
            pos = end;
        } else {
            pos += count;
        }
    }
};

bool readTrack(Reader& r, MidiSong& song, MidiTrack& track, std::string& error) {
    int64_t tick = 0;
    uint32_t status = 0;
    std::map<int, std::vector<int64_t>> open;  // pitch -> start ticks of sounding notes
    // A non-default tempo set by an earlier track counts as seen, so it is not replaced here.
    bool tempoSeen = song.microsPerQuarter != 500000;
    while (r.pos < r.end && !r.failed) {
        tick += r.varLen();
        uint32_t first = r.byte();
        if (first == 0xFF) {
            uint32_t type = r.byte();
            uint32_t length = r.varLen();
            size_t start = r.pos;
            if (type == 0x51 && length == 3 && !tempoSeen) {
                song.microsPerQuarter = int(r.be(3));
                tempoSeen = true;
            } else if (type == 0x58 && length >= 2) {
                // The second byte is a power of two: 6/8 is stored as 6 and 3, giving a beatUnit
                // of 1 << 3 = 8. The cap of 6 holds the shift to 64.
                song.beatsPerBar = int(r.byte());
                song.beatUnit = 1 << std::min<uint32_t>(r.byte(), 6);
            }
            // Goes back to the start of the payload so that the skip covers exactly length bytes,
            // however many were read above.
            r.pos = start;
            r.skip(length);
            if (type == 0x2F) break;
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            r.skip(r.varLen());
            continue;
        }
        uint32_t data1;
        // A set high bit marks a new status byte. Anything lower is already the first data byte of
        // an event that reuses the previous status.
        if (first & 0x80) {
            status = first;
            data1 = r.byte();
        } else {
            if (!status) {
                error = "data byte without a running status";
                return false;
            }
            data1 = first;
        }
        uint32_t kind = status & 0xF0;
        // Program change and channel pressure carry one data byte; reading a second would swallow
        // the next delta time.
        uint32_t data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.byte();
        bool noteOn = kind == 0x90 && data2 > 0;
        // A note-on with velocity 0 counts as a release.
        bool noteOff = kind == 0x80 || (kind == 0x90 && data2 == 0);
        if (noteOn) {
            open[int(data1)].push_back(tick);
        } else if (noteOff) {
            auto it = open.find(int(data1));
            if (it != open.end() && !it->second.empty()) {
                // The oldest sounding start is released first when a pitch was struck more than
                // once. A release on the same tick still gives length 1.
                int64_t start = it->second.front();
                it->second.erase(it->second.begin());
                track.notes.push_back({start, std::max<int64_t>(1, tick - start), int(data1)});
            }
        }
    }
    if (r.failed) {
        error = "track data ends inside an event";
        return false;
    }
    for (auto& [pitch, starts] : open) {  // notes never released end with the track
        for (int64_t start : starts) {
            track.notes.push_back({start, std::max<int64_t>(1, tick - start), pitch});
        }
    }
    // Notes that start together are ordered from the highest pitch down.
    std::sort(track.notes.begin(), track.notes.end(), [](const MidiNote& a, const MidiNote& b) {
        return a.start != b.start ? a.start < b.start : a.pitch > b.pitch;
    });
    return true;
}

}  // namespace

bool readMidi(const std::string& bytes, MidiSong& song, std::string& error) {
    Reader r{bytes, 0, bytes.size()};
    // 14 bytes are the 8-byte chunk header plus the three 2-byte fields read below.
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0) {
        error = "not a standard MIDI file (no MThd header)";
        return false;
    }
    r.pos = 4;
    uint32_t headerLength = r.be(4);
    uint32_t format = r.be(2);
    uint32_t trackCount = r.be(2);
    uint32_t division = r.be(2);
    if (format > 1) {
        error = "MIDI format " + std::to_string(format) + " is not supported (only 0 and 1)";
        return false;
    }
    // A set high bit marks SMPTE timing. Zero is refused too, because lineOf later divides by this
    // value.
    if (division & 0x8000 || division == 0) {
        error = "SMPTE time division is not supported";
        return false;
    }
    song.ticksPerQuarter = int(division);
    // Skips by the declared length from byte 8, so a header with extra fields is stepped over.
    r.pos = 8;
    r.skip(headerLength);
    for (uint32_t i = 0; i < trackCount && !r.failed; ++i) {
        if (r.end - r.pos < 8 || bytes.compare(r.pos, 4, "MTrk") != 0) {
            error = "track " + std::to_string(i + 1) + " has no MTrk header";
            return false;
        }
        r.pos += 4;
        uint32_t length = r.be(4);
        if (length > r.end - r.pos) {
            error = "track " + std::to_string(i + 1) + " is cut short";
            return false;
        }
        // This reader ends with the track, so a broken event cannot run into the next one. r moves
        // on by the declared length, wherever readTrack stopped.
        Reader tr{bytes, r.pos, r.pos + length};
        MidiTrack track;
        if (!readTrack(tr, song, track, error)) {
            error = "track " + std::to_string(i + 1) + ": " + error;
            return false;
        }
        song.tracks.push_back(std::move(track));
        r.pos += length;
    }
    return true;
}

}  // namespace midi2song
