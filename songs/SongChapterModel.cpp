// Chapters own their periods (see SongChapterModel.h).
#include "songs/SongChapterModel.h"

// Periods come in through addPeriod, which keeps the caller's reference without a retain, and the
// destructor gives each one back.
SongChapterModel::~SongChapterModel() {
    for (SongPeriodModel* period : m_periods) {
        period->release();
    }
}

void SongChapterModel::addPeriod(SongPeriodModel* period) {
    period->setChapterModel(this);
    m_periods.push_back(period);
    // SongManager::handOut ends the chapter by this count, so it must match the list.
    m_periodLength = int(m_periods.size());
}

SongPeriodModel* SongChapterModel::getPeriod(int index) const {
    return index >= 0 && index < int(m_periods.size()) ? m_periods[index] : nullptr;
}
