// Songs own their chapters and their title record (see SongModel.h).
#include "songs/SongModel.h"

#include "language/MultiLanguageName.h"

// Keeps a song's references balanced: addChapter takes over a chapter's reference without
// retaining it, the setter retains the title record, and destruction releases both.
SongModel::~SongModel() {
    for (SongChapterModel* chapter : m_chapters) {
        chapter->release();
    }
    if (m_songLanguage) {
        m_songLanguage->release();
    }
}

void SongModel::setSongLanguage(MultiLanguageName* names) {
    if (names == m_songLanguage) {
        return;
    }
    // Retained before the old record is released, in case that release would drop the last other
    // reference to the new one.
    if (names) {
        names->retain();
    }
    if (m_songLanguage) {
        m_songLanguage->release();
    }
    m_songLanguage = names;
}

void SongModel::addChapter(SongChapterModel* chapter) {
    chapter->setSong(this);
    m_chapters.push_back(chapter);
    m_chapterLength = int(m_chapters.size());
}

SongChapterModel* SongModel::getChapter(int index) const {
    return index >= 0 && index < int(m_chapters.size()) ? m_chapters[index] : nullptr;
}
