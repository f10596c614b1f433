// The picture-panel dialog base and the helpers both dialog bases share:
// the dimming mask, the pop-in and the touch-swallowing listener.
#include "dialogs/BaseDialog.h"

#include "dialogs/MySprite.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "gui/qelSprite.h"

namespace {

const char* const kDefaultBgPNG = "img/dialog_bg.png";
const char* const kCancelPNG = "img/dialog_cancel.png";
const char* const kMaskFrame = "mask.9.png";
constexpr uint8_t kMaskOpacity = 150;  // of 255
constexpr float kPanelY = 0.54f;       // panel centre, fraction of the window height

// Stores a retained node pointer, releasing the one it replaces.
template <class T>
void retainInto(T*& slot, T* value) {
    if (value == slot) {
        return;
    }
    if (value) {
        value->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = value;
}

}  // namespace

engine::ui::Scale9Sprite* create_9scale_mask(engine::Node* dialog) {
    auto* mask =
        engine::ui::Scale9Sprite::createWithSpriteFrameName(kMaskFrame, engine::Rect(2, 2, 2, 2));
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    mask->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mask->setContentSize(win);
    mask->setPosition(win.width * 0.5f, win.height * 0.5f);
    mask->setOpacity(kMaskOpacity);
    mask->setName("mask");
    dialog->addChild(mask, -1);
    return mask;
}

void runDialogPopIn(engine::Node* panel) {
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.05f),
                                              engine::ScaleTo::create(0.1f, 1.0f), nullptr));
}

void swallowAllTouches(engine::Node* layer) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, layer);
}

bool closeTopmostDialog(engine::Node* parent, std::initializer_list<const char*> names) {
    if (parent == nullptr) {
        return false;
    }
    parent->sortAllChildren();  // draw order: the last one is on top
    const auto& children = parent->getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        engine::Node* child = children.at(i);
        for (const char* name : names) {
            if (child->getName() == name) {
                child->retain();  // the key may come from inside one of its callbacks
                child->autorelease();
                child->removeFromParent();
                return true;
            }
        }
    }
    return false;
}

BaseDialog::~BaseDialog() {
    retainInto<engine::Sprite>(m_title, nullptr);
    retainInto<engine::Label>(m_titleLabelTTF, nullptr);
    retainInto<engine::ui::Button>(m_confirmBtn, nullptr);
}

void BaseDialog::setTitle(engine::Sprite* title) {
    retainInto(m_title, title);
}

void BaseDialog::setTitleLabelTTF(engine::Label* label) {
    retainInto(m_titleLabelTTF, label);
}

void BaseDialog::setConfirmBtn(engine::ui::Button* button) {
    retainInto(m_confirmBtn, button);
}

void BaseDialog::closeDialog() {
    // The close and confirm handlers run inside a child's touch callback:
    // keep the dialog (and so the child) alive until the frame ends.
    retain();
    autorelease();
    removeFromParent();
}

void BaseDialog::onCancelClick(engine::Ref*) {
    if (m_dismissCallback) {
        DialogCallback callback = m_dismissCallback;  // may replace itself
        callback(this);
    }
    closeDialog();
}

void BaseDialog::onConfirmClick(engine::Ref*) {
    if (!m_confirmCallback) {
        return;
    }
    DialogCallback callback = m_confirmCallback;
    callback(this);
    closeDialog();
}

void BaseDialog::onEnter() {
    Layer::onEnter();
    // Built once: a dialog that re-enters (its scene was covered and came
    // back) keeps its view and its touch listener.
    if (m_isViewBuilt) {
        return;
    }
    m_isViewBuilt = true;
    initView();
    swallowAllTouches(this);
}

void BaseDialog::initView() {
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    create_9scale_mask(this);

    m_bgSprite = qel_CreateSprite(m_bgPNG.empty() ? kDefaultBgPNG : m_bgPNG);
    m_bgSprite->setPosition(win.width * 0.5f, win.height * kPanelY);
    addChild(m_bgSprite);
    runDialogPopIn(m_bgSprite);
    const engine::Size bg = m_bgSprite->getContentSize();

    if (!m_topBgPNG.empty()) {
        m_topBgSprite = qel_CreateSprite(m_topBgPNG);
        m_topBgSprite->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        m_topBgSprite->setPosition(bg.width * 0.5f, bg.height);
        m_bgSprite->addChild(m_topBgSprite);
    }

    engine::Node* title = m_title ? static_cast<engine::Node*>(m_title) : m_titleLabelTTF;
    if (title) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        title->setPosition(bg.width * 0.5f, bg.height * 0.7f);
        m_bgSprite->addChild(title);
    }

    m_closeBtn = qel_CreateMySprite(
        kCancelPNG, [this](engine::Ref* sender) { onCancelClick(sender); }, CLICK_EFFECT_SHRINK);
    if (m_closeBtn) {
        m_closeBtn->setPosition(bg.width * 0.93f, bg.height * 0.9f);
        m_bgSprite->addChild(m_closeBtn, 1);
    }

    if (m_confirmBtn) {
        m_confirmBtn->addClickEventListener(
            [this](engine::Ref* sender) { onConfirmClick(sender); });
        m_confirmBtn->setPosition(engine::Vec2(bg.width * 0.5f, bg.height * 0.1f));
        m_bgSprite->addChild(m_confirmBtn, 1);
    }
}
