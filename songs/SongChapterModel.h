// One chapter of a song: its tempo (BPM and base beats) and its periods.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "songs/SongPeriodModel.h"
#include "songs/SongProperty.h"

class SongModel;

class SongChapterModel : public engine::Ref {
public:
    SongChapterModel() = default;
    ~SongChapterModel() override;

    SONG_PROPERTY(int, m_bpm, BPM, 0)                        // beats per minute
    SONG_PROPERTY(float, m_baseBeats, BaseBeats, 0.0f)       // note units per beat
    SONG_PROPERTY(int, m_periodLength, PeriodLength, 0)      // number of periods
    SONG_PROPERTY(int, m_curPeriodIndex, CurPeriodIndex, 0)  // cursor of the walk
    SONG_PROPERTY(SongModel*, m_song, Song, nullptr)         // owner, not retained

public:
    // Takes ownership of one reference of period.
    void addPeriod(SongPeriodModel* period);
    // Makes room for more periods (the loader knows how many follow).
    void reservePeriods(int count) { m_periods.reserve(m_periods.size() + size_t(count)); }
    // The period at a position, or null.
    SongPeriodModel* getPeriod(int index) const;
    const std::vector<SongPeriodModel*>& getPeriods() const { return m_periods; }

private:
    std::vector<SongPeriodModel*> m_periods;  // owned, one reference each
};
