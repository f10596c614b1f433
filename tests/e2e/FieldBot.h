// A bot that plays a tile field through the test driver's touches: it taps
// the start tile (or the marked tile of a paused or relived run), touches
// the next row's tiles as they reach the bottom of the screen, holds long
// tiles until their hold completes, takes both halves of double rows and
// every bonus tile. It keeps the score of every tile it touched, as it
// stands when the tile's row leaves (the field reuses the tile for a later
// row), so that a test can add them up.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"

namespace e2e {

class FieldBot {
public:
    FieldBot(engine::testing::TestApp& app, BlocksLayer* field) : m_app(app), m_field(field) {}

    // false: stop touching anything (to miss on purpose); holds are kept.
    void setPlaying(bool playing) { m_playing = playing; }

    // Called right after a tile accepted the bot's touch.
    std::function<void(BlockNode*)> onTouched;

    // Decides this frame's touches, then steps one frame of dt seconds.
    void frame(float dt = 1.0f / 60.0f) {
        releaseTaps();
        releaseCompletedHolds();
        if (m_playing) {
            touchNext();
        }
        m_app.step(1, dt);
        settlePending();
        followScores();
    }

    // Black tiles the bot has touched and that took the touch.
    int blackTilesTouched() const { return m_blackTiles; }
    // Bonus tiles the bot has touched, by type.
    int goldTouched() const { return m_gold; }
    int diamondsTouched() const { return m_diamonds; }
    // The sum of the scores of every tile the bot touched.
    int scoreOfTouchedTiles() const {
        int sum = 0;
        for (const auto& t : m_touched) {
            sum += t.score;
        }
        return sum;
    }
    bool isHolding() const { return !m_holds.empty(); }

private:
    struct Hold {
        int id;
        BlockNode* tile;  // kept alive by m_touched
        engine::Vec2 point;
    };
    struct Tap {
        int id;
        engine::Vec2 point;
    };

    float cell() const { return m_field->getCellHeight(); }

    void releaseTaps() {
        for (const auto& t : m_taps) {
            m_app.touchUp(t.id, t.point);
        }
        m_taps.clear();
    }

    void releaseCompletedHolds() {
        for (size_t i = 0; i < m_holds.size();) {
            if (m_holds[i].tile->isHoldComplete() || !m_holds[i].tile->isTouched()) {
                m_app.touchUp(m_holds[i].id, m_holds[i].point);
                m_holds.erase(m_holds.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }

    // The point where a tile is touched: its lowest cell, kept on screen.
    engine::Vec2 pointFor(BlockNode* tile) const {
        auto* row = tile->getParent();
        const float x =
            row->getPositionX() + (tile->getColIndex() + 0.5f) * m_field->getCellWidth();
        const float up = tile->getIsLongTile() ? 0.3f : 0.5f;
        float y = row->getPositionY() + up * cell();
        if (y < 2.0f) {
            y = 2.0f;
        }
        return m_field->convertToWorldSpace(engine::Vec2(x, y));
    }

    void touch(BlockNode* tile) {
        const engine::Vec2 p = pointFor(tile);
        const int id = m_nextId++;
        m_pending.push_back({id, tile, p});
        m_pendingWasPlayed.push_back(tile->getIsPlayed());
        tile->retain();  // until settled: its row may leave during the frame
        m_app.touchDown(id, p);
    }

    // After the frame: which touches a tile took, and which are holds.
    void settlePending() {
        for (size_t i = 0; i < m_pending.size(); ++i) {
            const Hold& h = m_pending[i];
            BlockNode* tile = h.tile;
            if (tile->getIsLongTile() && tile->isTouched() && !tile->isHoldComplete()) {
                m_holds.push_back(h);
            } else {
                m_taps.push_back({h.id, h.point});
            }
            if (!m_pendingWasPlayed[i] && tile->getIsPlayed()) {
                m_touchedTiles.pushBack(tile);
                m_open.push_back(m_touched.size());
                m_touched.push_back({tile, tile->getRowIndex(), tile->getScore()});
                switch (tile->getBlockType()) {
                    case BLOCK_NORMAL:
                        ++m_blackTiles;
                        break;
                    case BLOCK_GOLD:
                        ++m_gold;
                        break;
                    case BLOCK_DIAMOND:
                        ++m_diamonds;
                        break;
                    default:
                        break;
                }
                if (onTouched) {
                    onTouched(tile);
                }
            }
            tile->release();
        }
        m_pending.clear();
        m_pendingWasPlayed.clear();
    }

    // The scores of the touched tiles still in play: a tile that is no longer
    // played, or stands in another row, has been reused and its score is final.
    void followScores() {
        for (size_t i = 0; i < m_open.size();) {
            Touched& t = m_touched[m_open[i]];
            if (t.tile->getIsPlayed() && t.tile->getRowIndex() == t.rowIndex) {
                t.score = t.tile->getScore();
                ++i;
            } else {
                m_open.erase(m_open.begin() + static_cast<long>(i));
            }
        }
    }

    // One new touch per frame: the start or marked tile, else the next black
    // row's lowest unplayed tile once it is near the bottom, else a bonus tile.
    void touchNext() {
        const auto& rows = m_field->getRows();
        if (!m_field->getIsStarted()) {
            if (m_field->getIsGameOver()) {
                return;
            }
            for (auto* row : rows) {
                for (int c = 0; c < BlockRow::kColumns; ++c) {
                    if (auto* t = row->getBlock(c);
                        t && t->getIsStartBlock() && !t->getIsPlayed()) {
                        return touch(t);
                    }
                }
            }
            return;
        }
        if (BlockRow* next = m_field->getNextBlockForPlay();
            next && next->getPositionY() <= 0.5f * cell()) {
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (auto* t = next->getBlock(c); t && !t->getIsPlayed()) {
                    return touch(t);
                }
            }
        }
        for (auto* row : rows) {
            if (row->getBlockType() != BLOCK_GOLD) {
                continue;
            }
            const float y = row->getPositionY();
            if (y > 0.5f * cell() || y <= -0.9f * cell()) {
                continue;
            }
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (auto* t = row->getBlock(c); t && !t->getIsPlayed()) {
                    return touch(t);
                }
            }
        }
    }

    engine::testing::TestApp& m_app;
    BlocksLayer* m_field;
    bool m_playing = true;
    int m_nextId = 1;
    std::vector<Hold> m_holds;
    std::vector<Tap> m_taps;
    std::vector<Hold> m_pending;           // touched this frame, not yet settled
    std::vector<bool> m_pendingWasPlayed;  // played flag before each pending touch
    struct Touched {
        BlockNode* tile;  // kept alive by m_touchedTiles
        int rowIndex;     // the row it was touched in
        int score;        // as last seen in that row
    };
    std::vector<Touched> m_touched;
    std::vector<size_t> m_open;                 // indices into m_touched still in play
    engine::Vector<BlockNode*> m_touchedTiles;  // retained so scores can be followed
    int m_blackTiles = 0;
    int m_gold = 0;
    int m_diamonds = 0;
};

}  // namespace e2e
