// Song catalogue, song files and the walk over the current song (see
// SongManager.h; the sound half is in SongManagerPlayback.cpp).
#include "songs/SongManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "app/Base64.h"
#include "engine/base/CheckedNumber.h"
#include "engine/base/Data.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "language/MultiLanguageName.h"
#include "platform/CPlatformDelegate.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"
#include "songs/SongJson.h"
#include "songs/SongNotation.h"
#include "songs/SongRecordManager.h"

// Turns Base64-packed JSON into song models and steps through the notes of one current song.
// Creating the manager reads the catalogue; loadSong then picks the current song by id and reads
// its notes on first use. Without a current song, nextTile and next return null. Both share the
// cursors kept in the song, its chapters and periods, and leave handOut to gather the accompanying
// notes and move on. The finished flag ends the walk until reset or a newly read song file clears
// it. m_song points into the catalogue, which owns it.
SongManager* SongManager::s_instance = nullptr;

namespace {

const char* const kSongListFile = "data/song_list.data";

// A number member as an int: 0 when missing, not a number or beyond an int.
int intValue(const rapidjson::Value& v) {
    if (v.IsInt()) {
        return v.GetInt();
    }
    if (v.IsNumber()) {
        return engine::checkedInt(v.GetDouble(), 0);
    }
    return 0;
}

int intMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? 0 : intValue(it->value);
}

// A period's "main" and "second" strings (empty when missing or not a
// string), from one walk over its members: the first member of each name,
// as a lookup by name finds it.
struct PeriodLines {
    std::string_view main;
    std::string_view second;
};

PeriodLines periodLines(const rapidjson::Value& period) {
    PeriodLines lines;
    bool mainSeen = false;
    bool secondSeen = false;
    for (const auto& member : period.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        const bool isMain = !mainSeen && name == "main";
        const bool isSecond = !isMain && !secondSeen && name == "second";
        if (!isMain && !isSecond) {
            continue;
        }
        std::string_view text;
        if (member.value.IsString()) {
            text = {member.value.GetString(), member.value.GetStringLength()};
        }
        if (isMain) {
            lines.main = text;
            mainSeen = true;
        } else {
            lines.second = text;
            secondSeen = true;
        }
        if (mainSeen && secondSeen) {
            break;
        }
    }
    return lines;
}

// Reads a packaged Base64 file as decoded text; false when it is missing.
bool readEncodedFile(const std::string& path, std::string& text) {
    engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        return false;  // missing (or empty: nothing to load either way)
    }
    text = ruskParseData(reinterpret_cast<const char*>(data.getBytes()), size_t(data.getSize()));
    // Parsing in place stops at a NUL; a raw NUL byte is never valid JSON, so
    // such a file is damaged as a whole (it must not parse as its prefix).
    if (std::strlen(text.c_str()) != text.size()) {
        text.clear();
    }
    return true;
}

}  // namespace

SongManager* SongManager::getInstance() {
    if (!s_instance) {
        s_instance = new SongManager();
        s_instance->init();
    }
    return s_instance;
}

void SongManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

SongManager::SongManager() : m_notePlayerClass(kHostSoundNotePlayer) {
    // The handler looks the manager up when it is called and captures no pointer, so it cannot
    // hold on to an instance that destroyInstance has dropped.
    HostCallbacks::setPreloadCompletedHandler(
        [] { SongManager::getInstance()->onPreloadCompleted(); });
}

SongManager::~SongManager() {
    joinOwnScan();
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (SongModel*& song : m_songs) {
        if (song) {
            song->release();
        }
        song = nullptr;
    }
    if (m_retiredSong) {
        m_retiredSong->release();
    }
}

bool SongManager::init() {
    // A second init reloads the catalogue instead of appending to it. The
    // current song stays alive (tiles may still hold its notes) until another
    // song is made current.
    if (m_song) {
        m_song->retain();
        if (m_retiredSong) {
            m_retiredSong->release();
        }
        m_retiredSong = m_song;
    }
    for (int i = 0; i < m_songCount; ++i) {
        if (m_songs[i]) {
            m_songs[i]->release();
        }
        m_songs[i] = nullptr;
        m_songNames[i].clear();
    }
    m_songCount = 0;
    m_ownReported.clear();  // the own songs join the new catalogue afresh
    std::string text;
    const bool listRead = readEncodedFile(kSongListFile, text);
    if (listRead) {
        readSongList(text);
    } else {
        ENGINE_LOG_ERROR("songs", "%s is missing or empty: no songs to offer", kSongListFile);
    }
    // The game reads the catalogue before any song: the songs' memory is
    // made ready here rather than in the first load.
    SongNoteModel::reserveMemory();
    SongPeriodModel::reserveMemory();
    scanOwnSongs();
    return listRead && m_songCount > 0;
}

namespace {

// Sets title number `language` (the order of MultiLanguageName's fields).
void setTitle(MultiLanguageName* names, int language, std::string title) {
    using Setter = void (MultiLanguageName::*)(std::string);
    // Indexed without a range check: the number has to come from listMembers, which gives 0 to 17.
    static const Setter setters[] = {&MultiLanguageName::setNameEN, &MultiLanguageName::setNameCN,
                                     &MultiLanguageName::setNameTW, &MultiLanguageName::setNameFR,
                                     &MultiLanguageName::setNameIT, &MultiLanguageName::setNameDE,
                                     &MultiLanguageName::setNameES, &MultiLanguageName::setNameNL,
                                     &MultiLanguageName::setNameRU, &MultiLanguageName::setNameKR,
                                     &MultiLanguageName::setNameJP, &MultiLanguageName::setNameHU,
                                     &MultiLanguageName::setNamePT, &MultiLanguageName::setNameAR,
                                     &MultiLanguageName::setNameNO, &MultiLanguageName::setNamePL,
                                     &MultiLanguageName::setNameVN, &MultiLanguageName::setNameTH};
    (names->*setters[language])(std::move(title));
}

// How one member of a list entry fills the song; `arg` is the title's
// language number for the name members, unused otherwise.
using MemberReader = void (*)(const rapidjson::Value& v, SongModel* song, MultiLanguageName* names,
                              int arg);

struct ListMember {
    MemberReader read;
    int arg;
};

// The optional flags count only as the JSON value true.
template <void (SongModel::*Set)(bool)>
void readFlag(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    (song->*Set)(v.IsTrue());
}

template <void (SongModel::*Set)(int)>
void readInt(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    (song->*Set)(intValue(v));
}

void readName(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    if (v.IsString()) {
        song->setFileName(std::string(v.GetString(), v.GetStringLength()));
    }
}

void readLockType(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    song->setUnlockType(SONG_UNLOCK_TYPE(intValue(v)));
}

void readDifficulty(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    song->setDifficult(v.IsNumber() ? float(v.GetDouble()) : 0.0f);
}

void readCrowns(const rapidjson::Value& v, SongModel* song, MultiLanguageName*, int) {
    if (!v.IsArray()) {
        return;
    }
    for (rapidjson::SizeType k = 0; k < v.Size() && k < 3; ++k) {
        song->setCrownScore(int(k), v[k].IsInt() ? v[k].GetInt() : 0);
    }
}

void readTitle(const rapidjson::Value& v, SongModel*, MultiLanguageName* names, int language) {
    if (v.IsString()) {
        setTitle(names, language, std::string(v.GetString(), v.GetStringLength()));
    }
}

// Each list member by name with its reader; one pass over an entry's
// members looks each up once (an entry has some thirty members; looking each
// up by name would walk them again and again).
const std::unordered_map<std::string_view, ListMember>& listMembers() {
    static const std::unordered_map<std::string_view, ListMember> members = [] {
        std::unordered_map<std::string_view, ListMember> m = {
            {"index", {&readInt<&SongModel::setIndex>, 0}},
            {"id", {&readInt<&SongModel::setID>, 0}},
            {"name", {&readName, 0}},
            {"lock_type", {&readLockType, 0}},
            {"unlock_val", {&readInt<&SongModel::setUnlockVal>, 0}},
            {"difficult", {&readDifficulty, 0}},
            {"crowns", {&readCrowns, 0}},
            {"battle_reward", {&readFlag<&SongModel::setIsBattleRewarded>, 0}},
            {"sign_reward", {&readFlag<&SongModel::setIsSignInRewarded>, 0}},
            {"new", {&readFlag<&SongModel::setIsNew>, 0}},
            {"hot", {&readFlag<&SongModel::setIsHot>, 0}},
            {"first_reward", {&readFlag<&SongModel::setIsFirstReward>, 0}},
            {"trial", {&readFlag<&SongModel::setIsTrial>, 0}},
            {"chart", {&readFlag<&SongModel::setIsChart>, 0}},
        };
        static const char* const titles[] = {"nameEN", "nameCN", "nameTW", "nameFR", "nameIT",
                                             "nameDE", "nameES", "nameNL", "nameRU", "nameKR",
                                             "nameJP", "nameHU", "namePT", "nameAR", "nameNO",
                                             "namePL", "nameVN", "nameTH"};
        for (int i = 0; i < 18; ++i) {
            m.emplace(titles[i], ListMember{&readTitle, i});
        }
        return m;
    }();
    return members;
}

// Fills a song from one list entry.
void readEntry(const rapidjson::Value& entry, SongModel* song) {
    auto* names = new MultiLanguageName();
    for (const auto& member : entry.GetObject()) {
        std::string_view key(member.name.GetString(), member.name.GetStringLength());
        auto found = listMembers().find(key);
        if (found != listMembers().end()) {
            found->second.read(member.value, song, names, found->second.arg);
        }
    }
    song->setSongLanguage(names);
    names->release();
}

// Why the game cannot offer a list entry, or an empty text when it can.
std::string entryProblem(const SongModel& song) {
    if (!engine::FileUtils::isNameInsideFolder(song.getFileName())) {
        return "its file name must be a plain name inside \"song/\"";
    }
    if (OwnSongLibrary::isOwnSongId(song.getID())) {
        return "its ID must lie below " + std::to_string(OwnSongLibrary::kFirstOwnSongId) +
               " (the IDs from there up are the player's own songs)";
    }
    const float difficulty = song.getDifficult();
    if (!(difficulty >= 0.0f && difficulty <= SongManager::kMaxDifficulty)) {
        return "its difficulty must lie between 0 and " +
               std::to_string(int(SongManager::kMaxDifficulty));
    }
    return {};
}

}  // namespace

void SongManager::readSongList(std::string& text) {
    rapidjson::Document doc;
    // The decoded text is ours: parsing in place spares copying every string.
    doc.ParseInsitu<songs::kSongParseFlags>(text.data());
    if (doc.HasParseError() || !doc.IsObject()) {
        ENGINE_LOG_ERROR(
            "songs", "%s is damaged (%s): no songs to offer", kSongListFile,
            doc.HasParseError() ? "its decoded text is not JSON" : "not a JSON object");
        return;
    }
    auto list = std::as_const(doc).FindMember("song_list");
    if (list == std::as_const(doc).MemberEnd() || !list->value.IsArray()) {
        ENGINE_LOG_ERROR("songs", "%s has no \"song_list\" array: no songs to offer",
                         kSongListFile);
        return;
    }
    const rapidjson::Value& entries = list->value;
    for (rapidjson::SizeType i = 0; i < entries.Size() && m_songCount < kMaxSongs; ++i) {
        const rapidjson::Value& entry = entries[i];
        if (!entry.IsObject()) {
            continue;  // not a song: nothing to show for it
        }
        auto* song = new SongModel();
        song->setIcon("song_icon/" + std::to_string(int(i) % 25 + 1) + ".png");
        readEntry(entry, song);
        const std::string problem = entryProblem(*song);
        if (!problem.empty()) {
            ENGINE_LOG_WARN("songs", "%s: entry %u (\"%s\") is left out: %s", kSongListFile,
                            unsigned(i), song->getFileName().c_str(), problem.c_str());
            song->release();
            continue;
        }
        m_songs[m_songCount] = song;
        m_songNames[m_songCount] = song->getFileName();
        ++m_songCount;
    }
    if (m_songCount == 0) {
        ENGINE_LOG_ERROR("songs", "%s lists no song the game can offer", kSongListFile);
    }
}

void SongManager::joinOwnScan() {
    if (m_ownScan.joinable()) {
        m_ownScan.join();
    }
}

void SongManager::scanOwnSongs() {
    joinOwnScan();
    // Serials run on across managers: a replaced manager's scan, whose
    // completion may still be queued, never passes for the new one's.
    static int s_lastSerial = 0;
    const int serial = ++s_lastSerial;
    m_ownScanSerial = serial;  // an older scan's completion is ignored
    m_ownScanPending = false;
    const std::string folder = OwnSongLibrary::folder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return;
    }
    m_ownScanPending = true;
    auto entries = std::make_shared<std::vector<OwnSongLibrary::Entry>>();
    m_ownScanResults = entries;
    m_ownScan = std::thread([folder, serial, entries] {
        *entries = OwnSongLibrary::readFolder(folder);
        engine::Director::getInstance()->runOnMainThread([entries, serial] {
            // The manager may have been replaced (tests) or rescanned since.
            if (!s_instance || s_instance->m_ownScanSerial != serial ||
                !s_instance->m_ownScanPending) {
                return;  // finished early (finishOwnScan)
            }
            s_instance->m_ownScanPending = false;
            s_instance->m_ownScanResults.reset();
            s_instance->addOwnSongs(*entries);
        });
    });
}

void SongManager::rescanOwnSongs() {
    if (s_instance) {
        s_instance->scanOwnSongs();
    }
}

void SongManager::finishOwnScan() {
    joinOwnScan();
    if (!m_ownScanPending || !m_ownScanResults) {
        return;
    }
    m_ownScanPending = false;
    const auto entries = std::move(m_ownScanResults);
    addOwnSongs(*entries);
}

bool SongManager::willListSong(int songId) {
    joinOwnScan();
    for (int i = 0; i < m_songCount; ++i) {
        if (m_songs[i] && m_songs[i]->getID() == songId) {
            return true;
        }
    }
    if (!m_ownScanPending || !m_ownScanResults) {
        return false;
    }
    for (const OwnSongLibrary::Entry& entry : *m_ownScanResults) {
        if (entry.playable && OwnSongLibrary::songIdOf(entry.contentKey) == songId) {
            return true;
        }
    }
    return false;
}

void SongManager::addOwnSongs(const std::vector<OwnSongLibrary::Entry>& entries) {
    auto idTaken = [this](int id) {
        for (int i = 0; i < m_songCount; ++i) {
            if (m_songs[i] && m_songs[i]->getID() == id) {
                return true;
            }
        }
        return false;
    };
    bool added = false;
    for (const OwnSongLibrary::Entry& entry : entries) {
        const std::string where = std::string(OwnSongLibrary::kFolderName) + "/" + entry.fileName;
        // A later scan tells nothing about a file it has told about before.
        if (!m_ownReported.insert({entry.fileName, entry.contentKey}).second) {
            continue;
        }
        if (!entry.playable) {
            ENGINE_LOG_WARN("songs", "%s is not added to the song list: %s", where.c_str(),
                            entry.problem.c_str());
            CPlatformDelegate::getInstance()->doAlert("Song not added: " + entry.fileName + " (" +
                                                      entry.problem + ")");
            continue;
        }
        const SongModel* same = nullptr;
        for (int i = 0; i < m_songCount && !same; ++i) {
            if (m_songs[i]->isOwnSong() && m_songs[i]->getOwnContentKey() == entry.contentKey &&
                m_songs[i]->getOwnSource() == entry.source) {
                same = m_songs[i];
            }
        }
        if (same) {
            ENGINE_LOG_INFO("songs", "%s is the same song as %s/%s; it is listed once",
                            where.c_str(), OwnSongLibrary::kFolderName,
                            same->getFileName().c_str());
            continue;
        }
        if (m_songCount >= kMaxSongs) {
            ENGINE_LOG_WARN("songs",
                            "%s is not added to the song list: the list is full (%d songs)",
                            where.c_str(), kMaxSongs);
            CPlatformDelegate::getInstance()->doAlert("Song not added: " + entry.fileName +
                                                      " (the song list is full)");
            continue;
        }
        // Two different files asking for one ID (a hash collision, or a
        // shipped song up there) take the next free one.
        int id = OwnSongLibrary::songIdOf(entry.contentKey);
        while (idTaken(id)) {
            id = id == INT32_MAX ? OwnSongLibrary::kFirstOwnSongId : id + 1;
        }

        auto* song = new SongModel();
        song->setIndex(m_songCount + 1);
        song->setID(id);
        song->setFileName(entry.fileName);
        song->setIcon("song_icon/" + std::to_string(m_songCount % 25 + 1) + ".png");
        song->setUnlockType(SONG_UNLOCK_FREE);
        song->setDifficult(1.0f);
        for (int k = 0; k < 3; ++k) {
            song->setCrownScore(k, entry.crowns[size_t(k)]);
        }
        auto* names = new MultiLanguageName();
        // The file name is the title; a name that is not UTF-8 (an old
        // Latin-1 one) shows U+FFFD for its stray bytes.
        std::string title = engine::encodeUtf8(
            engine::decodeUtf8(std::filesystem::path(entry.fileName).stem().string()));
        std::replace(title.begin(), title.end(), '_', ' ');
        for (int language = 0; language < 18; ++language) {
            setTitle(names, language, title);
        }
        song->setSongLanguage(names);
        names->release();
        song->setOwnContentKey(entry.contentKey);
        song->setOwnSource(entry.source);
        m_songs[m_songCount] = song;
        m_songNames[m_songCount] = entry.fileName;
        ++m_songCount;
        added = true;
        ENGINE_LOG_INFO("songs", "%s is in the song list (ID %d)", where.c_str(), id);
    }
    if (!added) {
        return;
    }
    SongRecordManager::addMissingRecords();
    engine::NotificationCenter::getInstance()->postNotification(kSongListChangedNotification);
}

void SongManager::loadSong(int songId) {
    SongModel* found = nullptr;
    for (int i = 0; i < m_songCount && !found; ++i) {
        if (m_songs[i] && m_songs[i]->getID() == songId) {
            found = m_songs[i];
        }
    }
    m_song = found;
    releaseRetiredSong();
    if (!found) {
        return;
    }
    if (found->getIsSongLoaded()) {
        reset();
        return;
    }
    std::string text;
    if (found->isOwnSong()) {
        text = found->getOwnSource();  // parsed in place: the song keeps its copy
    } else if (!readEncodedFile("song/" + found->getFileName(), text)) {
        ENGINE_LOG_ERROR("songs", "song/%s is missing or empty: song %d cannot be played",
                         found->getFileName().c_str(), songId);
        return;
    }
    readSongFile(found, text);
}

namespace {

// Why a chapter's tempo cannot be played, or an empty text when it can.
std::string tempoProblem(const SongChapterModel& chapter) {
    const int bpm = chapter.getBPM();
    const float base = chapter.getBaseBeats();
    if (bpm < 1 || bpm > SongManager::kMaxBpm) {
        return "a tempo of " + std::to_string(bpm) + " (1 to " +
               std::to_string(SongManager::kMaxBpm) + " beats per minute)";
    }
    if (!(base >= SongManager::kMinBaseBeats && base <= SongManager::kMaxBaseBeats)) {
        return "base beats of " + std::to_string(base) + " (" +
               std::to_string(int(SongManager::kMinBaseBeats)) + " to " +
               std::to_string(int(SongManager::kMaxBaseBeats)) + ")";
    }
    return {};
}

// Why the walk could never give a tile, or an empty text when it can: rests
// are passed over as gaps, and the first sounding note must be a key.
std::string walkProblem(const std::vector<SongChapterModel*>& chapters) {
    for (const SongChapterModel* chapter : chapters) {
        for (const SongPeriodModel* period : chapter->getPeriods()) {
            if (period->getMainLength() == 0) {
                return "a period without notes before the first tile";
            }
            for (int i = 0; i < period->getMainLength(); ++i) {
                const SongNoteModel* note = period->getMainNote(i);
                if (note->getLength() <= 0) {
                    return "a note without a key before the first tile";
                }
                if (!note->getIsEmpty()) {
                    return {};
                }
            }
        }
    }
    return "no note to play (only rests)";
}

}  // namespace

bool SongManager::readSongFile(SongModel* song, std::string& text) {
    rapidjson::Document doc;
    doc.ParseInsitu<songs::kSongParseFlags>(text.data());
    if (doc.HasParseError() || !doc.IsObject()) {
        ENGINE_LOG_ERROR(
            "songs", "song/%s cannot be played: %s", song->getFileName().c_str(),
            doc.HasParseError() ? "its decoded text is not JSON" : "not a JSON object");
        return false;
    }
    clearListenTimers();
    m_isSongFinished = false;
    // The strings of a document parsed in place lie inside the text, which
    // ends in a NUL: the loader may read up to there.
    const char* const textEnd = text.data() + text.size() + 1;
    auto readable = [&text, textEnd](std::string_view line) {
        return line.data() >= text.data() && line.data() + line.size() < textEnd
                   ? size_t(textEnd - line.data())
                   : line.size();
    };
    auto chapters = std::as_const(doc).FindMember("chapters");
    // Built aside and handed to the song only when the whole file can be played.
    std::vector<SongChapterModel*> built;
    auto dropBuilt = [&built] {
        for (SongChapterModel* chapter : built) {
            chapter->release();
        }
        built.clear();
    };
    std::string problem;
    int damagedNotes = 0;
    if (chapters != std::as_const(doc).MemberEnd() && chapters->value.IsArray()) {
        for (const rapidjson::Value& chapterJson : chapters->value.GetArray()) {
            if (!chapterJson.IsObject()) {
                continue;
            }
            auto* chapter = new SongChapterModel();
            chapter->setBPM(intMember(chapterJson, "bpm"));
            auto base = chapterJson.FindMember("baseBeats");
            const double baseBeats = base != chapterJson.MemberEnd() && base->value.IsNumber()
                                         ? base->value.GetDouble()
                                         : 0.0;
            // Out of float's range it is out of the playable range as well.
            chapter->setBaseBeats(std::fabs(baseBeats) <= kMaxBaseBeats ? float(baseBeats) : -1.0f);
            built.push_back(chapter);
            if (problem.empty()) {
                problem = tempoProblem(*chapter);
                if (!problem.empty()) {
                    // Built once a song, for its first problem.
                    // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
                    problem = "chapter " + std::to_string(built.size()) + " has " + problem;
                }
            }
            // Units per minute; a tempo of 0 would make every duration
            // infinite: such notes get 0.
            SongNoteModel::Timing timing;
            timing.unitsPerMinute = float(chapter->getBPM()) * chapter->getBaseBeats();
            timing.unitsPerCell = chapter->getBaseBeats() / 2.0f;
            timing.maxBeats = kMaxNoteBeats;
            timing.maxCells = kMaxTileCells;
            auto periods = chapterJson.FindMember("periods");
            if (periods == chapterJson.MemberEnd() || !periods->value.IsArray()) {
                continue;
            }
            chapter->reservePeriods(int(periods->value.Size()));
            for (const rapidjson::Value& periodJson : periods->value.GetArray()) {
                if (!periodJson.IsObject()) {
                    continue;
                }
                auto* period = new SongPeriodModel();
                chapter->addPeriod(period);
                const PeriodLines lines = periodLines(periodJson);
                damagedNotes += SongNoteModel::addLine(lines.main, readable(lines.main), period,
                                                       true, timing, kMaxNotesPerLine);
                damagedNotes += SongNoteModel::addLine(lines.second, readable(lines.second), period,
                                                       false, timing, kMaxNotesPerLine);
            }
        }
    }
    if (problem.empty()) {
        problem = walkProblem(built);
    }
    if (!problem.empty()) {
        ENGINE_LOG_ERROR("songs", "song/%s cannot be played: %s", song->getFileName().c_str(),
                         problem.c_str());
        dropBuilt();
        return false;
    }
    if (damagedNotes > 0) {
        ENGINE_LOG_WARN("songs",
                        "song/%s: %d damaged note(s) left out (longer than %d units or %d cells)",
                        song->getFileName().c_str(), damagedNotes, kMaxNoteBeats,
                        static_cast<int>(kMaxTileCells));
    }
    for (SongChapterModel* chapter : built) {
        song->addChapter(chapter);
    }
    song->setIsSongLoaded(true);
    return true;
}

int SongManager::getCurSongID() const {
    return m_song ? m_song->getID() : 0;
}

SongModel* SongManager::getSongAt(int position) const {
    return position >= 0 && position < m_songCount ? m_songs[position] : nullptr;
}

std::string SongManager::getSongName(int position) const {
    return position >= 0 && position < m_songCount ? m_songNames[position] : std::string();
}

int SongManager::getNoteIndex(const std::string& name) {
    int index = songs::findKeyIndex(name);  // the fixed table, built once per process
    if (index >= 0) {
        return index;
    }
    auto it = m_noteIndex.find(name);
    if (it != m_noteIndex.end()) {
        return it->second;
    }
    m_noteIndex.emplace(name, 0);
    return 0;
}

SongNoteModel* SongManager::nextTile(std::vector<SongNoteModel*>& secondNotes,
                                     SongNoteModel& halfNote) {
    if (m_isSongFinished || !m_song) {
        return nullptr;
    }
    secondNotes.clear();
    SongChapterModel* chapter = m_song->getChapter(m_song->getCurChapterIndex());
    SongPeriodModel* period = chapter ? chapter->getPeriod(chapter->getCurPeriodIndex()) : nullptr;
    SongNoteModel* main = period ? period->getMainNote(period->getCurMainIndex()) : nullptr;
    if (!main) {
        return nullptr;
    }
    int beats = main->getNoteBeats();
    if (main->getTileLength() < 1.0f && period->getCurMainIndex() + 1 < period->getMainLength()) {
        SongNoteModel* partner = period->getMainNote(period->getCurMainIndex() + 1);
        if (partner->getTileLength() < 1.0f) {
            halfNote.copyFrom(*partner);
            beats += partner->getNoteBeats();
            period->setCurMainIndex(period->getCurMainIndex() + 1);
        }
    }
    handOut(chapter, period, beats, secondNotes);
    return main;
}

SongNoteModel* SongManager::next(std::vector<SongNoteModel*>& secondNotes) {
    if (m_isSongFinished || !m_song) {
        return nullptr;
    }
    secondNotes.clear();
    // The preview trusts the finished flag for the end; a missing entry (a
    // period without main notes) still ends it instead of reading past the line.
    SongChapterModel* chapter = m_song->getChapter(m_song->getCurChapterIndex());
    SongPeriodModel* period = chapter ? chapter->getPeriod(chapter->getCurPeriodIndex()) : nullptr;
    SongNoteModel* main = period ? period->getMainNote(period->getCurMainIndex()) : nullptr;
    if (!main) {
        return nullptr;
    }
    handOut(chapter, period, main->getNoteBeats(), secondNotes);
    return main;
}

void SongManager::handOut(SongChapterModel* chapter, SongPeriodModel* period, int beats,
                          std::vector<SongNoteModel*>& secondNotes) {
    // Second notes that start before this tile ends sound with it.
    while (period->getCurSecondIndex() < period->getSecondLength() &&
           period->getSecondBeatsIndex() < period->getMainBeatsIndex() + beats) {
        SongNoteModel* second = period->getSecondNote(period->getCurSecondIndex());
        secondNotes.push_back(second);
        period->setCurSecondIndex(period->getCurSecondIndex() + 1);
        period->setSecondBeatsIndex(period->getSecondBeatsIndex() + second->getNoteBeats());
    }
    period->setMainBeatsIndex(period->getMainBeatsIndex() + beats);
    period->setCurMainIndex(period->getCurMainIndex() + 1);
    if (period->getCurMainIndex() < period->getMainLength()) {
        return;
    }
    // The period is done; second notes not handed out yet are dropped, and
    // the next pass over it starts both lines together.
    period->setCurMainIndex(0);
    period->setCurSecondIndex(0);
    period->setMainBeatsIndex(0);
    period->setSecondBeatsIndex(0);
    chapter->setCurPeriodIndex(chapter->getCurPeriodIndex() + 1);
    if (chapter->getCurPeriodIndex() < chapter->getPeriodLength()) {
        return;
    }
    chapter->setCurPeriodIndex(0);
    m_song->setCurChapterIndex(m_song->getCurChapterIndex() + 1);
    if (m_song->getCurChapterIndex() >= m_song->getChapterLength()) {
        m_isSongFinished = true;
    }
}

void SongManager::reset() {
    if (!m_song) {
        return;
    }
    m_isSongFinished = false;
    clearListenTimers();
    m_song->setCurChapterIndex(0);
    for (SongChapterModel* chapter : m_song->getChapters()) {
        chapter->setCurPeriodIndex(0);
        for (SongPeriodModel* period : chapter->getPeriods()) {
            // A run that ended inside a period left its two lines at different
            // points: the replay starts both from the period's start.
            period->setCurMainIndex(0);
            period->setCurSecondIndex(0);
            period->setMainBeatsIndex(0);
            period->setSecondBeatsIndex(0);
        }
    }
}
