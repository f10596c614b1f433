// The settings page: the rows' layout, the sound switch (stored, the click
// only when turned on, taps during the slide ignored), the video offer and
// its reward (+5 at once, the sound a second later), the video row waiting
// or ready and refreshed by a language change, and the row actions.
#include <iterator>

#include "SettingsTestSupport.h"
#include "app/GameSettings.h"
#include "engine/extension/ScrollView.h"
#include "language/MultiLangLabelTTF.h"
#include "screens/PersonLayer.h"
#include "screens/SettingItem.h"
#include "screens/Switcher.h"

namespace {

using settings_test::SettingsTest;

class PersonLayerTest : public SettingsTest {
protected:
    PersonLayer* addPage() {
        PersonLayer* page = PersonLayer::create();
        EXPECT_NE(page, nullptr);
        m_scene->addChild(page);
        m_app.step(1);
        return page;
    }
};

TEST_F(PersonLayerTest, FiveRowsStand115ApartWithTheTopOfTheColumnShownAndStayThere) {
    PersonLayer* page = addPage();
    const SettingItem* rows[] = {engine::testing::TestApp::findBelow<SettingItem>(page, "privacy"),
                                 engine::testing::TestApp::findBelow<SettingItem>(page, "language"),
                                 engine::testing::TestApp::findBelow<SettingItem>(page, "rating"),
                                 engine::testing::TestApp::findBelow<SettingItem>(page, "sound"),
                                 engine::testing::TestApp::findBelow<SettingItem>(page, "video")};
    // On screen, the video row's top edge is the view's top edge (the view
    // is 0.946 of the window high, from the bottom).
    const float viewTop = 1280 * 0.946f;
    auto screenY = [](const SettingItem* row) {
        return row->getParent()->convertToWorldSpace(row->getPosition()).y;
    };
    auto expectColumn = [&](const char* when) {
        float y = viewTop - 57.5f;
        for (size_t i = std::size(rows); i-- > 0;) {
            EXPECT_NEAR(screenY(rows[i]), y, 0.01f) << when << ", row " << i;
            EXPECT_FLOAT_EQ(rows[i]->getPositionX(), 360);
            y -= 115;
        }
    };
    expectColumn("built");
    EXPECT_EQ(engine::testing::TestApp::findBelow<SettingItem>(page, "language")
                  ->getTitleTTF()
                  ->getString(),
              "Language");

    // A tap and a short drag on the column leave it where it is (a column
    // shorter than the view is not pulled to the view's bottom).
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "rating"));
    m_app.step(30);
    expectColumn("after a tap");
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(
        engine::testing::TestApp::findBelow<SettingItem>(page, "sound"));
    m_app.touchDown(3, at);
    m_app.step(1);
    m_app.touchMove(3, at + engine::Vec2(0, -80));
    m_app.step(1);
    m_app.touchUp(3, at + engine::Vec2(0, -80));
    m_app.step(60);
    expectColumn("after a drag");
}

TEST_F(PersonLayerTest, SoundOffIsStoredSilentlyAndOnPlaysTheClick) {
    PersonLayer* page = addPage();
    Switcher* sw = engine::testing::TestApp::findBelow<Switcher>(page, "switch");
    ASSERT_NE(sw, nullptr);
    ASSERT_EQ(sw->getStatus(), SWITCHER_ON);  // a fresh installation has sound on

    tapNode(sw);
    m_app.step(15);  // the 0.2 s slide
    EXPECT_EQ(sw->getStatus(), SWITCHER_OFF);
    EXPECT_FALSE(GameData::getInstance()->getIsVoiceEnable());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("voice_enable", true));
    EXPECT_EQ(m_host.count("playSound"), 0);

    tapNode(sw);
    m_app.step(15);
    EXPECT_EQ(sw->getStatus(), SWITCHER_ON);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("voice_enable", false));
    EXPECT_EQ(m_host.count("playSound"), 1);
}

TEST_F(PersonLayerTest, ATapDuringTheSlideIsIgnored) {
    PersonLayer* page = addPage();
    Switcher* sw = engine::testing::TestApp::findBelow<Switcher>(page, "switch");
    int changes = 0;
    sw->setChangedCallback([&](bool) { ++changes; });
    m_app.tap(engine::testing::TestApp::worldCenter(sw));
    m_app.step(3);
    const engine::Node* dot = sw->getChildByName("dot");
    ASSERT_NE(dot, nullptr);
    ASSERT_GT(dot->getNumberOfRunningActions(), 0u);  // still sliding
    m_app.tap(engine::testing::TestApp::worldCenter(sw));
    m_app.step(30);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sw->getStatus(), SWITCHER_OFF);
    EXPECT_EQ(dot->getNumberOfRunningActions(), 0u);  // the slide is over
}

TEST_F(PersonLayerTest, AWatchedVideoPaysFiveAtOnceAndSoundsASecondLater) {
    GameData::getInstance()->setDiamondNum(3);
    PersonLayer* page = addPage();
    page->updateVideoAds();
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "video"));
    ASSERT_EQ(m_host.count("showReardedAd"), 1);

    CAdsDelegate::getInstance()->runViewedCallback();  // the host's report
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 8);
    EXPECT_FALSE(CAdsDelegate::getInstance()->viewedCallback);
    EXPECT_EQ(m_host.count("doEventByName(video_ads_setting)"), 1);
    m_app.step(50);
    EXPECT_EQ(m_audio->count("playEffect"), 0);
    m_app.step(15);
    EXPECT_EQ(m_audio->count("playEffect"), 1);

    CAdsDelegate::getInstance()->runViewedCallback();  // a second report pays nothing
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 8);
}

TEST_F(PersonLayerTest, TheVideoRowWaitsWithoutAVideoAndFollowsALanguageChange) {
    m_host.videoReady = false;
    PersonLayer* page = addPage();
    SettingItem* video = engine::testing::TestApp::findBelow<SettingItem>(page, "video");
    page->updateVideoAds();
    EXPECT_FALSE(video->isEnabled());
    EXPECT_EQ(video->getTitleTTF()->getLocalStringKey(), "setting_ads_waiting");
    EXPECT_EQ(video->getChildByName("video_desc"), nullptr);
    tapNode(video);
    EXPECT_EQ(m_host.count("showReardedAd"), 0);

    m_host.videoReady = true;
    MultiLanguageManager::getInstance()->changeLanguage(LANGUAGE_GERMAN);
    EXPECT_TRUE(video->isEnabled());
    EXPECT_EQ(video->getTitleTTF()->getLocalStringKey(), "setting_video_ads");
    EXPECT_EQ(video->getTitleTTF()->getString(), getLocalString("setting_video_ads"));
    EXPECT_NE(video->getTitleTTF()->getString(), "Watch a video");  // now in German
    ASSERT_NE(video->getChildByName("video_desc"), nullptr);
    ASSERT_NE(video->getChildByName("video_desc_2"), nullptr);
    // The hint stands after the title, the plus figure 5 points after the diamond.
    const engine::Node* diamond = video->getChildByName("video_desc");
    EXPECT_GT(diamond->getPositionX(), video->getTitleTTF()->getPositionX());
    EXPECT_FLOAT_EQ(video->getChildByName("video_desc_2")->getPositionX(),
                    diamond->getPositionX() + diamond->getContentSize().width + 5);

    page->updateVideoAds();  // again: the hint is replaced, not doubled
    int hints = 0;
    for (engine::Node* child : video->getChildren()) {
        hints += child->getName() == "video_desc";
    }
    EXPECT_EQ(hints, 1);
}

TEST_F(PersonLayerTest, PrivacyAndRatingRowsReachTheHost) {
    GameSettings& settings = GameSettings::getInstance();
    if (!settings.hasValues()) {
        settings.loadFromText(
            engine::FileUtils::getInstance()->getStringFromFile("config/corvelle.ini"));
    }
    PersonLayer* page = addPage();
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "privacy"));
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "rating"));
    EXPECT_EQ(m_host.count("openWebUrl(" + settings.getPrivacyPolicyUrl() + ")"), 1);
    EXPECT_EQ(m_host.count("doRate"), 1);
}

TEST_F(PersonLayerTest, LeavingTheStageDropsAPendingVideoReward) {
    PersonLayer* page = addPage();
    page->retain();
    tapNode(engine::testing::TestApp::findBelow<SettingItem>(page, "video"));
    ASSERT_TRUE(CAdsDelegate::getInstance()->viewedCallback);
    page->removeFromParent();
    EXPECT_FALSE(CAdsDelegate::getInstance()->viewedCallback);
    page->release();
    CAdsDelegate::getInstance()->runViewedCallback();
    EXPECT_EQ(GameData::getInstance()->getDiamondNum(), 0);
}

}  // namespace

namespace {

using settings_test::SettingsTest;

// Frames of the page over the home background, in English, Chinese and
// Arabic, to look at: build/<tree>/frames/settings_<folder>.png.
TEST_F(SettingsTest, FramesOfThePageInThreeLanguages) {
    engine::Sprite* bg = engine::Sprite::create("img/home_bg.jpg");
    ASSERT_NE(bg, nullptr);
    bg->setPosition(360, 640);
    m_scene->addChild(bg, -1);
    PersonLayer* page = PersonLayer::create();
    m_scene->addChild(page);
    page->updateVideoAds();
    for (int type : {LANGUAGE_ENGLISH, LANGUAGE_CHINESE, LANGUAGE_ARABIC}) {
        MultiLanguageManager::getInstance()->changeLanguage(type);
        m_app.step(2);
        EXPECT_EQ(engine::testing::TestApp::findBelow<SettingItem>(page, "sound")
                      ->getTitleTTF()
                      ->getString(),
                  getLocalString("setting_sound"));
        saveFrame("settings_" + MultiLanguageManager::toString(type) + ".png");
    }
}

}  // namespace
