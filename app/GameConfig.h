// Screen geometry: every screen is laid out for a 720 x 1280 design device;
// the design resolution stretches that to the real screen's shape (wider
// screens get more width, taller ones more height) and the background scale
// makes a 720 x 1280 picture cover the whole screen.
#pragma once

#include "engine/math/Geometry.h"

class GameConfig {
public:
    // Must be called before the first getInstance().
    static void setDesignDeviceSize(const engine::Size& size);
    // The geometry, computed from the view's frame size on first use.
    static GameConfig* getInstance();
    // Applies the design resolution to the director's view, show-all.
    static void adpativeScreen();
    // Forgets the instance so the next getInstance() recomputes (tests).
    static void destroyInstance();

    virtual const engine::Size& getDesignResolutionSize() const { return m_designResolutionSize; }
    virtual void setDesignResolutionSize(const engine::Size& size) {
        m_designResolutionSize = size;
    }
    virtual float getBgScale() const { return m_bgScale; }
    virtual void setBgScale(float scale) { m_bgScale = scale; }
    virtual float getDesignWScale() const { return m_designWScale; }
    virtual void setDesignWScale(float scale) { m_designWScale = scale; }
    virtual float getDesignHScale() const { return m_designHScale; }
    virtual void setDesignHScale(float scale) { m_designHScale = scale; }

    // Computes the design resolution and scales for a frame of W x H pixels.
    void initData(const engine::Size& frameSize);

private:
    GameConfig() = default;
    void initData();

    engine::Size m_designResolutionSize;  // points
    float m_bgScale = 1.0f;               // uniform scale of full-screen backgrounds
    float m_designWScale = 1.0f;          // design width / 720
    float m_designHScale = 1.0f;          // design height / 1280
};
