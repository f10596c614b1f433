// Standard MIDI file reader (see MidiFile.h).
#include "songs/midi/MidiFile.h"

#include <algorithm>
#include <map>

namespace midi {

namespace {

// A bounds-checked cursor over the file bytes.
struct Reader {
    // Held by reference, so the string must outlive the reader. The methods keep pos at or below
    // end, which the unsigned subtraction in skip relies on.
    const std::string& bytes;
    size_t pos = 0;
    size_t end = 0;
    // Sticky: nothing clears it, and reads past the end give 0, so a caller may read several
    // values and test it once afterwards.
    bool failed = false;

    uint32_t byte() {
        if (pos >= end) {
            failed = true;
            return 0;
        }
        return (unsigned char)bytes[pos++];
    }
    // Most significant byte first: 01 E0 gives 1 * 256 + 224 = 480.
    uint32_t be(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }
    // Seven bits per byte, the high bit meaning that another follows: 83 60 gives 3 * 128 + 96 =
    // 480. A fourth byte that still has the high bit set is a failure.
    uint32_t varLen() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b = byte();
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) {
                return value;
            }
        }
        failed = true;
        return value;
    }
    void skip(uint32_t count) {
        // Compared with the bytes left rather than as pos + count, so a huge count cannot wrap
        // around.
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
    // 0 means no status byte seen yet; a real one has its high bit set.
    uint32_t status = 0;
    // (channel, pitch) -> start ticks of sounding notes
    std::map<std::pair<int, int>, std::vector<int64_t>> open;
    while (r.pos < r.end && !r.failed) {
        tick += r.varLen();
        uint32_t first = r.byte();
        if (first == 0xFF) {
            uint32_t type = r.byte();
            uint32_t length = r.varLen();
            size_t start = r.pos;
            if (type == 0x51 && length == 3) {
                int micros = int(r.be(3));
                if (micros > 0) {
                    song.tempos.push_back({tick, micros});
                }
            } else if (type == 0x58 && length >= 2 && song.beatsPerBar == 4 && song.beatUnit == 4) {
                song.beatsPerBar = std::max(1, int(r.byte()));
                // The file stores the unit as a power of two (3 gives 8); the cap of 6 keeps the
                // shift in range and the unit at most 64.
                song.beatUnit = 1 << std::min<uint32_t>(r.byte(), 6);
            }
            // Back to the payload's start, so the skip lands just behind the event however many
            // payload bytes were read above.
            r.pos = start;
            r.skip(length);
            if (type == 0x2F) {
                break;
            }
            continue;
        }
        if (first == 0xF0 || first == 0xF7) {
            r.skip(r.varLen());
            continue;
        }
        uint32_t data1;
        // Without the high bit this byte is already the first data byte and the last status
        // applies again: after 90 3C 40, the bytes 3C 00 (behind their delta time) release pitch
        // 60.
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
        int channel = int(status & 0x0F);
        // These two kinds carry a single data byte; reading a second would swallow the next
        // event's delta time.
        uint32_t data2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.byte();
        bool noteOn = kind == 0x90 && data2 > 0;
        bool noteOff = kind == 0x80 || (kind == 0x90 && data2 == 0);
        const std::pair<int, int> key{channel, int(data1 & 0x7F)};
        if (noteOn) {
            open[key].push_back(tick);
        } else if (noteOff) {
            auto it = open.find(key);
            if (it != open.end() && !it->second.empty()) {
                // The oldest start is released first: with starts 0 and 240 on one key, a release
                // at 480 ends the note from 0 with length 480.
                int64_t start = it->second.front();
                it->second.erase(it->second.begin());
                track.notes.push_back(
                    {start, std::max<int64_t>(1, tick - start), key.second, channel});
            }
        }
    }
    // Checked before the open notes are closed, since events decoded from the zeros of a failed
    // read mean nothing.
    if (r.failed) {
        error = "track data ends inside an event";
        return false;
    }
    // tick is now the time of the last event read, including the delta before an end-of-track
    // event.
    for (auto& [key, starts] : open) {  // notes never released end with the track
        for (int64_t start : starts) {
            track.notes.push_back(
                {start, std::max<int64_t>(1, tick - start), key.second, key.first});
        }
    }
    std::sort(track.notes.begin(), track.notes.end(), [](const MidiNote& a, const MidiNote& b) {
        return a.start != b.start ? a.start < b.start : a.pitch > b.pitch;
    });
    return true;
}

}  // namespace

bool looksLikeMidi(const std::string& bytes) {
    return bytes.size() >= 4 && bytes.compare(0, 4, "MThd") == 0;
}

// Tempos and tracks are appended to song, so pass a fresh one; after a failure it may be partly
// filled.
bool readMidi(const std::string& bytes, MidiSong& song, std::string& error, ReadProblem* problem) {
    auto fail = [&](ReadProblem kind, std::string text) {
        error = std::move(text);
        if (problem) {
            *problem = kind;
        }
        return false;
    };
    if (problem) {
        *problem = ReadProblem::None;
    }
    if (!looksLikeMidi(bytes)) {
        return fail(ReadProblem::NotMidi, "not a MIDI file (no MThd header)");
    }
    // 4 bytes of tag, 4 of length and 6 of fields: the fixed reads below cannot run out.
    if (bytes.size() < 14) {
        return fail(ReadProblem::Damaged, "the MIDI header is cut short");
    }
    Reader r{bytes, 0, bytes.size()};
    r.pos = 4;
    uint32_t headerLength = r.be(4);
    uint32_t format = r.be(2);
    uint32_t trackCount = r.be(2);
    uint32_t division = r.be(2);
    if (headerLength < 6) {
        return fail(ReadProblem::Damaged, "the MIDI header is cut short");
    }
    if (format > 2) {
        return fail(ReadProblem::Damaged, "the MIDI header names format " + std::to_string(format) +
                                              ", which does not exist");
    }
    if (format == 2) {
        return fail(ReadProblem::Unsupported, "MIDI format 2 is not supported (only 0 and 1)");
    }
    if (division & 0x8000) {
        return fail(ReadProblem::Unsupported, "SMPTE time division is not supported");
    }
    if (division == 0) {
        return fail(ReadProblem::Damaged, "the MIDI header gives 0 ticks per beat");
    }
    song.format = int(format);
    song.ticksPerQuarter = int(division);
    r.pos = 8;
    // Steps over extra header bytes when the length exceeds 6. A length past the end sets failed,
    // which skips the track loop and is reported after it.
    r.skip(headerLength);
    for (uint32_t i = 0; i < trackCount && !r.failed; ++i) {
        // The size test comes first so that compare never starts beyond the string.
        if (r.end - r.pos < 8 || bytes.compare(r.pos, 4, "MTrk") != 0) {
            return fail(ReadProblem::Damaged,
                        "track " + std::to_string(i + 1) + " has no MTrk header");
        }
        r.pos += 4;
        uint32_t length = r.be(4);
        if (length > r.end - r.pos) {
            return fail(ReadProblem::Damaged, "track " + std::to_string(i + 1) + " is cut short");
        }
        // The track gets its own end, so a malformed event cannot read into the next chunk; r
        // itself advances by the declared length, even if the track stopped early.
        Reader tr{bytes, r.pos, r.pos + length};
        MidiTrack track;
        std::string trackError;
        if (!readTrack(tr, song, track, trackError)) {
            return fail(ReadProblem::Damaged, "track " + std::to_string(i + 1) + ": " + trackError);
        }
        // Tracks without notes are kept too, so indexes match the file's track order, which the
        // converter's melodyTrack counts by.
        song.tracks.push_back(std::move(track));
        r.pos += length;
    }
    if (r.failed) {
        return fail(ReadProblem::Damaged, "the MIDI header is cut short");
    }
    // Stable, so tempos at the same tick keep their file order; the converter lets the last one at
    // a bar win.
    std::stable_sort(song.tempos.begin(), song.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return true;
}

}  // namespace midi
