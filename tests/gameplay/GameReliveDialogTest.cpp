// The relive offer on a running scene: its buttons for every offer type, the
// countdown ring and counter, dismissal by countdown and close button, and a
// diamond relive paid once through a confirm callback that does what the
// game scene does.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameData.h"
#include "dialogs/MySprite.h"
#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/GameReliveDialog.h"
#include "language/MultiLanguageManager.h"
#include "songs/SongManager.h"

namespace {

class GameReliveDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("img/home.plist");
        frames->addSpriteFramesWithFile("img/game.plist");
        ASSERT_NE(frames->getSpriteFrameByName("relive/count_down_round.png"), nullptr)
            << "the packaged sheets are missing: build the content target and set "
               "CORVELLE_RESOURCES to its resource tree";
        MultiLanguageManager::getInstance()->loadLanguage(LANGUAGE_ENGLISH, false);
        audio_ = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        GameData::destroyInstance();
        SongManager::getInstance()->setIsNotesPreloaded(true);
        scene_ = engine::Scene::create();
        app_.runScene(scene_);
        app_.step(1);
    }
    void TearDown() override {
        engine::AudioEngine::destroyInstance();
        SongManager::getInstance()->setIsNotesPreloaded(false);
        GameData::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("img/home.plist");
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("img/game.plist");
    }

    // An offer of type on the scene with the game scene's handlers: a
    // diamond relive sounds "audio/unlock_song.mp3" and pays 5 diamonds.
    GameReliveDialog* open(GAME_RELIVE_TYPE type, int diamonds) {
        GameData::getInstance()->setDiamondNum(diamonds);
        GameReliveDialog* dialog = GameReliveDialog::create(type);
        dialog->setConfirmCallback([this](engine::Ref* sender) {
            auto* d = static_cast<GameReliveDialog*>(sender);
            confirmed_.push_back(d->getReliveType());
            if (d->getReliveType() == RELIVE_DIAMOND) {
                SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
                GameData::getInstance()->useDiamondRelive();
            }
        });
        dialog->setDismissCallback([this](engine::Ref*) { ++dismissed_; });
        scene_->addChild(dialog, 101);
        app_.step(20);  // the pop-in is over
        return dialog;
    }
    void tap(const engine::Node* node) {
        const engine::Vec2 at = engine::testing::TestApp::worldCenter(node);
        app_.touchDown(0, at);
        app_.step(1);
        app_.touchUp(0, at);
        app_.step(6);
    }
    // The diamonds as the settings store keeps them.
    static int storedDiamonds() {
        GameData::destroyInstance();
        return GameData::getInstance()->getDiamondNum();
    }
    static engine::Node* childNamed(engine::Node* parent, const std::string& name) {
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) return child;
        return nullptr;
    }

    engine::testing::TestApp app_{360, 640, 720, 1280};
    engine::Scene* scene_ = nullptr;
    engine::RecordingAudioBackend* audio_ = nullptr;
    std::vector<GAME_RELIVE_TYPE> confirmed_;
    int dismissed_ = 0;
};

TEST_F(GameReliveDialogTest, CounterAndRingFollowTheRemainingTime) {
    GameReliveDialog* dialog = GameReliveDialog::create(RELIVE_VIDEO);
    scene_->addChild(dialog);
    EXPECT_EQ(dialog->getCounterLabel()->getString(), "5");
    EXPECT_FLOAT_EQ(dialog->getCountdownRing()->getPercentage(), 100);
    const struct {
        float frame;  // seconds
        const char* counter;
        float ring;
    } steps[] = {{0.1f, "5", 98}, {2.5f, "3", 48}, {1.9f, "1", 10}};
    for (const auto& s : steps) {
        app_.step(1, s.frame);
        EXPECT_EQ(dialog->getCounterLabel()->getString(), s.counter);
        EXPECT_NEAR(dialog->getCountdownRing()->getPercentage(), s.ring, 0.01f);
    }
    EXPECT_NEAR(dialog->getRemainingTime(), 0.5f, 1e-4f);
}

TEST_F(GameReliveDialogTest, ASixSecondFrameEndsTheCountdownAndDismissesOnce) {
    GameReliveDialog* dialog = open(RELIVE_BOTH, 10);
    app_.step(1, 6.0f);  // back from the background
    EXPECT_EQ(dismissed_, 1);
    EXPECT_FLOAT_EQ(dialog->getCountdownRing()->getPercentage(), 0);
    EXPECT_EQ(dialog->getParent(), scene_);  // the game scene leaves; the dialog stays
    app_.step(60);
    tap(dialog->getCloseButton());
    tap(dialog->getDiamondButton());  // too late: the run has ended
    EXPECT_EQ(dismissed_, 1);
    EXPECT_TRUE(confirmed_.empty());
    EXPECT_EQ(storedDiamonds(), 10);
}

TEST_F(GameReliveDialogTest, TheCloseButtonDismissesOnceAndStopsTheCountdown) {
    GameReliveDialog* dialog = open(RELIVE_DIAMOND, 10);
    tap(dialog->getCloseButton());
    EXPECT_EQ(dismissed_, 1);
    EXPECT_EQ(dialog->getParent(), scene_);
    tap(dialog->getCloseButton());
    app_.step(1, 6.0f);
    EXPECT_EQ(dismissed_, 1);
    EXPECT_TRUE(confirmed_.empty());
}

TEST_F(GameReliveDialogTest, TheDiamondButtonSoundsTwiceAndTakesFiveDiamondsOnce) {
    GameReliveDialog* dialog = open(RELIVE_BOTH, 12);
    engine::ui::Button* diamond = dialog->getDiamondButton();
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(diamond);
    app_.touchDown(0, at);  // two fingers on the button at once
    app_.touchDown(1, at);
    app_.touchUp(0, at);
    app_.touchUp(1, at);
    app_.step(2);
    app_.touchDown(0, at);  // and once more where the button was
    app_.touchUp(0, at);
    app_.step(6);
    EXPECT_EQ(confirmed_, std::vector<GAME_RELIVE_TYPE>{RELIVE_DIAMOND});
    EXPECT_EQ(audio_->playedEffects(),
              (std::vector<std::string>{"audio/bonus_diamond.mp3", "audio/unlock_song.mp3"}));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);  // removed itself
    app_.step(1, 6.0f);
    EXPECT_EQ(dismissed_, 0);
    EXPECT_EQ(storedDiamonds(), 7);
}

TEST_F(GameReliveDialogTest, EveryOfferTypeHasItsButtons) {
    const struct {
        GAME_RELIVE_TYPE type;
        bool confirmButton;  // single offers use the base's confirm button
        bool videoIcon, diamondIcon;
    } cases[] = {
        {RELIVE_BOTH, false, true, true},
        {RELIVE_VIDEO, true, true, false},
        {RELIVE_DIAMOND, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        GameReliveDialog* dialog = open(c.type, 10);
        engine::Sprite* panel = dialog->getBgSprite();
        const engine::Size bg = panel->getContentSize();
        EXPECT_EQ(dialog->getTopBgSprite()->getName(), "img/dialog_relive_top.png");
        ASSERT_NE(dialog->getTitleLabelTTF(), nullptr);
        EXPECT_EQ(dialog->getTitleLabelTTF()->getParent(), panel);
        EXPECT_NE(dialog->getTitleLabelTTF()->getString(), "dialog_revive_title");
        EXPECT_EQ(dialog->getConfirmBtn() != nullptr, c.confirmButton);
        EXPECT_EQ(dialog->getCountdownRing()->getPosition(),
                  engine::Vec2(bg.width * 0.5f, bg.height * 0.3125f));
        EXPECT_EQ(dialog->getCounterLabel()->getColor(), engine::Color3B(61, 190, 245));

        engine::Node* videoHost =
            c.type == RELIVE_BOTH ? dialog->getVideoButton() : dialog->getConfirmBtn();
        engine::Node* diamondHost =
            c.type == RELIVE_BOTH ? dialog->getDiamondButton() : dialog->getConfirmBtn();
        if (c.type == RELIVE_BOTH) {
            EXPECT_EQ(videoHost->getPosition(), engine::Vec2(bg.width * 0.25f, bg.height * 0.1f));
            EXPECT_EQ(diamondHost->getPosition(), engine::Vec2(bg.width * 0.75f, bg.height * 0.1f));
        }
        EXPECT_EQ(childNamed(videoHost, "relive/video_icon.png") != nullptr, c.videoIcon);
        engine::Node* icon = childNamed(diamondHost, "relive/diamond_icon.png");
        EXPECT_EQ(icon != nullptr, c.diamondIcon);
        if (icon) EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));

        // The option taken: the video button, or the single offer's confirm.
        tap(c.type == RELIVE_BOTH ? dialog->getVideoButton() : dialog->getConfirmBtn());
        ASSERT_EQ(confirmed_.size(), 1u);
        EXPECT_EQ(confirmed_[0], c.type == RELIVE_BOTH ? RELIVE_VIDEO : c.type);
        EXPECT_EQ(scene_->getChildrenCount(), 0u);  // removed itself
        EXPECT_EQ(storedDiamonds(), c.type == RELIVE_DIAMOND ? 5 : 10);
        confirmed_.clear();
    }
}

TEST_F(GameReliveDialogTest, WithoutEnoughDiamondsTheDiamondChoiceIsRefused) {
    GameReliveDialog* both = open(RELIVE_BOTH, 4);
    tap(both->getDiamondButton());
    EXPECT_TRUE(confirmed_.empty());
    EXPECT_TRUE(audio_->playedEffects().empty());
    EXPECT_EQ(both->getParent(), scene_);
    tap(both->getVideoButton());  // the video is still on offer
    EXPECT_EQ(confirmed_, std::vector<GAME_RELIVE_TYPE>{RELIVE_VIDEO});

    GameReliveDialog* diamond = open(RELIVE_DIAMOND, 4);
    tap(diamond->getConfirmBtn());
    EXPECT_EQ(confirmed_.size(), 1u);
    EXPECT_EQ(diamond->getParent(), scene_);
    app_.step(1, 6.0f);
    EXPECT_EQ(dismissed_, 1);
    EXPECT_EQ(storedDiamonds(), 4);
}

TEST_F(GameReliveDialogTest, WithoutCallbacksNothingActs) {
    GameReliveDialog* dialog = GameReliveDialog::create(RELIVE_BOTH);
    scene_->addChild(dialog);
    app_.step(20);
    tap(dialog->getDiamondButton());
    tap(dialog->getVideoButton());
    app_.step(1, 6.0f);
    EXPECT_EQ(dialog->getParent(), scene_);
    EXPECT_EQ(dialog->getReliveType(), RELIVE_BOTH);
    EXPECT_TRUE(audio_->playedEffects().empty());
}

TEST_F(GameReliveDialogTest, LeavingTheStageStopsTheCountdown) {
    GameReliveDialog* dialog = open(RELIVE_VIDEO, 0);
    dialog->retain();
    const float left = dialog->getRemainingTime();
    dialog->removeFromParentAndCleanup(false);
    app_.step(1, 6.0f);
    EXPECT_EQ(dismissed_, 0);
    EXPECT_FLOAT_EQ(dialog->getRemainingTime(), left);

    scene_->addChild(dialog);  // back on stage: one ring, the countdown goes on
    dialog->release();
    EXPECT_EQ(dialog->getBgSprite()->getChildrenCount(),
              6u);  // top, title, close, confirm, ring, counter
    app_.step(1, left - 0.1f);
    EXPECT_EQ(dismissed_, 0);
    app_.step(1, 0.2f);
    EXPECT_EQ(dismissed_, 1);
}

TEST_F(GameReliveDialogTest, OnlyTheThreeReliveTypesAreOffered) {
    EXPECT_EQ(GameReliveDialog::create(static_cast<GAME_RELIVE_TYPE>(0)), nullptr);
    EXPECT_EQ(GameReliveDialog::create(static_cast<GAME_RELIVE_TYPE>(4)), nullptr);
}

}  // namespace
