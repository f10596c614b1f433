// The long tile's hold: its parts, the bar's rise and completion (see
// LongTileHold.h).
#include "gameplay/LongTileHold.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "gameplay/BlockSpot.h"
#include "gameplay/LongTileLayout.h"
#include "gameplay/TileFrames.h"
#include "progression/ThemeManager.h"
#include "songs/SongNoteModel.h"

using engine::Vec2;
using tileframes::frameSprite;
using tileframes::kZBody;
using tileframes::kZFill;
using tileframes::kZMarker;
using tileframes::themed;

namespace {

// Only a starting capacity: a note that needs more than eight parts still works, the list then
// just reallocates as it grows.
constexpr size_t kReservedParts = 8;

// The body part picture for part i of n, bottom to top.
const char* bodyPattern(int i, int n) {
    // The order of the tests matters for a tile one cell high: i == 0 wins, so it gets the "a"
    // picture. With n = 3 the parts are a, b, c.
    return i == 0       ? "block_%s_long_a.png"
           : i == n - 1 ? "block_%s_long_c.png"
                        : "block_%s_long_b.png";
}

// A light spot marks where a second note after the first one sounds (a
// rest sounds nothing).
bool hasLightSpot(const std::vector<SongNoteModel*>& secondNotes, size_t j) {
    // Entry 0 never gets a spot and null entries are allowed. fits() and layoutLightSpots() share
    // this test, so the spots counted beforehand match the ones laid out.
    return j >= 1 && secondNotes[j] && !secondNotes[j]->getIsEmpty();
}

}  // namespace

// Gives back the two references retained in build(). The other parts are held only as children of
// the tile, so they are not released here.
LongTileHold::~LongTileHold() {
    if (m_scoreFade) {
        m_scoreFade->release();
    }
    if (m_pressTopPart) {
        m_pressTopPart->release();
    }
}

// Meant to run once per hold, since it overwrites the retained pointers; later notes go through
// reuse(). The tile's content size must already be set, because layout() reads the height from it.
void LongTileHold::build(engine::Node* tile, float cellWidth, float cellHeight, int cells,
                         SongNoteModel* mainNote, const std::vector<SongNoteModel*>& secondNotes) {
    m_tile = tile;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    auto* theme = ThemeManager::getInstance();
    // Room for the parts of most long notes, so reusing the tile seldom grows a list.
    for (auto* list : {&m_partPool, &m_bodyParts, &m_spotPool, &m_lightSpots}) {
        list->reserve(kReservedParts);
    }

    m_colorFill = engine::LayerColor::create(tileframes::opaque(theme->getThemePressColor()),
                                             cellWidth, 1.0f);
    m_colorFill->setName("color_fill");
    // Added before the press top at the same z, so the bar is drawn over the fill.
    tile->addChild(m_colorFill, kZFill);

    m_pressTopPart = frameSprite(themed("block_%s_long_press_top.png"));
    m_pressTopPart->retain();  // kept for reuse when completion removes it
    m_pressTopPart->setName("press_top");
    tile->addChild(m_pressTopPart, kZFill);

    m_scoreLabel =
        engine::LabelAtlas::create("/0", "img/number/game_long_tile_score.png", 51, 87, 47);
    if (m_scoreLabel) {
        m_scoreLabel->setName("score_label");
        tile->addChild(m_scoreLabel, kZMarker);
        // The label's fade at completion, made now so the hold builds nothing.
        m_scoreFade = engine::Sequence::create(engine::DelayTime::create(0.5f),
                                               engine::FadeOut::create(0.3f), nullptr);
        // No node runs the action yet, so this reference is what keeps it alive until complete()
        // needs it.
        m_scoreFade->retain();
    }

    m_flash = BlockSpot::create();
    if (m_flash) {
        m_flash->setName("flash");
        tile->addChild(m_flash, kZMarker);
    }
    layout(cells, mainNote, secondNotes);
}

void LongTileHold::reuse(int cells, SongNoteModel* mainNote,
                         const std::vector<SongNoteModel*>& secondNotes) {
    if (m_tile) {
        layout(cells, mainNote, secondNotes);
    }
}

// Compares with the pools, not with the parts in use: a tile once laid out for 6 cells still fits
// 6 after serving a note of 3. Nothing is changed, so it can be asked at any time.
bool LongTileHold::fits(int cells, const std::vector<SongNoteModel*>& secondNotes) const {
    if (cells > static_cast<int>(m_partPool.size())) {
        return false;
    }
    size_t spots = 0;
    for (size_t j = 0; j < secondNotes.size(); ++j) {
        spots += hasLightSpot(secondNotes, j) ? 1 : 0;
    }
    return spots <= m_spotPool.size();
}

void LongTileHold::layout(int cells, SongNoteModel* mainNote,
                          const std::vector<SongNoteModel*>& secondNotes) {
    // Read first, because the label and the light spots are placed from this height.
    m_height = m_tile->getContentSize().height;
    m_complete = false;
    if (m_colorFill) {
        m_colorFill->setColor(ThemeManager::getInstance()->getThemePressColor());
        // Undoes the dimming that dimAfterRelease() left on the fill.
        m_colorFill->setOpacity(255);
        m_colorFill->setContentSize(engine::Size(m_cellWidth, 1.0f));
        m_colorFill->setPosition(0.0f, 0.0f);
    }
    layoutPressTop();
    layoutBody(cells);
    layoutLabelAndFlash();
    layoutLightSpots(mainNote, secondNotes);
}

void LongTileHold::layoutPressTop() {
    // complete() sets m_pressTop to null, so the retained part is put back in use before anything
    // else touches the bar.
    m_pressTop = m_pressTopPart;
    if (!m_pressTop->getParent()) {  // removed by the last completion
        m_tile->addChild(m_pressTop, kZFill);
        // The spots come after it again, as in a new tile.
        for (auto* spot : m_spotPool) {
            m_tile->reorderChild(spot, kZFill);
        }
    }
    // The frame is taken before the size is read: the scale and m_topHeight both follow from the
    // current theme's picture.
    tileframes::retakeFrame(m_pressTop, themed("block_%s_long_press_top.png"));
    const auto size = m_pressTop->getContentSize();
    const float s = longtile::pressTopScale(m_cellWidth, size.width);
    m_pressTop->setScale(s);
    // Anchored at the bottom centre, so the bar's y is its lower edge and barTop() only has to add
    // m_topHeight.
    m_pressTop->setAnchorPoint(Vec2(0.5f, 0.0f));
    m_pressTop->setPosition(0.5f * m_cellWidth, 0.0f);
    m_pressTop->setVisible(false);
    m_topHeight = longtile::pressTopHeight(size.height, s);
}

void LongTileHold::layoutBody(int cells) {
    // Only the missing parts are made. With 3 in the pool and 5 cells, body_3 and body_4 are
    // added; with 2 cells nothing is made and the third part is hidden below.
    const int made = static_cast<int>(m_partPool.size());
    for (int i = made; i < cells; ++i) {
        auto* part = frameSprite(themed(bodyPattern(i, cells)));
        part->setName("body_" + std::to_string(i));
        m_partPool.push_back(part);
        m_tile->addChild(part, kZBody);
    }
    m_bodyParts.assign(m_partPool.begin(), m_partPool.begin() + cells);
    const float w = m_cellWidth;
    for (int i = 0; i < static_cast<int>(m_partPool.size()); ++i) {
        auto* part = m_partPool[i];
        if (i >= cells) {
            part->setVisible(false);
            continue;
        }
        // The picture depends on the cell count as well as the index: part 2 is the top (c) of a
        // 3-cell tile but a middle (b) of a 5-cell one, so every part in use takes its frame
        // again.
        tileframes::retakeFrame(part, themed(bodyPattern(i, cells)));
        const auto size = part->getContentSize();
        // The bottom and middle parts reach a point into the next cell so no
        // seam shows between them.
        const float partHeight = i == cells - 1 ? m_cellHeight : m_cellHeight + 1.0f;
        // Stretches the picture to the cell, so one 80 points wide in a 160-point column gets
        // scale 2. An empty picture keeps scale 1 instead of dividing by zero.
        part->setScale(size.width > 0 ? w / size.width : 1.0f,
                       size.height > 0 ? partHeight / size.height : 1.0f);
        part->setAnchorPoint(Vec2(0.5f, 0.0f));
        part->setPosition(0.5f * w, i * m_cellHeight);
        part->setVisible(true);
    }
}

void LongTileHold::layoutLabelAndFlash() {
    if (m_scoreLabel) {
        m_scoreLabel->setString("/0");
        m_scoreLabel->setColor(ThemeManager::getInstance()->getThemeScoreColor());
        // Set on every layout, because the fade of an earlier completion ends at opacity 0.
        m_scoreLabel->setOpacity(180);
        m_scoreLabel->setScale(0.9f);
        m_scoreLabel->setAnchorPoint(Vec2(0.5f, 0.0f));
        m_scoreLabel->setPosition(0.5f * m_tile->getContentSize().width, m_height + 20.0f);
        m_scoreLabel->setVisible(false);
    }
    if (m_flash) {
        m_flash->reset();
        m_flash->setPosition(0.5f * m_cellWidth, 0.0f);
    }
}

void LongTileHold::layoutLightSpots(SongNoteModel* mainNote,
                                    const std::vector<SongNoteModel*>& secondNotes) {
    m_lightSpots.clear();
    m_nextSpot = 0;
    // A single second note can have no spot, and without the main note there is no length to
    // measure the beats against.
    if (secondNotes.size() >= 2 && mainNote) {
        const int mainBeats = mainNote->getNoteBeats();
        // Sums the beats of all earlier entries, the first one and rests included, so a rest makes
        // no spot but still moves later ones up. For beats 2, 1 (rest), 1 under a main note of 4,
        // the only spot is placed at beat 3 of 4.
        int beatsBefore = 0;
        for (size_t j = 0; j < secondNotes.size(); ++j) {
            SongNoteModel* note = secondNotes[j];
            if (hasLightSpot(secondNotes, j)) {
                engine::Sprite* spot = nullptr;
                // The number of spots already in use is also the index of the next free one in the
                // pool.
                if (m_lightSpots.size() < m_spotPool.size()) {
                    spot = m_spotPool[m_lightSpots.size()];
                    tileframes::retakeFrame(spot, themed("block_%s_light_spot.png"));
                } else {
                    spot = frameSprite(themed("block_%s_light_spot.png"));
                    spot->setName("light_spot_" + std::to_string(m_spotPool.size()));
                    m_tile->addChild(spot, kZFill);
                    m_spotPool.push_back(spot);
                }
                spot->setPosition(0.5f * m_cellWidth,
                                  longtile::spotBaseY(beatsBefore, mainBeats, m_height));
                spot->setUserData(note);
                spot->setVisible(false);
                m_lightSpots.push_back(spot);
            }
            if (note) {
                beatsBefore += note->getNoteBeats();
            }
        }
    }
    // Spots left over from a longer note are hidden and forget their note, so none keeps a pointer
    // from an earlier layout.
    for (size_t k = m_lightSpots.size(); k < m_spotPool.size(); ++k) {
        m_spotPool[k]->setVisible(false);
        m_spotPool[k]->setUserData(nullptr);
    }
}

float LongTileHold::barTop() const {
    return (m_pressTop ? m_pressTop->getPositionY() : 0.0f) + m_topHeight;
}

// Needs a fresh layout: the shift is added to the spots' current positions, so a second start
// without one would move them twice.
void LongTileHold::start(float p) {
    const float y = longtile::pressTopStartY(p, m_height, m_topHeight);
    if (m_pressTop) {
        m_pressTop->setVisible(true);
        m_pressTop->setPositionY(y);
    }
    if (m_colorFill) {
        m_colorFill->setContentSize(engine::Size(m_cellWidth, y));
    }
    if (m_lightSpots.empty()) {
        return;
    }
    // One shift, worked out from the last spot, is applied to all, which keeps the distances
    // between them.
    const float shift =
        longtile::spotShift(y, m_topHeight, m_lightSpots.back()->getPositionY(), m_height);
    for (auto* spot : m_lightSpots) {
        spot->setPositionY(spot->getPositionY() + shift);
        spot->setVisible(true);
    }
}

int LongTileHold::passCoveredSpots() {
    const float b = barTop();
    const int spots = static_cast<int>(m_lightSpots.size());
    int passed = 0;
    // Stops at the first spot still above the bar, so it relies on the spots being ordered bottom
    // to top. With spots at 120, 200 and 300 and the bar's top at 210, two go out and m_nextSpot
    // becomes 2.
    while (m_nextSpot < spots && b >= m_lightSpots[m_nextSpot]->getPositionY()) {
        m_lightSpots[m_nextSpot]->setVisible(false);
        ++m_nextSpot;
        ++passed;
    }
    // A touch that covers no spot leaves the flash unstarted.
    if (m_nextSpot >= 1 && m_flash) {
        m_flash->setPositionY(b);
        m_flash->startSpot();
    }
    return passed;
}

// The top is tested with the bar's place before this frame's move, so completion is reported a
// frame after the bar crosses it. With height 400, bar top 395 and a move of 10, the bar goes to
// 405 now and reachedTop comes on the next call. It is reported again on each call until
// complete() is called.
LongTileHold::Step LongTileHold::advance(float dt, float speed) {
    Step step{0, false};
    if (m_complete) {
        return step;
    }
    const float move = speed * dt;
    const float topY = m_pressTop ? m_pressTop->getPositionY() : 0.0f;
    const float b = topY + m_topHeight;
    // Every spot the bar passes this frame goes out, in order: a long frame
    // (or a slow frame rate) may pass several.
    const int spots = static_cast<int>(m_lightSpots.size());
    // Runs before the test for the top, so the step that reports completion can also carry the
    // last spots passed.
    while (m_nextSpot < spots && m_lightSpots[m_nextSpot]->getPositionY() <= b + move) {
        m_lightSpots[m_nextSpot]->setVisible(false);
        ++m_nextSpot;
        ++step.spotsPassed;
    }
    if (step.spotsPassed > 0 && m_flash) {
        m_flash->startSpot();
    }
    if (b > m_height) {
        step.reachedTop = true;
        return step;
    }
    const float newY = topY + move;
    if (m_pressTop) {
        m_pressTop->setPositionY(newY);
    }
    if (m_flash) {
        m_flash->setPositionY(newY + m_topHeight);
    }
    if (m_colorFill) {
        // One point taller than the bar's lower edge, so the fill overlaps the bar and no gap
        // shows between them.
        m_colorFill->setContentSize(engine::Size(m_cellWidth, newY + 1.0f));
    }
    return step;
}

void LongTileHold::complete(int score) {
    // From here advance() returns an empty step, until a new layout clears the flag.
    m_complete = true;
    if (m_pressTop) {
        m_pressTop->removeFromParent();  // m_pressTopPart keeps it for reuse
        m_pressTop = nullptr;
    }
    if (m_colorFill) {
        m_colorFill->setContentSize(engine::Size(m_cellWidth, m_height));
    }
    if (m_scoreLabel) {
        // Ample room: the slash, a 32-bit int of up to 11 characters and the terminator take 13
        // bytes.
        char text[24];
        snprintf(text, sizeof text, "/%d", score);
        m_scoreLabel->setString(text);
        m_scoreLabel->setVisible(true);
        if (m_scoreFade) {
            m_scoreLabel->runAction(m_scoreFade);  // made with the tile: nothing is built now
        }
    }
}

// Lasts until the next layout, which shows the body again and restores the fill's full opacity.
void LongTileHold::dimAfterRelease() {
    for (auto* part : m_bodyParts) {
        part->setVisible(false);
    }
    if (m_colorFill) {
        m_colorFill->setOpacity(100);
    }
}

void LongTileHold::reskin() {
    auto* theme = ThemeManager::getInstance();
    if (m_colorFill) {
        m_colorFill->setColor(theme->getThemePressColor());
    }
    tileframes::retakeFrame(m_pressTop, themed("block_%s_long_press_top.png"));
    if (m_scoreLabel) {
        m_scoreLabel->setColor(theme->getThemeScoreColor());
    }
    // Only the parts in use are re-skinned; spare ones take the current theme's frame when
    // layoutBody() brings them back.
    const int parts = static_cast<int>(m_bodyParts.size());
    for (int i = 0; i < parts; ++i) {
        tileframes::retakeFrame(m_bodyParts[i], themed(bodyPattern(i, parts)));
    }
}
