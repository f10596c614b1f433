// LanguageSetScene: the background, the list of language rows and the top
// bar with its title and back button.
#include "language/LanguageSetScene.h"

#include "app/GameConfig.h"
#include "dialogs/MySprite.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/Layer.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "gui/qelSprite.h"
#include "gui/qelUITableView.h"
#include "language/LanguageListItem.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"

using engine::Size;
using engine::Vec2;

namespace {

// Builds the language screen once, on its first entry, and then fills its rows on demand. The
// build stacks background, particles, list and top bar, and sets the row callback and the cell
// count before reloadData, since the list asks for its rows through them. processCell serves each
// request from the display list of the language manager, reusing a row that the cell already
// holds. Switching the language is left to the rows; the one way out coded here is the back
// button, which pops the scene.
constexpr float kListHeight = 0.916f;  // of the window: the list below the bar
// Also the height handed to the table as its cell size, so a change here moves the spacing of the
// rows but does not scale the row picture.
constexpr float kRowHeight = 113;      // points per row
constexpr const char* kContent = "content";
const engine::Color3B kTitleColour(52, 111, 173);

}  // namespace

// Two-step creation: a scene whose init fails is deleted directly, because nothing else holds it
// yet, and the caller gets null. A good one is autoreleased, so the caller must run, push or
// retain it.
LanguageSetScene* LanguageSetScene::create() {
    auto* scene = new LanguageSetScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LanguageSetScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    setName("LanguageSetScene");
    return true;
}

void LanguageSetScene::onEnter() {
    // The base class runs on every entry, ahead of the early return; only the building below is
    // limited to the first one.
    BaseScene::onEnter();
    // Entering again (after a scene above was popped) keeps the one view.
    if (m_isBuilt) {
        return;
    }
    m_isBuilt = true;
    buildView();
}

void LanguageSetScene::buildView() {
    const Size win = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = qel_CreateSprite("img/home_bg.jpg");
    bg->setScale(GameConfig::getInstance()->getBgScale());
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(bg, -1);

    auto* glow = engine::ParticleSystemQuad::create("particle/home_bg_1.plist");
    glow->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(glow);
    auto* hearts = engine::ParticleSystemQuad::create("particle/heart.plist");
    hearts->setPosition(win.width * 0.5f, win.height * 0.1f);
    addChild(hearts, 1);

    m_tableView = qelUITableView::create(Size(win.width * 0.925f, win.height * kListHeight),
                                         Size(win.width * 0.925f, kRowHeight), true);
    m_tableView->setName("list");
    // Anchored by its top edge at 0.916 of the height, exactly where the bar begins. In a window
    // 1000 points high the list covers 0 to 916 and the bar the remaining 84.
    m_tableView->setAnchorPoint(Vec2(0.5f, 1));
    m_tableView->setPosition(win.width * 0.5f, win.height * kListHeight);
    m_tableView->setCellProcessCallback(engine::CallFunc::create([this] { processCell(); }));
    // Every listed language is a row, supported or not.
    m_tableView->m_cellCount = MultiLanguageManager::getInstance()->getSupportLanguageCount();
    addChild(m_tableView);
    // Comes last because callback and count must be in place by now. The count is copied here
    // once, so a list read again later would need a new count and another reload.
    m_tableView->reloadData();

    buildTopBar();
}

void LanguageSetScene::buildTopBar() {
    const Size win = engine::Director::getInstance()->getVisibleSize();
    const float barHeight = win.height * (1 - kListHeight);
    // Fully transparent: the layer serves as the touch area and as the parent of the title, and
    // the background shows through.
    m_topBar = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), win.width, barHeight);
    m_topBar->setName("top_bar");
    m_topBar->setPosition(0, win.height - barHeight);
    addChild(m_topBar, 1);

    // Touches on the bar never reach the list scrolled under it.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    engine::LayerColor* bar = m_topBar;
    listener->onTouchBegan = [bar](engine::Touch* touch, engine::Event*) {
        // Converted to the bar's own coordinates, so the rectangle can start at 0,0 wherever the
        // bar stands. Returning true claims the touch, and with swallowing on it ends here; false
        // lets it pass on to the list.
        const Vec2 at = bar->convertToNodeSpace(touch->getLocation());
        const Size size = bar->getContentSize();
        return engine::Rect(0, 0, size.width, size.height).containsPoint(at);
    };
    m_topBar->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_topBar);

    engine::Sprite* title = qel_CreateSprite("medal/title_bg.png");
    title->setPosition(win.width * 0.5f, barHeight * 0.5f);
    m_topBar->addChild(title, 1);
    const Size titleSize = title->getContentSize();

    if (auto* label = MultiLangLabelTTF::create("language", 32, kTitleColour)) {
        label->setName("title");
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(titleSize.width * 0.5f, titleSize.height * 0.5f);
        title->addChild(label);
    }

    m_backButton = MySprite::createWithSpriteFrameName(
        "medal/back.png", [this](engine::Ref*) { onBackClick(); }, CLICK_EFFECT_GRAY);
    if (m_backButton != nullptr) {
        m_backButton->setName("back");
        // A second tap before the scene has gone would pop the settings too.
        m_backButton->setIsOnlyOnceClick(true);
        m_backButton->setAnchorPoint(Vec2(0, 0.5f));
        m_backButton->setPosition(0, titleSize.height * 0.5f);
        title->addChild(m_backButton);
    }
}

// Works on the cell that the table is asking for at this moment, so it is only meaningful as the
// table's callback. An index outside the language list is ignored, which also protects the array
// access below.
void LanguageSetScene::processCell() {
    const int index = m_tableView->m_curIndex;
    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    if (index < 0 || index >= languages->getSupportLanguageCount()) {
        return;
    }
    const LanguageDisplayEntry& entry = languages->getDisplayNameList()[index];

    engine::Node* cell = m_tableView->getCurrentCell();
    if (cell != nullptr) {
        // A recycled cell normally carries a row already, which just takes over the new language.
        // If the cell has none, because its row could not be made earlier, control falls through
        // and a new row is tried in the same cell.
        if (auto* row = dynamic_cast<LanguageListItem*>(cell->getChildByName(kContent))) {
            row->updateView(entry.type, entry.displayName);
            return;
        }
    } else {
        cell = m_tableView->addCell();
    }
    LanguageListItem* row = LanguageListItem::create(entry.type, entry.displayName);
    if (row == nullptr) {
        return;  // no row picture: the cell stays empty
    }
    row->setTag(0);
    row->setAnchorPoint(Vec2(0.5f, 0));
    row->setPosition(cell->getContentSize().width * 0.5f, 0);
    // The name is what the lookup above searches for; without it each reuse of the cell would
    // stack another row on top of the old one.
    row->setName(kContent);
    cell->addChild(row);
}

void LanguageSetScene::onBackClick() {
    engine::Director::getInstance()->popScene();
}
