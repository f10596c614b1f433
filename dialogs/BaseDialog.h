// The base of the game's picture-panel dialogs: a full-screen layer that dims
// what lies behind it, swallows every touch, pops in a background panel (with
// an optional top decoration, a title, a close button and a confirm button)
// and removes itself when closed. Relies on MySprite, qel_CreateSprite and
// the engine's nine-slice sprite and button; main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/2d/Layer.h"

namespace engine {
class Label;
class Sprite;
namespace ui {
class Button;
class Scale9Sprite;
}  // namespace ui
}  // namespace engine
class MySprite;

class BaseDialog : public engine::Layer {
public:
    // Receives the dialog.
    using DialogCallback = std::function<void(engine::Ref*)>;

    ~BaseDialog() override;

    // Panel picture; empty means "img/dialog_bg.png".
    virtual std::string getBgPNG() const { return m_bgPNG; }
    virtual void setBgPNG(std::string name) { m_bgPNG = std::move(name); }
    // Decoration whose top edge lies on the panel's top edge; empty = none.
    virtual std::string getTopBgPNG() const { return m_topBgPNG; }
    virtual void setTopBgPNG(std::string name) { m_topBgPNG = std::move(name); }
    // Title picture; wins over the title label. Retained; may be null.
    virtual engine::Sprite* getTitle() const { return m_title; }
    virtual void setTitle(engine::Sprite* title);
    // Title text (e.g. a MultiLangLabelTTF). Retained; may be null.
    virtual engine::Label* getTitleLabelTTF() const { return m_titleLabelTTF; }
    virtual void setTitleLabelTTF(engine::Label* label);
    // Button at the panel's foot that confirms. Retained; may be null.
    virtual engine::ui::Button* getConfirmBtn() const { return m_confirmBtn; }
    virtual void setConfirmBtn(engine::ui::Button* button);
    // Close button: the dismiss callback (if any), then the dialog is removed.
    virtual void onCancelClick(engine::Ref* sender);
    // Confirm button: with a confirm callback, calls it and removes the
    // dialog; without one, does nothing.
    virtual void onConfirmClick(engine::Ref* sender);

    void setConfirmCallback(const DialogCallback& callback) { m_confirmCallback = callback; }
    void setDismissCallback(const DialogCallback& callback) { m_dismissCallback = callback; }

    // Builds the view and starts swallowing touches.
    void onEnter() override;

    // The built children; null until the dialog has entered the stage.
    engine::Sprite* getBgSprite() const { return m_bgSprite; }
    engine::Sprite* getTopBgSprite() const { return m_topBgSprite; }
    MySprite* getCloseButton() const { return m_closeBtn; }

protected:
    BaseDialog() = default;
    // Removes the dialog from its parent; it stays alive until the frame ends.
    void closeDialog();

    const DialogCallback& confirmCallback() const { return m_confirmCallback; }
    const DialogCallback& dismissCallback() const { return m_dismissCallback; }

private:
    void initView();

    std::string m_bgPNG;                         // "" = "img/dialog_bg.png"
    std::string m_topBgPNG;                      // "" = no decoration
    engine::Sprite* m_title = nullptr;           // retained; may be null
    engine::Label* m_titleLabelTTF = nullptr;    // retained; may be null
    engine::ui::Button* m_confirmBtn = nullptr;  // retained; may be null
    engine::Sprite* m_bgSprite = nullptr;        // child; null before onEnter
    engine::Sprite* m_topBgSprite = nullptr;     // child of the panel; may be null
    MySprite* m_closeBtn = nullptr;              // child of the panel; may be null
    DialogCallback m_confirmCallback;
    DialogCallback m_dismissCallback;
    bool m_isViewBuilt = false;  // the view is built on the first entry only
};

// Adds the dimming mask "mask" to a dialog: the "mask.9.png" nine-patch,
// window sized, centred, opacity 150, at local z -1. Returns it (owned by
// the dialog).
engine::ui::Scale9Sprite* create_9scale_mask(engine::Node* dialog);

// Runs the panel pop-in: up to 1.05 in 0.15 s, back to 1.0 in 0.1 s.
void runDialogPopIn(engine::Node* panel);

// Makes a layer swallow every touch that reaches it (the dialogs' modality).
void swallowAllTouches(engine::Node* layer);

// The back key's way to close a dialog: among parent's children named one of
// names, removes the one drawn on top (highest z-order, then latest added)
// without running its callbacks. False when none of them is open.
bool closeTopmostDialog(engine::Node* parent, std::initializer_list<const char*> names);
