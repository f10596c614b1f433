// The progress bar: two progress-timer displays, the background at 100 %
// and the progress picture at the chosen percentage and direction.
#include "gui/qelUIProgressBar.h"

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Sprite.h"
#include "gui/qelSprite.h"

namespace {

// A display of one picture, or null for no picture.
engine::ProgressTimer* makeDisplay(const char* picture) {
    if (picture == nullptr) {
        return nullptr;
    }
    // Only a null name gives no display. An empty or unloadable name still gives one, built around
    // the empty sprite that qel_CreateSprite returns.
    return engine::ProgressTimer::create(qel_CreateSprite(picture));
}

}  // namespace

qelUIProgressBar* qelUIProgressBar::create(const char* progressPicture,
                                           const char* backgroundPicture) {
    auto* bar = new qelUIProgressBar();
    bar->setProgressBg(backgroundPicture);
    bar->setProgress(progressPicture);
    // On failure the bar is not yet in the autorelease pool, so it is deleted directly.
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    bar->setProgressType(engine::ProgressTimer::Type::BAR);
    return bar;
}

qelUIProgressBar::~qelUIProgressBar() = default;

// With a null picture the method returns before setContentSize(), so the bar keeps the size of its
// last background.
void qelUIProgressBar::setProgressBg(const char* picture) {
    if (m_bgDisplay != nullptr) {
        removeChild(m_bgDisplay);
        m_bgDisplay = nullptr;
    }
    m_bgDisplay = makeDisplay(picture);
    if (m_bgDisplay == nullptr) {
        return;
    }
    m_bgDisplay->setAnchorPoint(m_displayAnchor);
    addChild(m_bgDisplay, 0);
    setContentSize(m_bgDisplay->getContentSize());
    // The later percentage setters and animations touch only the progress display, so the
    // background stays whole.
    m_bgDisplay->setPercentage(100);
    applyDirection(m_bgDisplay);
}

void qelUIProgressBar::setProgress(const char* picture) {
    // These defaults serve the first picture. For a replacement, kind and percentage are read from
    // the old display before removeChild(), which may destroy it. The tint is not carried over, so
    // setProgressColor() must be called again after a change of picture.
    auto type = engine::ProgressTimer::Type::BAR;
    float percentage = 0;
    if (m_progressDisplay != nullptr) {
        type = m_progressDisplay->getType();
        percentage = m_progressDisplay->getPercentage();
        removeChild(m_progressDisplay);
        m_progressDisplay = nullptr;
    }
    m_progressDisplay = makeDisplay(picture);
    if (m_progressDisplay == nullptr) {
        return;
    }
    m_progressDisplay->setType(type);
    m_progressDisplay->setPercentage(percentage);
    m_progressDisplay->setAnchorPoint(m_displayAnchor);
    addChild(m_progressDisplay, 1);
    setDirection(m_direction);
}

// The midpoint is the edge that stays fixed, in 0 to 1 across the picture, and the change rate
// picks the axis that grows; an axis with rate 0 is shown in full. For example, DIR_RIGHT_TO_LEFT
// at 25 % has its midpoint at x = 1 and rate (1, 0), so the rightmost quarter shows at full
// height.
void qelUIProgressBar::applyDirection(engine::ProgressTimer* display) const {
    switch (m_direction) {
        case DIR_RIGHT_TO_LEFT:
            display->setMidpoint(engine::Vec2(1, 0));
            display->setBarChangeRate(engine::Vec2(1, 0));
            break;
        case DIR_TOP_TO_BOTTOM:
            display->setMidpoint(engine::Vec2(0, 1));
            display->setBarChangeRate(engine::Vec2(0, 1));
            break;
        case DIR_BOTTOM_TO_TOP:
            display->setMidpoint(engine::Vec2(0, 0));
            display->setBarChangeRate(engine::Vec2(0, 1));
            break;
        case DIR_LEFT_TO_RIGHT:
        // A value outside the enum is drawn from the left too, though getDirection() still returns
        // it as it was set.
        default:
            display->setMidpoint(engine::Vec2(0, 0));
            display->setBarChangeRate(engine::Vec2(1, 0));
            break;
    }
}

void qelUIProgressBar::setDirection(eProgressDirection direction) {
    m_direction = direction;
    if (m_bgDisplay != nullptr) {
        applyDirection(m_bgDisplay);
    }
    if (m_progressDisplay != nullptr) {
        applyDirection(m_progressDisplay);
        m_progressDisplay->setPercentage(m_progressDisplay->getPercentage());
    }
}

// Without a progress picture the value is dropped, not remembered: a picture set later starts at
// 0.
void qelUIProgressBar::setPercentage(float percentage) {
    if (m_progressDisplay != nullptr) {
        m_progressDisplay->setPercentage(percentage);
    }
}

float qelUIProgressBar::getPercentage() const {
    return m_progressDisplay != nullptr ? m_progressDisplay->getPercentage() : 0;
}

// Also dropped without a picture; setProgress() then starts the next one as BAR.
void qelUIProgressBar::setProgressType(engine::ProgressTimer::Type type) {
    if (m_progressDisplay != nullptr) {
        m_progressDisplay->setType(type);
    }
}

void qelUIProgressBar::setProgressColor(const engine::Color3B& color) {
    if (m_progressDisplay != nullptr) {
        m_progressDisplay->setColor(color);
    }
}

// The anchor is stored as well as applied, so that displays made later by setProgressBg() and
// setProgress() take it too.
void qelUIProgressBar::setAnchorPoint(const engine::Vec2& anchor) {
    m_displayAnchor = anchor;
    if (m_bgDisplay != nullptr) {
        m_bgDisplay->setAnchorPoint(anchor);
    }
    if (m_progressDisplay != nullptr) {
        m_progressDisplay->setAnchorPoint(anchor);
    }
}

// The base call covers only actions run on the bar node. The percentage animations run on
// m_progressDisplay, so they have to be stopped there.
void qelUIProgressBar::stopAllActions() {
    Node::stopAllActions();
    if (m_bgDisplay != nullptr) {
        m_bgDisplay->stopAllActions();
    }
    if (m_progressDisplay != nullptr) {
        m_progressDisplay->stopAllActions();
    }
}

// Stopping first keeps two animations from driving the same percentage. The callback of an
// interrupted animation never runs, because it is the last step of the sequence that was stopped.
// Without a progress picture there is nothing to animate, and the callback runs at once, before
// this method returns, so a caller waiting for it still goes on.
void qelUIProgressBar::runProgressAction(engine::ActionInterval* action,
                                         const std::function<void()>& callback) {
    stopAllActions();
    if (m_progressDisplay == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    if (callback) {
        // The lambda keeps its own copy of the callback, as the caller's object may be gone when
        // the animation ends.
        m_progressDisplay->runAction(engine::Sequence::create(
            action, engine::CallFunc::create([callback]() { callback(); }), nullptr));
    } else {
        m_progressDisplay->runAction(action);
    }
}

// Starts from wherever the display stands. If a run from 0 to 80 is interrupted halfway, at 40, a
// call with toPercent 100 goes from 40 to 100.
void qelUIProgressBar::animToVal(float duration, float toPercent,
                                 const std::function<void()>& callback) {
    runProgressAction(engine::ProgressTo::create(duration, toPercent), callback);
}

void qelUIProgressBar::animFromValToVal(float duration, float fromPercent, float toPercent,
                                        const std::function<void()>& callback) {
    runProgressAction(engine::ProgressFromTo::create(duration, fromPercent, toPercent), callback);
}
