// The flash of a long tile: two light pictures at the bar's top that burst
// when a second note sounds during a hold. The burst is animated by the
// node's own update rather than by actions, so that flashing from the hold
// update allocates nothing.
#pragma once

#include "engine/2d/Sprite.h"

class BlockSpot : public engine::Sprite {
public:
    // A hidden flash node half a cell wide; null when initialisation fails.
    static BlockSpot* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Shows the node and restarts the burst: picture 1 shrinks to 0.01 and
    // picture 2 grows to 3 in 0.2 s while it fades out in 0.3 s.
    void startSpot();
    // Hidden with no burst, as made (for a tile that is reused).
    void reset();

private:
    engine::Sprite* m_inner = nullptr;  // picture 1, shrinks
    engine::Sprite* m_outer = nullptr;  // picture 2, grows and fades
    bool m_bursting = false;            // a burst is running
    float m_elapsed = 0.0f;             // seconds since the burst started
};
