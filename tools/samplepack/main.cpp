// samplepack: decodes every piano sample of a folder ("<key>.mp3") into the
// note player's device format and writes them as one pack file, which the
// game maps instead of decoding at start. The decoding is the note player's
// own (hosts/desktop/NotePlayerPack), so a note sounds the same from the
// pack as decoded. The file is written beside its place and renamed over
// it, so a running game that has the old one mapped keeps reading it whole.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/desktop/NotePlayerPack.h"
#include "imagekit/Image.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: samplepack <folder of <key>.mp3> <out.pack>\n", stderr);
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path out = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".mp3") {
            files.push_back(entry.path());
        }
    }
    if (ec || files.empty()) {
        std::fprintf(stderr, "samplepack: no .mp3 samples in %s\n", folder.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    const notepack::PackFormat format;  // the device's: 48 kHz, signed 16-bit, stereo
    std::vector<notepack::PackSource> sources;
    for (const fs::path& file : files) {
        notepack::PackSource source;
        source.name = file.filename().string();
        if (!notepack::hashFile(file.string(), source.sourceSize, source.sourceHash)) {
            std::fprintf(stderr, "samplepack: %s cannot be read\n", file.string().c_str());
            return 1;
        }
        notepack::PcmBuffer pcm = notepack::looksLikeMp3(file.string())
                                      ? notepack::decodeMp3(file.string(), format.frequency,
                                                            format.format, format.channels)
                                      : notepack::PcmBuffer();
        if (pcm.length() == 0) {
            std::fprintf(stderr, "samplepack: %s is no MP3 that decodes to sound\n",
                         file.string().c_str());
            return 1;
        }
        source.pcm.assign(pcm.bytes(), pcm.bytes() + pcm.length());
        sources.push_back(std::move(source));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!notepack::buildPack(format, sources, bytes, error)) {
        std::fprintf(stderr, "samplepack: %s\n", error.c_str());
        return 1;
    }
    if (!imagekit::writeFile(out.string(), bytes, error)) {
        std::fprintf(stderr, "samplepack: %s\n", error.c_str());
        return 1;
    }
    std::printf("samplepack: %zu samples, %.1f MB, into %s\n", sources.size(),
                double(bytes.size()) / (1024.0 * 1024.0), out.string().c_str());
    return 0;
}
