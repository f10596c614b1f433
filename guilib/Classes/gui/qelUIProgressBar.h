// The toolkit's progress bar: a background picture with a progress picture
// over it that is revealed in proportion to a percentage, growing from one
// of four sides. Both pictures are drawn by the engine's progress-timer
// nodes; the bar node itself only holds them. Relies on qel_CreateSprite.
#pragma once

#include <functional>

#include "engine/2d/Node.h"
#include "engine/2d/ProgressTimer.h"

class qelUIProgressBar : public engine::Node {
public:
    // The side the bar grows from.
    enum eProgressDirection : int {
        DIR_LEFT_TO_RIGHT = 0,
        DIR_RIGHT_TO_LEFT = 1,
        DIR_TOP_TO_BOTTOM = 2,
        DIR_BOTTOM_TO_TOP = 3,
    };

    // A bar of the two pictures (names as qel_CreateSprite takes them; a
    // missing picture shows nothing), at 0 %, growing from the left.
    static qelUIProgressBar* create(const char* progressPicture, const char* backgroundPicture);

    // Replaces the background; null removes it. The bar takes the picture's size.
    void setProgressBg(const char* picture);
    // Replaces the progress picture; null removes it. The new picture keeps
    // the direction, the kind and the percentage of the old one.
    void setProgress(const char* picture);
    // Chooses the side the bar grows from; the drawing follows at once.
    void setDirection(eProgressDirection direction);
    eProgressDirection getDirection() const { return m_direction; }
    // 0-100; 0 without a progress picture.
    void setPercentage(float percentage);
    float getPercentage() const;
    // Radial or bar, for the progress picture.
    void setProgressType(engine::ProgressTimer::Type type);
    // Tints the progress picture.
    void setProgressColor(const engine::Color3B& color);
    // Anchors both pictures (not the bar node) on the bar's origin.
    void setAnchorPoint(const engine::Vec2& anchor) override;

    // Stops every running animation, then animates to toPercent over
    // duration seconds and runs callback (if any) afterwards.
    void animToVal(float duration, float toPercent, const std::function<void()>& callback = {});
    // The same, starting from fromPercent.
    void animFromValToVal(float duration, float fromPercent, float toPercent,
                          const std::function<void()>& callback = {});
    // Stops the actions of the bar and of both pictures.
    void stopAllActions();

protected:
    qelUIProgressBar() = default;
    ~qelUIProgressBar() override;

private:
    // Midpoint and change rate of the current direction on one display.
    void applyDirection(engine::ProgressTimer* display) const;
    void runProgressAction(engine::ActionInterval* action, const std::function<void()>& callback);

    engine::ProgressTimer* m_bgDisplay = nullptr;        // child at z 0, shown whole; may be null
    engine::ProgressTimer* m_progressDisplay = nullptr;  // child at z 1; may be null
    eProgressDirection m_direction = DIR_LEFT_TO_RIGHT;
    engine::Vec2 m_displayAnchor{0.5f, 0.5f};  // anchor both displays take
};
