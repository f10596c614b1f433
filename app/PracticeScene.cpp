// The stand-in game scene: background, tile field and score for one run of
// the current song, then back to the first scene.
#include "app/PracticeScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/FirstScene.h"
#include "gui/qelSprite.h"
#include "progression/ThemeManager.h"

// Wires a tile field to a score label and turns the end of a run into one scene change. init()
// gives the field two callbacks: scores go straight to the label, while game over schedules
// leave() after kReturnDelay. The back key cancels that timer and leaves at once. Both paths meet
// in leave(), where m_hasLeft lets a single replacement through.
PracticeScene* PracticeScene::create() {
    auto* scene = new PracticeScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool PracticeScene::init() {
    if (!CSceneEx::init()) return false;
    setName("PracticeScene");
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // The tiles' pictures; loading them again is harmless.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/block.plist");

    // Background of the current theme, scaled to cover the window, centred.
    char bgFile[48];
    std::snprintf(bgFile, sizeof bgFile, "img/game_bg_%d.jpg",
                  ThemeManager::getInstance()->getThemeBgIndex());
    engine::Sprite* bg = qel_CreateSprite(bgFile);
    const engine::Size bgSize = bg->getContentSize();
    if (bgSize.width > 0 && bgSize.height > 0) {
        // The larger ratio covers both axes and crops the excess: a 640x960 picture in a 720x1280
        // window gives max(1.125, 1.333), so about 853x1280.
        bg->setScale(std::max(win.width / bgSize.width, win.height / bgSize.height));
    }
    bg->setPosition(win.width / 2, win.height / 2);
    bg->setName("bg");
    addChild(bg, -1);

    m_field = BlocksLayer::create(static_cast<int>(win.width), static_cast<int>(win.height), 4, 4);
    if (m_field == nullptr) return false;
    m_field->setName("field");
    m_field->setScoredCallback([this](BlocksLayer*, int total) { onScored(total); });
    m_field->setGameOverCallback([this](BlocksLayer*) { onFieldGameOver(); });
    addChild(m_field);

    m_scoreLabel = engine::LabelAtlas::create("0", "img/number/game_score.png", 54, 68, '0');
    // A missing label is tolerated, and onScored() checks for it again; a missing field fails
    // init() instead.
    if (m_scoreLabel != nullptr) {
        m_scoreLabel->setName("score");
        m_scoreLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_scoreLabel->setPosition(win.width * 0.5f, win.height * 0.94f);
        addChild(m_scoreLabel, 1);
    }
    return true;
}

void PracticeScene::pokeGold(const engine::Vec2&) {}

void PracticeScene::pokeDiamond(const engine::Vec2&) {}

void PracticeScene::onScored(int total) {
    if (m_scoreLabel != nullptr) m_scoreLabel->setString(std::to_string(total));
}

void PracticeScene::onFieldGameOver() {
    // A repeated report, or one arriving after leave(), must not schedule another return.
    if (m_isLeaving) return;
    m_isLeaving = true;
    scheduleOnce([this](float) { leave(); }, kReturnDelay, "practice_return");
}

void PracticeScene::onkeyBack() {
    unschedule("practice_return");
    leave();
}

void PracticeScene::leave() {
    m_isLeaving = true;
    if (m_hasLeft) return;
    engine::Scene* first = createFirstScene();
    // m_hasLeft is still false here, so when no first scene could be made a later back key can try
    // again.
    if (first == nullptr) return;
    m_hasLeft = true;
    engine::Director::getInstance()->replaceScene(first);
}
