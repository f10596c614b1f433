// The plain-panel dialog base: a white nine-patch panel of a given size.
#include "dialogs/NinePNGBaseDialog.h"

#include "dialogs/BaseDialog.h"
#include "dialogs/MySprite.h"
#include "engine/base/Director.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

const char* const kPanelFrame = "bg_white.9.png";
constexpr float kPanelY = 0.54f;   // panel centre, fraction of the window height
constexpr float kCloseInset = 10;  // points from the panel's top-right corner

}  // namespace

NinePNGBaseDialog::~NinePNGBaseDialog() = default;

void NinePNGBaseDialog::onEnter() {
    Layer::onEnter();
    // Built once: a dialog that re-enters keeps its view and its listener.
    if (m_isViewBuilt) {
        return;
    }
    m_isViewBuilt = true;
    initView();
    swallowAllTouches(this);
}

void NinePNGBaseDialog::initView() {
    if (m_bgSize.width != 0 && m_bgSize.height != 0) {
        const engine::Size win = engine::Director::getInstance()->getVisibleSize();
        create_9scale_mask(this);
        m_bgSprite = engine::ui::Scale9Sprite::createWithSpriteFrameName(
            kPanelFrame, engine::Rect(10, 10, 30, 30));
        m_bgSprite->setPosition(win.width * 0.5f, win.height * kPanelY);
        m_bgSprite->setContentSize(m_bgSize);
        addChild(m_bgSprite);
        runDialogPopIn(m_bgSprite);
    }
    if (!m_cancelPNG.empty() && m_bgSprite) {
        m_closeBtn = qel_CreateMySprite(
            m_cancelPNG, [this](engine::Ref* sender) { onCancelClick(sender); },
            CLICK_EFFECT_SHRINK);
        if (m_closeBtn) {
            const engine::Size panel = m_bgSprite->getContentSize();
            const engine::Size button = m_closeBtn->getContentSize();
            m_closeBtn->setPosition(panel.width - button.width * 0.5f - kCloseInset,
                                    panel.height - button.height * 0.5f - kCloseInset);
            m_bgSprite->addChild(m_closeBtn, 1);
        }
    }
}

void NinePNGBaseDialog::closeDialog() {
    retain();  // alive until the frame ends: we are inside a child's touch callback
    autorelease();
    removeFromParent();
}

void NinePNGBaseDialog::onCancelClick(engine::Ref*) {
    if (m_dismissCallback) {
        DialogCallback callback = m_dismissCallback;
        callback(this);
    }
    closeDialog();
}
