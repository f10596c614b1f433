// The sound half of SongManager: single keys, chords and gliding notes
// through the host's note player, effects through the engine's audio engine,
// the button melody, and the listen preview, whose waits are measured on the
// engine's monotonic clock (a preview across midnight keeps its pace).
#include <cmath>

#include "app/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "platform/CJavaHelper.h"
#include "songs/SongManager.h"

namespace {

// The eleven keys the buttons play in turn.
const char* const kClickMelody[] = {"e2", "e2", "g2", "a2", "c3", "c3",
                                    "a2", "g2", "g2", "a2", "g2"};
// Must equal the number of keys in kClickMelody, because playClickEffect bounds its index by this
// value alone.
constexpr int kClickMelodyLength = 11;
// Seconds between the names of a gliding note.
constexpr float kGlidingStep = 0.1f;
// Scheduler intervals, seconds.
constexpr float kGlidingInterval = 0.0016f;
constexpr float kListenInterval = 0.01f;

bool voiceEnabled() {
    return GameData::getInstance()->getIsVoiceEnable();
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

long long SongManager::listenNowMs() {
    // Fractions of a millisecond are cut off: 12.3456 s gives 12345.
    return (long long)std::floor(engine::Clock::monotonic() * 1000.0);
}

bool SongManager::soundAllowed() const {
    // Checked again for each key, so switching the voice off also silences the rest of a gliding
    // note or preview already running.
    return m_isNotesPreloaded && voiceEnabled();
}

void SongManager::stopTimer(engine::SEL_SCHEDULE selector) {
    scheduler()->unschedule(selector, this);
}

void SongManager::startPreloadingNotes() {
    CJavaHelper::getInstance()->callStaticVoidVoidFunction(m_notePlayerClass, "startPreload");
}

void SongManager::onPreloadCompleted() {
    // Set before the post, so that an observer of "preload" can already sound notes from its
    // handler.
    m_isNotesPreloaded = true;
    engine::NotificationCenter::getInstance()->postNotification("preload");
}

void SongManager::playOneNote(const std::string& name, float, bool) {
    if (!soundAllowed()) {
        return;
    }
    // A name from a song file becomes a path: one that would leave the
    // samples' folder (or is empty) has no sample to play.
    if (name.find('/') != std::string::npos || !engine::FileUtils::isNameInsideFolder(name)) {
        // The slash test alone refuses "a/b", so a name cannot reach even a subfolder of music/.
        return;
    }
    CJavaHelper::getInstance()->callStaticVoidStringFunction(m_notePlayerClass, "playSound",
                                                             "music/" + name + ".mp3");
}

void SongManager::playNote(SongNoteModel* note, bool) {
    // Null and empty notes return before the gliding state is touched, so a rest does not cut off
    // a glide still sounding.
    if (!note || note->getIsEmpty()) {
        return;
    }
    const songs::NoteNames names = note->getNames();
    if (!note->getIsGliding()) {
        for (std::string_view name : names) {
            playOneNote(std::string(name));
        }
        return;
    }
    if (names.empty()) {
        return;
    }
    playOneNote(std::string(names[0]));
    if (names.size() < 2) {
        return;
    }
    // Copies are kept because the ticks run after this call has returned. A new glide replaces
    // whatever names an earlier one had left; with three names the first sounds now, the others
    // after roughly 0.1 s and 0.2 s.
    m_glidingNames.assign(names.begin() + 1, names.end());
    m_glidingIndex = 0;
    m_glidingTimeLeft = kGlidingStep;
    stopTimer(schedule_selector(SongManager::onGlidingTick));
    scheduler()->schedule(schedule_selector(SongManager::onGlidingTick), this, kGlidingInterval,
                          false);
}

void SongManager::onGlidingTick(float dt) {
    // The tick that uses up the time only counts; the name sounds on the tick after it. With dt =
    // 0.016 the seventh tick brings 0.1 down to about -0.012 and the eighth plays.
    if (m_glidingTimeLeft > 0.0f) {
        m_glidingTimeLeft -= dt;
        return;
    }
    if (m_glidingIndex < int(m_glidingNames.size())) {
        playOneNote(m_glidingNames[m_glidingIndex]);
    }
    ++m_glidingIndex;
    m_glidingTimeLeft = kGlidingStep;
    if (m_glidingIndex >= int(m_glidingNames.size())) {
        stopTimer(schedule_selector(SongManager::onGlidingTick));
    }
}

void SongManager::playEffect(const std::string& path, bool force) {
    if (!voiceEnabled()) {
        return;
    }
    // force lifts only the preload condition; a disabled voice still silences the effect.
    if (!force && !m_isNotesPreloaded) {
        return;
    }
    engine::AudioEngine::getInstance()->playEffect(path.c_str(), false, 1.0f, 0.0f, 1.0f);
}

void SongManager::playErrorEffect() {
    playEffect("audio/error_piano.mp3", false);
}

void SongManager::playClickEffect() {
    if (!soundAllowed()) {
        return;
    }
    // The index rests at 11 after the last key and wraps here, so the twelfth click plays "e2"
    // again. Clicks made while sound is not allowed return earlier and do not advance the melody.
    if (m_clickIndex >= kClickMelodyLength) {
        m_clickIndex = 0;
    }
    playOneNote(kClickMelody[m_clickIndex]);
    ++m_clickIndex;
}

void SongManager::clearListenTimers() {
    // With start -1 and duration 0 the elapsed time is never below the duration, so the next
    // listen tick plays at once.
    m_mainStartMs = -1;
    m_mainDurationMs = 0;
    m_secondStartMs = -1;
    m_secondDurationMs = 0;
}

void SongManager::playSong(int songId) {
    m_isInListen = true;
    // Any preview still running is unscheduled before the song changes under it, and the tick is
    // scheduled again only once loadSong has returned.
    stopTimer(schedule_selector(SongManager::onListenTick));
    loadSong(songId);
    scheduler()->schedule(schedule_selector(SongManager::onListenTick), this, kListenInterval,
                          false);
    engine::NotificationCenter::getInstance()->postNotification("listen");
}

void SongManager::stopPlaySong() {
    // Starting and stopping post the same "listen", so the flag must change before the post for
    // observers to tell the two apart.
    m_isInListen = false;
    stopTimer(schedule_selector(SongManager::onListenTick));
    engine::NotificationCenter::getInstance()->postNotification("listen");
}

void SongManager::endListen() {
    // "listen" goes out first, so m_isInListen is already false when "listen_finish" arrives. A
    // direct stopPlaySong posts no "listen_finish".
    stopPlaySong();
    engine::NotificationCenter::getInstance()->postNotification("listen_finish");
}

void SongManager::onListenTick(float) {
    if (m_isSongFinished) {
        endListen();
        return;
    }
    long long now = listenNowMs();
    if (now - m_mainStartMs < m_mainDurationMs) {
        return;
    }
    // Second notes that have not sounded by now are dropped. The timer has to stop before next()
    // refills the list, or it would carry on with an index that belonged to the old one.
    stopTimer(schedule_selector(SongManager::onSecondTick));
    SongNoteModel* main = next(m_listenSecondNotes);
    if (!main) {
        endListen();
        return;
    }
    playNote(main);
    // Seconds become whole milliseconds: a play time of 0.5 gives 500, and the next main note
    // waits until that much has passed since this tick.
    m_mainDurationMs = (long long)(main->getPlayTime() * 1000.0f);
    m_mainStartMs = now;
    if (m_listenSecondNotes.empty()) {
        return;
    }
    // The first second note sounds together with the main note; onSecondTick takes over from index
    // 1.
    playNote(m_listenSecondNotes[0]);
    if (m_listenSecondNotes.size() > 1) {
        m_nextSecondIndex = 1;
        m_secondDurationMs = (long long)(m_listenSecondNotes[1]->getPlayTime() * 1000.0f);
        m_secondStartMs = now;
        scheduler()->schedule(schedule_selector(SongManager::onSecondTick), this, kListenInterval,
                              false);
    }
}

void SongManager::onSecondTick(float) {
    if (m_nextSecondIndex >= int(m_listenSecondNotes.size())) {
        stopTimer(schedule_selector(SongManager::onSecondTick));
        return;
    }
    SongNoteModel* note = m_listenSecondNotes[m_nextSecondIndex];
    long long wait = (long long)(note->getPlayTime() * 1000.0f);
    long long now = listenNowMs();
    if (now - m_secondStartMs < wait) {
        return;
    }
    playNote(note);
    m_secondStartMs = now;
    // The timer ends in the same tick that sounds the last second note.
    if (m_nextSecondIndex + 1 < int(m_listenSecondNotes.size())) {
        ++m_nextSecondIndex;
        m_secondDurationMs =
            (long long)(m_listenSecondNotes[m_nextSecondIndex]->getPlayTime() * 1000.0f);
    } else {
        stopTimer(schedule_selector(SongManager::onSecondTick));
    }
}
