// The shared gameplay fixture (see GameplayTestSupport.h).
#include "GameplayTestSupport.h"

#include "progression/ThemeManager.h"

namespace gameplay_test {

namespace {

// Builds songs in memory from comma-separated note strings and runs each gameplay test on a bare
// scene with a recording host. The install functions create the song's chapters, periods and
// notes, then make it the song manager's current one. SetUp points process-wide singletons at the
// fixture and TearDown detaches what would outlive it. This pointer holds the reference from `new`
// until a later install replaces it.
SongModel* g_fixtureSong = nullptr;  // the song installFixtureSong made current

// Empty pieces are dropped, so "a,,b," gives two tokens and an empty line gives none.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    size_t from = 0;
    // `<=` lets a trailing comma leave `from` equal to the size, where substr still returns an
    // empty string.
    while (from <= line.size()) {
        const size_t comma = line.find(',', from);
        const std::string piece =
            line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!piece.empty()) {
            out.push_back(piece);
        }
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return out;
}

}  // namespace

void installFixtureSong(const std::vector<std::string>& mains,
                        const std::vector<std::string>& seconds, int bpm, float difficulty) {
    // The braces fill FixtureChapter by position, so bpm comes first here although it is the third
    // parameter.
    installFixtureChapters({{bpm, mains, seconds}}, difficulty);
}

void installFixtureChapters(const std::vector<FixtureChapter>& chapters, float difficulty) {
    constexpr float kBaseBeats = 16.0f;
    auto* song = new SongModel();
    song->setID(9999);  // not in the catalogue: no record
    song->setDifficult(difficulty);
    for (const auto& c : chapters) {
        const int bpm = c.bpm;
        auto* chapter = new SongChapterModel();
        chapter->setBPM(bpm);
        chapter->setBaseBeats(kBaseBeats);
        chapter->setSong(song);
        // The main strings decide how many periods there are; a second string beyond the last main
        // is ignored.
        for (size_t i = 0; i < c.mains.size(); ++i) {
            auto* period = new SongPeriodModel();
            period->setChapterModel(chapter);
            auto timed = [&](const std::string& token) {
                SongNoteModel* n = SongNoteModel::parse(token);
                n->setPeriodModel(period);
                // Two cells per 16 note beats: 8 beats give a length of 1.0.
                n->setTileLength(n->getNoteBeats() * 2.0f / kBaseBeats);
                // Seconds at the chapter's tempo: 16 beats at 120 bpm give 16 * 60 / (120 * 16) =
                // 0.5.
                n->setPlayTime(n->getNoteBeats() * 60.0f / (bpm * kBaseBeats));
                return n;
            };
            // Tile indexes restart at 0 in each period, and only main notes get one.
            int index = 0;
            for (const auto& t : tokens(c.mains[i])) {
                SongNoteModel* n = timed(t);
                n->setTileIndex(index++);
                period->addMainNote(n);
            }
            if (i < c.seconds.size()) {
                for (const auto& t : tokens(c.seconds[i])) {
                    period->addSecondNote(timed(t));
                }
            }
            // The lengths are read from the filled lists, so they must follow the loops above.
            period->setMainLength(static_cast<int>(period->getMainNotes().size()));
            period->setSecondLength(static_cast<int>(period->getSecondNotes().size()));
            chapter->addPeriod(period);
        }
        chapter->setPeriodLength(static_cast<int>(chapter->getPeriods().size()));
        song->addChapter(chapter);
    }
    song->setChapterLength(static_cast<int>(chapters.size()));
    song->setIsSongLoaded(true);

    auto* songs = SongManager::getInstance();
    songs->setSong(song);
    songs->reset();
    // The old song is let go only after the manager has been handed the new one; on the first call
    // there is none.
    if (g_fixtureSong) {
        g_fixtureSong->release();
    }
    g_fixtureSong = song;
}

void GameplayTest::SetUp() {
    ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);  // tiles in their own colours
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("img/block.plist");
    ASSERT_NE(frames->getSpriteFrameByName("block_black.png"), nullptr)
        << "the packaged tile sheet img/block.plist is missing: build the content target and set "
           "CORVELLE_RESOURCES to its resource tree";

    CJavaHelper::setTransport(&m_host);
    SongManager::getInstance()->setIsNotesPreloaded(true);
    // Set again for each test, because tests change these shared values; speed 0 keeps a hold bar
    // still until a test sets its own.
    GameData::getInstance()->setBlockUnitWidth(kCellW);
    GameData::getInstance()->setBlockUnitHeight(kCellH);
    GameData::getInstance()->setBlockMoveSpeed(0.0f);

    m_scene = engine::Scene::create();
    // Below every tile: stands in for the field's own listener.
    auto* catchAll = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, after counting it.
    catchAll->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        ++m_fieldTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        catchAll, 1);
    // This extra reference keeps m_catchAll valid until TearDown removes the listener and releases
    // it.
    catchAll->retain();
    m_catchAll = catchAll;
    m_app.runScene(m_scene);
    m_app.step(1);
}

void GameplayTest::TearDown() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_catchAll);
    m_catchAll->release();
    // m_host is a member of the fixture and dies with it, so the static transport must not keep
    // its address.
    CJavaHelper::setTransport(nullptr);
    ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);  // for the tests after
}

BlockRow* GameplayTest::placeInRow(BlockNode* tile, int column, float y, BLOCK_TYPE rowType) {
    auto* row = BlockRow::create(rowType);
    // The row takes its height from the tile, so a long tile gets a row several cells high.
    row->setContentSize(engine::Size(kCellW, tile->getContentSize().height));
    row->setPositionY(y);
    tile->setColIndex(column);
    row->addBlock(tile);
    m_scene->addChild(row);
    return row;
}

void GameplayTest::tap(const engine::Vec2& point) {
    m_app.touchDown(0, point);
    // A frame runs between down and up, so the press is seen before the release.
    m_app.step(1);
    m_app.touchUp(0, point);
    m_app.step(1);
}

}  // namespace gameplay_test
