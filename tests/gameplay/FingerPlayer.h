// A player's fingers on a tile field, pressed through the view and the
// dispatcher as a real touch is: each tile of a row that reaches the bottom
// is pressed, and lifted a frame later, or once a long tile's hold is
// complete. The endless-play allocation test and bench_field play with it;
// it keeps its room, so a step allocates nothing.
// Relies on: the field standing at the design origin, the engine's TestApp.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/testing/TestApp.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"

namespace gameplay_test {

class FingerPlayer {
public:
    explicit FingerPlayer(engine::testing::TestApp& app) : m_app(app) { m_fingers.reserve(8); }

    // Lifts the fingers whose tiles are done, then presses every tile not
    // yet played of the rows in the bottom half cell; returns how many it
    // pressed.
    int step(BlocksLayer& field) {
        for (size_t i = 0; i < m_fingers.size();) {
            BlockNode* t = m_fingers[i].tile;
            if (t->getIsLongTile() && t->isTouched() && !t->isHoldComplete()) {
                ++i;
                continue;
            }
            m_app.touchUp(m_fingers[i].id, m_fingers[i].point);
            m_fingers.erase(m_fingers.begin() + static_cast<long>(i));
        }
        const float h = field.getCellHeight();
        int pressed = 0;
        for (auto* row : field.getRows()) {
            if (row->getPositionY() > 0.5f * h) {
                break;
            }
            for (int c = 0; c < BlockRow::kColumns; ++c) {
                if (auto* t = row->getBlock(c); t && !t->getIsPlayed()) {
                    // A long tile is held below its middle, in its first cell.
                    const float up = t->getIsLongTile() ? 0.3f : 0.5f;
                    const engine::Vec2 p((c + 0.5f) * field.getCellWidth(),
                                         std::max(2.0f, row->getPositionY() + up * h));
                    m_nextId = m_nextId % 8 + 1;
                    m_app.touchDown(m_nextId, p);
                    m_fingers.push_back({m_nextId, p, t});
                    ++pressed;
                }
            }
        }
        return pressed;
    }

    // Lifts every finger (before the field they touch goes).
    void liftAll() {
        for (const Finger& f : m_fingers) {
            m_app.touchUp(f.id, f.point);
        }
        m_fingers.clear();
    }

private:
    struct Finger {
        int id;
        engine::Vec2 point;  // design points
        BlockNode* tile;
    };
    engine::testing::TestApp& m_app;
    std::vector<Finger> m_fingers;
    int m_nextId = 0;  // ids 1 to 8, in turn
};

}  // namespace gameplay_test
