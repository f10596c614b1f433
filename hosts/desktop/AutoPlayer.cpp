// The --autoplay player: which tile is due, where to put the finger, and the
// bookkeeping of taps and holds across frames.
#include "hosts/desktop/AutoPlayer.h"

#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/platform/GLView.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/GameScene.h"

namespace {
using Code = engine::EventTouch::EventCode;
}

AutoPlayer::AutoPlayer(engine::GLView* view, int missAfterRows)
    : m_view(view), m_missAfterRows(missAfterRows) {}

AutoPlayer::~AutoPlayer() {
    // No touch events at teardown: the tiles are only let go.
    for (auto* list : {&m_pending, &m_holds, &m_taps}) {
        for (const Touch& t : *list) {
            t.tile->release();
        }
    }
    if (m_field != nullptr) {
        m_field->release();
    }
}

BlocksLayer* AutoPlayer::currentField() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene != nullptr ? scene->getField() : nullptr;
}

void AutoPlayer::follow(BlocksLayer* field) {
    if (field == m_field) {
        return;
    }
    releaseAll();
    if (m_field != nullptr) {
        m_field->release();
        // The run's screen has gone before the player let go of its field:
        // the field's pictures go now rather than at the next screen.
        engine::Director::getInstance()->dropPicturesLeftUnused();
    }
    m_field = field;
    if (m_field != nullptr) {
        m_field->retain();
    }
    m_rowsPlayed = 0;
    m_lastRowIndex = -1;
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    m_isFirstSongRun = scene != nullptr && scene->getGameMode() == GAME_MODE_FIRST_SONG;
    m_reportedMode = GAME_MODE_SONG;
    m_reportedMiss = false;
    m_reportedOver = false;
}

void AutoPlayer::reportProgress() {
    if (!m_report || m_field == nullptr) {
        return;
    }
    const std::string rows = std::to_string(m_rowsPlayed) + " rows";
    const std::string score = "score " + std::to_string(m_field->getScoreTotal());
    const int mode = m_field->getGameMode();
    if (mode != m_reportedMode) {
        m_reportedMode = mode;
        if (mode == GAME_MODE_BONUS) {
            m_report("[autoplay] bonus after " + rows + ", " + score);
        }
        if (mode == GAME_MODE_ENDLESS) {
            m_report("[autoplay] endless after " + rows + ", " + score);
        }
    }
    if (isMissing() && !m_reportedMiss) {
        m_reportedMiss = true;
        m_report("[autoplay] stops touching after " + rows + ", " + score);
    }
    // A relive clears the end, so each end of the run is reported.
    const bool over = m_field->getIsGameOver();
    if (over && !m_reportedOver) {
        m_report("[autoplay] run over after " + rows + ", " + score);
    }
    m_reportedOver = over;
}

void AutoPlayer::releaseAll() {
    for (auto* list : {&m_pending, &m_holds, &m_taps}) {
        for (const Touch& t : *list) {
            m_view->handleTouch(Code::ENDED, t.id, t.point);
            t.tile->release();
        }
        list->clear();
    }
    m_pendingWasPlayed.clear();
}

void AutoPlayer::beforeFrame() {
    follow(currentField());
    if (m_field == nullptr || m_view == nullptr) {
        return;
    }
    reportProgress();
    for (const Touch& t : m_taps) {
        m_view->handleTouch(Code::ENDED, t.id, t.point);
        t.tile->release();
    }
    m_taps.clear();
    for (size_t i = 0; i < m_holds.size();) {
        BlockNode* tile = m_holds[i].tile;
        if (tile->isHoldComplete() || !tile->isTouched() || tile->getParent() == nullptr) {
            m_view->handleTouch(Code::ENDED, m_holds[i].id, m_holds[i].point);
            tile->release();
            m_holds.erase(m_holds.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // The start (or marked) tile is always touched, so a run with a row
    // limit, even of 0, starts and ends with its miss.
    if (m_field->getParent() != nullptr && (!isMissing() || !m_field->getIsStarted())) {
        touchNext();
    }
}

void AutoPlayer::afterFrame() {
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const Touch& t = m_pending[i];
        BlockNode* tile = t.tile;
        if (tile->getIsLongTile() && tile->isTouched() && !tile->isHoldComplete()) {
            m_holds.push_back(t);
        } else {
            m_taps.push_back(t);
        }
        if (!m_pendingWasPlayed[i] && tile->getIsPlayed() && !tile->getIsStartBlock()) {
            const auto* row = dynamic_cast<const BlockRow*>(tile->getParent());
            // By index: the field reuses a row that left for a later one.
            if (row != nullptr && row->getBlockRowIndex() != m_lastRowIndex &&
                row->getBlockType() == BLOCK_NORMAL) {
                m_lastRowIndex = row->getBlockRowIndex();
                ++m_rowsPlayed;
            }
        }
    }
    m_pending.clear();
    m_pendingWasPlayed.clear();
}

engine::Vec2 AutoPlayer::pointFor(BlockNode* tile) const {
    const float cellW = m_field->getCellWidth();
    const float cellH = m_field->getCellHeight();
    engine::Node* row = tile->getParent();
    const float x = row->getPositionX() + (tile->getColIndex() + 0.5f) * cellW;
    // Long tiles are touched low in their first cell, so the finger stays
    // on the tile while it rises.
    float y = row->getPositionY() + (tile->getIsLongTile() ? 0.3f : 0.5f) * cellH;
    if (y < 2.0f) {
        y = 2.0f;
    }
    return m_field->convertToWorldSpace(engine::Vec2(x, y));
}

void AutoPlayer::touch(BlockNode* tile) {
    const engine::Vec2 point = pointFor(tile);
    const int id = m_nextId++;
    if (m_nextId > 1000000) {
        m_nextId = 100;
    }
    tile->retain();  // its row may leave during the frame
    m_pending.push_back({id, tile, point});
    m_pendingWasPlayed.push_back(tile->getIsPlayed());
    m_view->handleTouch(Code::BEGAN, id, point);
}

// One new touch per frame: the start or marked tile; else the next black
// row's lowest unplayed tile once the row is in the bottom half cell; else
// a bonus tile that is on screen.
void AutoPlayer::touchNext() {
    const auto& rows = m_field->getRows();
    const float cell = m_field->getCellHeight();
    if (!m_field->getIsStarted()) {
        if (m_field->getIsGameOver()) {
            return;
        }
        for (auto* row : rows) {
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (BlockNode* t = row->getBlock(c);
                    t && t->getIsStartBlock() && !t->getIsPlayed()) {
                    return touch(t);
                }
            }
        }
        return;
    }
    if (BlockRow* next = m_field->getNextBlockForPlay();
        next && next->getPositionY() <= 0.5f * cell) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = next->getBlock(c); t && !t->getIsPlayed()) {
                return touch(t);
            }
        }
    }
    for (auto* row : rows) {
        if (row->getBlockType() != BLOCK_GOLD) {
            continue;
        }
        const float y = row->getPositionY();
        if (y > 0.5f * cell || y <= -0.9f * cell) {
            continue;
        }
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = row->getBlock(c); t && !t->getIsPlayed()) {
                return touch(t);
            }
        }
    }
}
