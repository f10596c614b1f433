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

// Puts relive dialogs on a bare scene and checks how an offer ends: confirmed, dismissed or timed
// out. open wires callbacks that note the outcome in m_confirmed and m_dismissed and, for a
// diamond relive, play the sound and pay as the game scene does. The tests tap buttons or pass one
// very long frame to run the countdown down, then compare those notes with the recorded sounds,
// the scene's children and the stored diamonds. SetUp has to load the sprite sheets and the
// language before a dialog is created.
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
        // The audio engine takes ownership of the backend and m_audio only borrows it, so the
        // pointer is good until TearDown destroys the engine.
        m_audio = static_cast<engine::RecordingAudioBackend*>(
            engine::AudioEngine::setBackend(std::make_unique<engine::RecordingAudioBackend>()));
        GameData::destroyInstance();
        SongManager::getInstance()->setIsNotesPreloaded(true);
        m_scene = engine::Scene::create();
        m_app.runScene(m_scene);
        m_app.step(1);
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
        // The balance is set before the dialog is created, so the offer starts out with the right
        // number of diamonds.
        GameData::getInstance()->setDiamondNum(diamonds);
        GameReliveDialog* dialog = GameReliveDialog::create(type);
        dialog->setConfirmCallback([this](engine::Ref* sender) {
            auto* d = static_cast<GameReliveDialog*>(sender);
            // The type is read from the dialog when the callback runs, not when the offer was
            // opened. By then a RELIVE_BOTH offer has turned into the option the player picked.
            m_confirmed.push_back(d->getReliveType());
            if (d->getReliveType() == RELIVE_DIAMOND) {
                SongManager::getInstance()->playEffect("audio/unlock_song.mp3");
                GameData::getInstance()->useDiamondRelive();
            }
        });
        dialog->setDismissCallback([this](engine::Ref*) { ++m_dismissed; });
        m_scene->addChild(dialog, 101);
        m_app.step(20);  // the pop-in is over
        return dialog;
    }
    void tap(const engine::Node* node) {
        // The point is worked out once, before the touch. A tap can make the dialog remove itself,
        // so the node must not be read again for the release.
        const engine::Vec2 at = engine::testing::TestApp::worldCenter(node);
        m_app.touchDown(0, at);
        m_app.step(1);
        m_app.touchUp(0, at);
        m_app.step(6);
    }
    // The diamonds as the settings store keeps them.
    static int storedDiamonds() {
        // Destroying the object first forces the next getInstance to load from the store, so a
        // payment that was made only in memory would not show. Pointers to the earlier GameData
        // are no longer valid after this call.
        GameData::destroyInstance();
        return GameData::getInstance()->getDiamondNum();
    }
    // A named part of the dialog's panel; null when it has none.
    template <typename T = engine::Node>
    static T* part(GameReliveDialog* dialog, const std::string& name) {
        // The cast also gives null when the part exists but has another type.
        return dynamic_cast<T*>(dialog->getBgSprite()->getChildByName(name));
    }
    static engine::ProgressTimer* ring(GameReliveDialog* d) {
        return part<engine::ProgressTimer>(d, "countdown_ring");
    }
    static engine::LabelAtlas* counter(GameReliveDialog* d) {
        return part<engine::LabelAtlas>(d, "counter");
    }
    // Seconds left, as the ring shows them.
    static float remaining(GameReliveDialog* d) {
        // The full ring stands for the whole countdown of 5 seconds, so 48 percent means 48 * 5 /
        // 100 = 2.4 seconds left.
        return ring(d)->getPercentage() * GameReliveDialog::kCountdownSeconds / 100.0f;
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    engine::Scene* m_scene = nullptr;
    engine::RecordingAudioBackend* m_audio = nullptr;
    std::vector<GAME_RELIVE_TYPE> m_confirmed;
    int m_dismissed = 0;
};

TEST_F(GameReliveDialogTest, CounterAndRingFollowTheRemainingTime) {
    // The dialog is added directly because open steps 20 frames, and the test needs the countdown
    // untouched at 5 seconds.
    GameReliveDialog* dialog = GameReliveDialog::create(RELIVE_VIDEO);
    m_scene->addChild(dialog);
    EXPECT_EQ(counter(dialog)->getString(), "5");
    EXPECT_FLOAT_EQ(ring(dialog)->getPercentage(), 100);
    const struct {
        float frame;  // seconds
        const char* counter;
        float ring;
    } steps[] = {{0.1f, "5", 98}, {2.5f, "3", 48}, {1.9f, "1", 10}};
    // The frames add up. After 0.1 s there are 4.9 s left, which is 98 percent; after 2.5 s more,
    // 2.4 s and 48 percent; after another 1.9 s, 0.5 s and 10 percent. The counter rounds up,
    // showing 5, 3 and 1, so it does not reach 0 while time remains.
    for (const auto& s : steps) {
        m_app.step(1, s.frame);
        EXPECT_EQ(counter(dialog)->getString(), s.counter);
        EXPECT_NEAR(ring(dialog)->getPercentage(), s.ring, 0.01f);
    }
    EXPECT_NEAR(remaining(dialog), 0.5f, 1e-4f);
}

TEST_F(GameReliveDialogTest, ASixSecondFrameEndsTheCountdownAndDismissesOnce) {
    GameReliveDialog* dialog = open(RELIVE_BOTH, 10);
    m_app.step(1, 6.0f);  // back from the background
    EXPECT_EQ(m_dismissed, 1);
    // The frame is longer than the whole countdown, and the ring stops at 0 instead of going below
    // it.
    EXPECT_FLOAT_EQ(ring(dialog)->getPercentage(), 0);
    EXPECT_EQ(dialog->getParent(), m_scene);  // the game scene leaves; the dialog stays
    m_app.step(60);
    tap(dialog->getCloseButton());
    tap(part(dialog, "diamond"));  // too late: the run has ended
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_TRUE(m_confirmed.empty());
    EXPECT_EQ(storedDiamonds(), 10);
}

// The close button and the countdown lead to the same single dismissal. Whichever comes first ends
// the offer, so neither a second press nor six more seconds may report it again.
TEST_F(GameReliveDialogTest, TheCloseButtonDismissesOnceAndStopsTheCountdown) {
    GameReliveDialog* dialog = open(RELIVE_DIAMOND, 10);
    tap(dialog->getCloseButton());
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(dialog->getParent(), m_scene);
    tap(dialog->getCloseButton());
    m_app.step(1, 6.0f);
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_TRUE(m_confirmed.empty());
}

TEST_F(GameReliveDialogTest, TheDiamondButtonSoundsTwiceAndTakesFiveDiamondsOnce) {
    GameReliveDialog* dialog = open(RELIVE_BOTH, 12);
    engine::Node* diamond = part(dialog, "diamond");
    ASSERT_NE(diamond, nullptr);
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(diamond);
    // Both fingers are down before either is lifted, and no frame passes between the two releases.
    // The first release has to close the offer at once; waiting for the next frame would let the
    // second one pay again and leave 2 diamonds instead of 7.
    m_app.touchDown(0, at);  // two fingers on the button at once
    m_app.touchDown(1, at);
    m_app.touchUp(0, at);
    m_app.touchUp(1, at);
    m_app.step(2);
    m_app.touchDown(0, at);  // and once more where the button was
    m_app.touchUp(0, at);
    m_app.step(6);
    EXPECT_EQ(m_confirmed, std::vector<GAME_RELIVE_TYPE>{RELIVE_DIAMOND});
    // The order shows who plays what: the dialog's own sound comes first, then the one from the
    // confirm callback.
    EXPECT_EQ(m_audio->playedEffects(),
              (std::vector<std::string>{"audio/bonus_diamond.mp3", "audio/unlock_song.mp3"}));
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);  // removed itself
    // A confirmed offer takes its countdown with it, so no dismissal may follow the relive.
    m_app.step(1, 6.0f);
    EXPECT_EQ(m_dismissed, 0);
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
        // A label still showing the key itself would mean that the text was not found in the
        // language loaded by SetUp.
        EXPECT_NE(dialog->getTitleLabelTTF()->getString(), "dialog_revive_title");
        EXPECT_EQ(dialog->getConfirmBtn() != nullptr, c.confirmButton);
        EXPECT_EQ(ring(dialog)->getPosition(), engine::Vec2(bg.width * 0.5f, bg.height * 0.3125f));
        EXPECT_EQ(counter(dialog)->getColor(), engine::Color3B(61, 190, 245));

        // With both options on offer each icon sits on its own named button. A single offer has
        // just the confirm button, so both variables then point to it and the icon of the other
        // option must be absent.
        engine::Node* videoHost =
            c.type == RELIVE_BOTH ? part(dialog, "video") : dialog->getConfirmBtn();
        engine::Node* diamondHost =
            c.type == RELIVE_BOTH ? part(dialog, "diamond") : dialog->getConfirmBtn();
        if (c.type == RELIVE_BOTH) {
            EXPECT_EQ(videoHost->getPosition(), engine::Vec2(bg.width * 0.25f, bg.height * 0.1f));
            EXPECT_EQ(diamondHost->getPosition(), engine::Vec2(bg.width * 0.75f, bg.height * 0.1f));
        }
        EXPECT_EQ(videoHost->getChildByName("relive/video_icon.png") != nullptr, c.videoIcon);
        engine::Node* icon = diamondHost->getChildByName("relive/diamond_icon.png");
        EXPECT_EQ(icon != nullptr, c.diamondIcon);
        if (icon) {
            EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
        }

        // The option taken: the video button, or the single offer's confirm.
        tap(c.type == RELIVE_BOTH ? part(dialog, "video") : dialog->getConfirmBtn());
        ASSERT_EQ(m_confirmed.size(), 1u);
        // Taking the video from a combined offer reports RELIVE_VIDEO, not RELIVE_BOTH. The
        // handler depends on this to leave the diamonds alone, so only the RELIVE_DIAMOND case
        // drops from 10 to 5.
        EXPECT_EQ(m_confirmed[0], c.type == RELIVE_BOTH ? RELIVE_VIDEO : c.type);
        EXPECT_EQ(m_scene->getChildrenCount(), 0u);  // removed itself
        EXPECT_EQ(storedDiamonds(), c.type == RELIVE_DIAMOND ? 5 : 10);
        // The list belongs to the fixture, so it is emptied for the next offer type; the size
        // check above expects exactly one entry.
        m_confirmed.clear();
    }
}

TEST_F(GameReliveDialogTest, WithoutEnoughDiamondsTheDiamondChoiceIsRefused) {
    // With 4 diamonds the price of 5 is out of reach. The refusal is silent and leaves the dialog
    // open.
    GameReliveDialog* both = open(RELIVE_BOTH, 4);
    tap(part(both, "diamond"));
    EXPECT_TRUE(m_confirmed.empty());
    EXPECT_TRUE(m_audio->playedEffects().empty());
    EXPECT_EQ(both->getParent(), m_scene);
    tap(part(both, "video"));  // the video is still on offer
    EXPECT_EQ(m_confirmed, std::vector<GAME_RELIVE_TYPE>{RELIVE_VIDEO});

    GameReliveDialog* diamond = open(RELIVE_DIAMOND, 4);
    tap(diamond->getConfirmBtn());
    // The one entry is still the video from the first dialog; the refused diamond tap added
    // nothing.
    EXPECT_EQ(m_confirmed.size(), 1u);
    EXPECT_EQ(diamond->getParent(), m_scene);
    // A refused tap does not stop the clock. The first dialog ended by a confirmation, so the
    // single dismissal counted here comes from this one.
    m_app.step(1, 6.0f);
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(storedDiamonds(), 4);
}

TEST_F(GameReliveDialogTest, WithoutCallbacksNothingActs) {
    GameReliveDialog* dialog = GameReliveDialog::create(RELIVE_BOTH);
    m_scene->addChild(dialog);
    m_app.step(20);
    tap(part(dialog, "diamond"));
    tap(part(dialog, "video"));
    m_app.step(1, 6.0f);
    EXPECT_EQ(dialog->getParent(), m_scene);
    // When a confirm callback is set, picking the video changes the type to RELIVE_VIDEO. Without
    // one the choice must not be taken at all, so the type stays as created.
    EXPECT_EQ(dialog->getReliveType(), RELIVE_BOTH);
    EXPECT_TRUE(m_audio->playedEffects().empty());
}

TEST_F(GameReliveDialogTest, LeavingTheStageStopsTheCountdown) {
    GameReliveDialog* dialog = open(RELIVE_VIDEO, 0);
    // The scene holds the reference that keeps the dialog alive, so removing it would destroy it
    // without this retain. The matching release waits until addChild has taken a new reference.
    dialog->retain();
    const float left = remaining(dialog);
    dialog->removeFromParentAndCleanup(false);
    // Six seconds are more than the whole countdown, yet the time left must not change while the
    // dialog is off the stage.
    m_app.step(1, 6.0f);
    EXPECT_EQ(m_dismissed, 0);
    EXPECT_FLOAT_EQ(remaining(dialog), left);

    m_scene->addChild(dialog);  // back on stage: one ring, the countdown goes on
    dialog->release();
    // Coming back on stage must not build the parts again: a second ring would make seven
    // children.
    EXPECT_EQ(dialog->getBgSprite()->getChildrenCount(),
              6u);  // top, title, close, confirm, ring, counter
    // The time left was measured, not assumed, as open has already stepped some frames. This frame
    // stops 0.1 s short of the end and the next one, of 0.2 s, passes it, so the dismissal comes
    // neither early nor late.
    m_app.step(1, left - 0.1f);
    EXPECT_EQ(m_dismissed, 0);
    m_app.step(1, 0.2f);
    EXPECT_EQ(m_dismissed, 1);
}

// For a value outside the three offer types create returns null instead of a dialog without a
// usable option.
TEST_F(GameReliveDialogTest, OnlyTheThreeReliveTypesAreOffered) {
    EXPECT_EQ(GameReliveDialog::create(static_cast<GAME_RELIVE_TYPE>(0)), nullptr);
    EXPECT_EQ(GameReliveDialog::create(static_cast<GAME_RELIVE_TYPE>(4)), nullptr);
}

}  // namespace
