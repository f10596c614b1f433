// The base of the game's plain-panel dialogs: a full-screen layer that
// swallows every touch and, when given a size, dims what lies behind it and
// pops in a white nine-patch panel of that size with an optional close
// button. Derived dialogs override initView and call this one first.
// Relies on MySprite and the engine's nine-slice sprite; main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/2d/Layer.h"

namespace engine::ui {
class Scale9Sprite;
}  // namespace engine::ui
class MySprite;

class NinePNGBaseDialog : public engine::Layer {
public:
    // Receives the dialog.
    using DialogCallback = std::function<void(engine::Ref*)>;

    ~NinePNGBaseDialog() override;

    // Builds the mask, panel and close button (when the size is not zero).
    virtual void initView();
    // Panel size in points; 0 × 0 (the default) shows no mask and no panel.
    virtual engine::Size getBgSize() const { return m_bgSize; }
    virtual void setBgSize(engine::Size size) { m_bgSize = size; }
    // Close button picture; empty (the default) = no close button.
    virtual std::string getCancelPNG() const { return m_cancelPNG; }
    virtual void setCancelPNG(std::string name) { m_cancelPNG = std::move(name); }
    // Close button: the dismiss callback (if any), then the dialog is removed.
    virtual void onCancelClick(engine::Ref* sender);

    void setDismissCallback(const DialogCallback& callback) { m_dismissCallback = callback; }

    // Builds the view (the derived initView) and starts swallowing touches.
    void onEnter() override;

    // The built children; null until the view is built (or without a size).
    engine::ui::Scale9Sprite* getBgSprite() const { return m_bgSprite; }
    MySprite* getCloseButton() const { return m_closeBtn; }

protected:
    NinePNGBaseDialog() = default;
    // Removes the dialog from its parent; it stays alive until the frame ends.
    void closeDialog();

    const DialogCallback& dismissCallback() const { return m_dismissCallback; }

private:
    engine::Size m_bgSize;                           // points; 0 × 0 = no panel
    std::string m_cancelPNG;                         // "" = no close button
    engine::ui::Scale9Sprite* m_bgSprite = nullptr;  // child; may be null
    MySprite* m_closeBtn = nullptr;                  // child of the panel; may be null
    DialogCallback m_dismissCallback;
    bool m_isViewBuilt = false;  // the view is built on the first entry only
};
