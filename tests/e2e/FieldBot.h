// A bot that plays a tile field through the test driver's touches: it taps
// the start tile (or the marked tile of a paused or relived run), touches
// the next row's tiles as they reach the bottom of the screen, holds long
// tiles until their hold completes, takes both halves of double rows and
// every bonus tile. It keeps the tiles it touched so that a test can add up
// their scores. The benchmark of the field's update uses it too.
#pragma once

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlocksLayer.h"

namespace e2e {

class FieldBot {
public:
    FieldBot(engine::testing::TestApp& app, BlocksLayer* field) : app_(app), field_(field) {}

    // false: stop touching anything (to miss on purpose); holds are kept.
    void setPlaying(bool playing) { playing_ = playing; }

    // Called right after a tile accepted the bot's touch.
    std::function<void(BlockNode*)> onTouched;

    // Decides this frame's touches, then steps one frame of dt seconds.
    void frame(float dt = 1.0f / 60.0f) {
        releaseTaps();
        releaseCompletedHolds();
        if (playing_) touchNext();
        app_.step(1, dt);
        settlePending();
    }

    // Black tiles the bot has touched and that took the touch.
    int blackTilesTouched() const { return blackTiles_; }
    // Bonus tiles the bot has touched, by type.
    int goldTouched() const { return gold_; }
    int diamondsTouched() const { return diamonds_; }
    // The sum of the scores of every tile the bot touched.
    int scoreOfTouchedTiles() const {
        int sum = 0;
        for (auto* tile : touched_) sum += tile->getScore();
        return sum;
    }
    bool isHolding() const { return !holds_.empty(); }

private:
    struct Hold {
        int id;
        BlockNode* tile;  // kept alive by touched_
        engine::Vec2 point;
    };
    struct Tap {
        int id;
        engine::Vec2 point;
    };

    float cell() const { return field_->getCellHeight(); }

    void releaseTaps() {
        for (const auto& t : taps_) app_.touchUp(t.id, t.point);
        taps_.clear();
    }

    void releaseCompletedHolds() {
        for (size_t i = 0; i < holds_.size();) {
            if (holds_[i].tile->isHoldComplete() || !holds_[i].tile->isTouched()) {
                app_.touchUp(holds_[i].id, holds_[i].point);
                holds_.erase(holds_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }

    // The point where a tile is touched: its lowest cell, kept on screen.
    engine::Vec2 pointFor(BlockNode* tile) const {
        auto* row = tile->getParent();
        const float x = row->getPositionX() + (tile->getColIndex() + 0.5f) * field_->getCellWidth();
        const float up = tile->getIsLongTile() ? 0.3f : 0.5f;
        float y = row->getPositionY() + up * cell();
        if (y < 2.0f) y = 2.0f;
        return field_->convertToWorldSpace(engine::Vec2(x, y));
    }

    void touch(BlockNode* tile) {
        const engine::Vec2 p = pointFor(tile);
        const int id = nextId_++;
        pending_.push_back({id, tile, p});
        pendingWasPlayed_.push_back(tile->getIsPlayed());
        tile->retain();  // until settled: its row may leave during the frame
        app_.touchDown(id, p);
    }

    // After the frame: which touches a tile took, and which are holds.
    void settlePending() {
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Hold& h = pending_[i];
            BlockNode* tile = h.tile;
            if (tile->getIsLongTile() && tile->isTouched() && !tile->isHoldComplete()) {
                holds_.push_back(h);
            } else {
                taps_.push_back({h.id, h.point});
            }
            if (!pendingWasPlayed_[i] && tile->getIsPlayed()) {
                touched_.pushBack(tile);
                switch (tile->getBlockType()) {
                    case BLOCK_NORMAL:
                        ++blackTiles_;
                        break;
                    case BLOCK_GOLD:
                        ++gold_;
                        break;
                    case BLOCK_DIAMOND:
                        ++diamonds_;
                        break;
                    default:
                        break;
                }
                if (onTouched) onTouched(tile);
            }
            tile->release();
        }
        pending_.clear();
        pendingWasPlayed_.clear();
    }

    // One new touch per frame: the start or marked tile, else the next black
    // row's lowest unplayed tile once it is near the bottom, else a bonus tile.
    void touchNext() {
        const auto& rows = field_->getRows();
        if (!field_->getIsStarted()) {
            if (field_->getIsGameOver()) return;
            for (auto* row : rows)
                for (int c = 0; c < BlockRow::kColumns; ++c)
                    if (auto* t = row->getBlock(c); t && t->getIsStartBlock() && !t->getIsPlayed())
                        return touch(t);
            return;
        }
        if (BlockRow* next = field_->getNextBlockForPlay();
            next && next->getPositionY() <= 0.5f * cell()) {
            for (int c = 0; c < BlockRow::kColumns; ++c)
                if (auto* t = next->getBlock(c); t && !t->getIsPlayed()) return touch(t);
        }
        for (auto* row : rows) {
            if (row->getBlockType() != BLOCK_GOLD) continue;
            const float y = row->getPositionY();
            if (y > 0.5f * cell() || y <= -0.9f * cell()) continue;
            for (int c = 0; c < BlockRow::kColumns; ++c)
                if (auto* t = row->getBlock(c); t && !t->getIsPlayed()) return touch(t);
        }
    }

    engine::testing::TestApp& app_;
    BlocksLayer* field_;
    bool playing_ = true;
    int nextId_ = 1;
    std::vector<Hold> holds_;
    std::vector<Tap> taps_;
    std::vector<Hold> pending_;           // touched this frame, not yet settled
    std::vector<bool> pendingWasPlayed_;  // played flag before each pending touch
    engine::Vector<BlockNode*> touched_;  // retained so scores can be read later
    int blackTiles_ = 0;
    int gold_ = 0;
    int diamonds_ = 0;
};

}  // namespace e2e
