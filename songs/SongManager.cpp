// Song catalogue, song files and the walk over the current song (see
// SongManager.h; the sound half is in SongManagerPlayback.cpp).
#include "songs/SongManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <string_view>

#include "app/Base64.h"
#include "language/MultiLanguageName.h"
#include "platform/HostCallbacks.h"
#include "platform/HostClasses.h"
#include "songs/SongNotation.h"
#include "songs/StringSplit.h"

SongManager* SongManager::s_instance = nullptr;

namespace {

const char* const kSongListFile = "data/song_list.data";

int intMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    if (it->value.IsNumber()) return int(it->value.GetDouble());
    return 0;
}

// An optional list flag: true only for the JSON value true.
bool flagMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsTrue();
}

std::string_view stringMember(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return {it->value.GetString(), it->value.GetStringLength()};
}

// Reads a packaged Base64 file as decoded text; false when it is missing.
bool readEncodedFile(const std::string& path, std::string& text) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) return false;
    text = ruskParseData(files->getStringFromFile(path));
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
    const auto& table = songs::keyTable();
    for (int i = 0; i < songs::kKeyCount; ++i) m_noteIndex.emplace(std::string(table[i]), i);
    HostCallbacks::setPreloadCompletedHandler([] { SongManager::getInstance()->onPreloadCompleted(); });
}

SongManager::~SongManager() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    for (SongModel*& song : m_songs) {
        if (song) song->release();
        song = nullptr;
    }
}

bool SongManager::init() {
    std::string text;
    if (!readEncodedFile(kSongListFile, text)) return false;
    readSongList(text);
    return m_songCount > 0;
}

void SongManager::readSongList(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    auto list = doc.FindMember("song_list");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return;
    const rapidjson::Value& entries = list->value;
    for (rapidjson::SizeType i = 0; i < entries.Size() && m_songCount < kMaxSongs; ++i) {
        const rapidjson::Value& entry = entries[i];
        if (!entry.IsObject()) continue;  // not a song: nothing to show for it
        auto* song = new SongModel();
        song->setIndex(intMember(entry, "index"));
        song->setID(intMember(entry, "id"));
        song->setFileName(std::string(stringMember(entry, "name")));
        song->setIcon("song_icon/" + std::to_string(int(i) % 25 + 1) + ".png");
        int type = intMember(entry, "lock_type");
        song->setUnlockType(SONG_UNLOCK_TYPE(type));
        song->setUnlockVal(intMember(entry, "unlock_val"));
        auto difficult = entry.FindMember("difficult");
        song->setDifficult(difficult != entry.MemberEnd() && difficult->value.IsNumber()
                               ? float(difficult->value.GetDouble())
                               : 0.0f);
        song->setIsBattleRewarded(flagMember(entry, "battle_reward"));
        song->setIsSignInRewarded(flagMember(entry, "sign_reward"));
        song->setIsNew(flagMember(entry, "new"));
        song->setIsHot(flagMember(entry, "hot"));
        song->setIsFirstReward(flagMember(entry, "first_reward"));
        song->setIsTrial(flagMember(entry, "trial"));
        song->setIsChart(flagMember(entry, "chart"));
        MultiLanguageName* names = MultiLanguageName::parse(entry);
        song->setSongLanguage(names);
        if (names) names->release();
        auto crowns = entry.FindMember("crowns");
        if (crowns != entry.MemberEnd() && crowns->value.IsArray()) {
            const rapidjson::Value& c = crowns->value;
            for (rapidjson::SizeType k = 0; k < c.Size() && k < 3; ++k) {
                song->setCrownScore(int(k), c[k].IsInt() ? c[k].GetInt() : 0);
            }
        }
        m_songs[m_songCount] = song;
        m_songNames[m_songCount] = song->getFileName();
        ++m_songCount;
    }
}

void SongManager::loadSong(int songId) {
    SongModel* found = nullptr;
    for (int i = 0; i < m_songCount && !found; ++i) {
        if (m_songs[i] && m_songs[i]->getID() == songId) found = m_songs[i];
    }
    m_song = found;
    if (!found) return;
    if (found->getIsSongLoaded()) {
        reset();
        return;
    }
    std::string text;
    if (!readEncodedFile("song/" + found->getFileName(), text)) return;
    readSongFile(found, text);
}

bool SongManager::readSongFile(SongModel* song, const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    clearListenTimers();
    m_isSongFinished = false;
    auto chapters = doc.FindMember("chapters");
    std::vector<std::string_view> pieces;
    pieces.reserve(kMaxNotesPerLine);
    if (chapters != doc.MemberEnd() && chapters->value.IsArray()) {
        for (const rapidjson::Value& chapterJson : chapters->value.GetArray()) {
            if (!chapterJson.IsObject()) continue;
            auto* chapter = new SongChapterModel();
            chapter->setBPM(intMember(chapterJson, "bpm"));
            auto base = chapterJson.FindMember("baseBeats");
            chapter->setBaseBeats(base != chapterJson.MemberEnd() && base->value.IsNumber()
                                      ? float(base->value.GetDouble())
                                      : 0.0f);
            song->addChapter(chapter);
            // A tempo of 0 would make every duration infinite: such notes get 0.
            float beatsPerSecond = float(chapter->getBPM()) * chapter->getBaseBeats() / 60.0f;
            float unitsPerCell = chapter->getBaseBeats() / 2.0f;
            auto periods = chapterJson.FindMember("periods");
            if (periods == chapterJson.MemberEnd() || !periods->value.IsArray()) continue;
            for (const rapidjson::Value& periodJson : periods->value.GetArray()) {
                if (!periodJson.IsObject()) continue;
                auto* period = new SongPeriodModel();
                chapter->addPeriod(period);
                for (int line = 0; line < 2; ++line) {
                    splitViews(stringMember(periodJson, line == 0 ? "main" : "second"), ',',
                               pieces);
                    int stored = 0;
                    for (std::string_view piece : pieces) {
                        if (piece.empty()) continue;
                        if (stored >= kMaxNotesPerLine) break;
                        SongNoteModel* note = SongNoteModel::parse(std::string(piece));
                        float beats = float(note->getNoteBeats());
                        note->setPlayTime(beatsPerSecond > 0 ? std::max(0.0f, beats / beatsPerSecond)
                                                             : 0.0f);
                        note->setTileLength(unitsPerCell > 0 ? beats / unitsPerCell : 0.0f);
                        if (line == 0) {
                            note->setTileIndex(stored);
                            period->addMainNote(note);
                        } else {
                            period->addSecondNote(note);
                        }
                        ++stored;
                    }
                }
            }
        }
    }
    song->setIsSongLoaded(true);
    return true;
}

int SongManager::getCurSongID() const { return m_song ? m_song->getID() : 0; }

SongModel* SongManager::getSongAt(int position) const {
    return position >= 0 && position < m_songCount ? m_songs[position] : nullptr;
}

std::string SongManager::getSongName(int position) const {
    return position >= 0 && position < m_songCount ? m_songNames[position] : std::string();
}

int SongManager::getNoteIndex(const std::string& name) {
    auto it = m_noteIndex.find(name);
    if (it != m_noteIndex.end()) return it->second;
    m_noteIndex.emplace(name, 0);
    return 0;
}

SongNoteModel* SongManager::nextTile(std::vector<SongNoteModel*>& secondNotes,
                                     SongNoteModel& halfNote) {
    if (m_isSongFinished || !m_song) return nullptr;
    secondNotes.clear();
    SongChapterModel* chapter = m_song->getChapter(m_song->getCurChapterIndex());
    SongPeriodModel* period = chapter ? chapter->getPeriod(chapter->getCurPeriodIndex()) : nullptr;
    SongNoteModel* main = period ? period->getMainNote(period->getCurMainIndex()) : nullptr;
    if (!main) return nullptr;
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
    if (m_isSongFinished || !m_song) return nullptr;
    secondNotes.clear();
    // The preview trusts the finished flag for the end; a missing entry (a
    // period without main notes) still ends it instead of reading past the line.
    SongChapterModel* chapter = m_song->getChapter(m_song->getCurChapterIndex());
    SongPeriodModel* period = chapter ? chapter->getPeriod(chapter->getCurPeriodIndex()) : nullptr;
    SongNoteModel* main = period ? period->getMainNote(period->getCurMainIndex()) : nullptr;
    if (!main) return nullptr;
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
    if (period->getCurMainIndex() < period->getMainLength()) return;
    // The period is done; second notes not handed out yet are dropped.
    period->setCurMainIndex(0);
    period->setCurSecondIndex(0);
    chapter->setCurPeriodIndex(chapter->getCurPeriodIndex() + 1);
    if (chapter->getCurPeriodIndex() < chapter->getPeriodLength()) return;
    chapter->setCurPeriodIndex(0);
    m_song->setCurChapterIndex(m_song->getCurChapterIndex() + 1);
    if (m_song->getCurChapterIndex() >= m_song->getChapterLength()) m_isSongFinished = true;
}

void SongManager::reset() {
    if (!m_song) return;
    m_isSongFinished = false;
    clearListenTimers();
    m_song->setCurChapterIndex(0);
    for (SongChapterModel* chapter : m_song->getChapters()) {
        chapter->setCurPeriodIndex(0);
        for (SongPeriodModel* period : chapter->getPeriods()) {
            period->setCurMainIndex(0);
            period->setCurSecondIndex(0);
        }
    }
}
