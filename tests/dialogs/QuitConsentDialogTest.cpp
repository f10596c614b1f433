// The quit and consent dialogs through real taps: the quit dialog's banner
// and its three ways out (quitting ends the application), the consent
// dialog accepted once however often it is tapped, its privacy page opened
// through the host, and no way past it but accepting.
#include <filesystem>
#include <string>

#include "DialogTestSupport.h"
#include "RecordingHost.h"
#include "app/GameData.h"
#include "app/GameSettings.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "dialogs/MySprite.h"
#include "dialogs/QuitGameDialog.h"
#include "engine/ui/Button.h"
#include "language/MultiLanguageManager.h"
#include "platform/CJavaHelper.h"

namespace {

using dialogs_test::RecordingHost;

class QuitConsentTest : public dialogs_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        GameData::destroyInstance();  // reload from this test's fresh store
        CJavaHelper::setTransport(&m_host);
    }
    void TearDown() override {
        CJavaHelper::setTransport(nullptr);
        GameData::destroyInstance();
        DialogTest::TearDown();
    }

    // Taps a node's centre and lets a delayed tap (shrink effect) fire.
    void tapNode(const engine::Node* node) {
        tap(engine::testing::TestApp::worldCenter(node));
        m_app.step(6);
    }

    // Saves the frame under build/<tree>/frames to look at.
    void saveFrame(const std::string& name) {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        m_app.saveFrame((dir / name).string());
    }

    RecordingHost m_host;
};

TEST_F(QuitConsentTest, QuitDialogShowsTheBannerWhileOpenAndItsButtonsStandSideBySide) {
    engine::Device::setLanguageOverride("en");
    MultiLanguageManager::getInstance()->init("data/language_support.json");
    engine::Device::setLanguageOverride("");
    QuitGameDialog* dialog = QuitGameDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->retain();  // read after it has closed
    m_scene->addChild(dialog);
    m_app.step(1);
    EXPECT_EQ(m_host.starting("setBannerVisible"),
              std::vector<std::string>{"setBannerVisible(true)"});

    const engine::Size panel = dialog->getBgSprite()->getContentSize();
    EXPECT_EQ(panel, engine::Size(640, 600));  // the short panel
    EXPECT_EQ(dialog->getConfirmBtn()->getPosition(),
              engine::Vec2(panel.width * 0.25f, panel.height * 0.14f));
    ASSERT_NE(engine::testing::TestApp::findBelow(dialog, "no"), nullptr);
    EXPECT_EQ(engine::testing::TestApp::findBelow(dialog, "no")->getPosition(),
              engine::Vec2(panel.width * 0.75f, panel.height * 0.14f));
    EXPECT_NE(dialog->getTopBgSprite(), nullptr);
    m_app.step(20);
    saveFrame("quit_dialog.png");

    tapNode(engine::testing::TestApp::findBelow(dialog, "no"));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(m_host.starting("setBannerVisible"),
              (std::vector<std::string>{"setBannerVisible(true)", "setBannerVisible(false)"}));
    dialog->release();
}

TEST_F(QuitConsentTest, QuitDialogYesQuitsAndNoOrCloseOnlyClose) {
    enum class Way { Yes, No, Close };
    for (Way way : {Way::Yes, Way::No, Way::Close}) {
        int confirmed = 0, dismissed = 0;
        QuitGameDialog* dialog = QuitGameDialog::create();
        dialog->setConfirmCallback([&](engine::Ref*) { ++confirmed; });
        dialog->setDismissCallback([&](engine::Ref*) { ++dismissed; });
        dialog->retain();
        m_scene->addChild(dialog);
        m_app.step(20);  // past the pop-in
        const engine::Node* button = way == Way::Yes ? dialog->getConfirmBtn()
                                     : way == Way::No
                                         ? engine::testing::TestApp::findBelow(dialog, "no")
                                         : dialog->getCloseButton();
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(dialog->getParent(), nullptr) << static_cast<int>(way);
        EXPECT_EQ(confirmed, way == Way::Yes ? 1 : 0);
        EXPECT_EQ(dismissed, way == Way::Yes ? 0 : 1);
        dialog->release();
    }
    EXPECT_EQ(m_belowTouches, 0);
}

TEST_F(QuitConsentTest, QuittingThroughTheDialogEndsTheApplication) {
    QuitGameDialog* dialog = QuitGameDialog::create();
    dialog->setConfirmCallback([](engine::Ref*) { engine::Director::getInstance()->end(); });
    m_scene->addChild(dialog);
    m_app.step(20);
    tapNode(dialog->getConfirmBtn());
    EXPECT_TRUE(m_app.director()->isEnded());
}

TEST_F(QuitConsentTest, ConsentAcceptedTwiceRunsItsCallbackOnceAndRecordsIt) {
    int confirmed = 0;
    ConsentAcceptDialog* dialog = ConsentAcceptDialog::create();
    dialog->setOnConfirmCallback([&](engine::Ref*) { ++confirmed; });
    m_scene->addChild(dialog);
    dialog->retain();
    m_app.step(20);
    EXPECT_EQ(m_host.count("doEventByName(consent_show)"), 1);
    saveFrame("consent_dialog.png");
    EXPECT_EQ(dialog->getCloseButton(), nullptr);
    EXPECT_EQ(dialog->getChildByName("mask"), nullptr);

    // Two taps on the button before the first one's delayed handling runs,
    // then one more handling that arrives after the dialog has closed.
    MySprite* accept = dynamic_cast<MySprite*>(dialog->getPanel()->getChildByName("accept"));
    ASSERT_NE(accept, nullptr);
    const engine::Vec2 at = engine::testing::TestApp::worldCenter(accept);
    m_app.touchDown(0, at);
    m_app.touchUp(0, at);
    m_app.touchDown(1, at);
    m_app.touchUp(1, at);
    m_app.step(10);
    EXPECT_EQ(confirmed, 1);
    dialog->onAcceptClicked(accept);
    m_app.step(1);

    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(m_host.count("doEventByName(consent_accept)"), 1);
    EXPECT_TRUE(GameData::getInstance()->getConsentDialogAccepted());
    GameData::destroyInstance();  // a new process reads it back
    EXPECT_TRUE(GameData::getInstance()->getConsentDialogAccepted());
    dialog->release();
}

TEST_F(QuitConsentTest, ConsentOpensThePrivacyPageAndCannotBeDismissedOtherwise) {
    ConsentAcceptDialog* dialog = ConsentAcceptDialog::create();
    m_scene->addChild(dialog);
    m_app.step(20);
    engine::Node* privacy = dialog->getPanel()->getChildByName("privacy");
    ASSERT_NE(privacy, nullptr);
    // The button stands inside the white panel, clear of its left edge
    // (the picture has 10 points of shadow room around the panel).
    EXPECT_GE(privacy->getBoundingBox().getMinX(), 20.0f);
    EXPECT_FLOAT_EQ(privacy->getPositionY(), 340.0f);
    GameSettings& settings = GameSettings::getInstance();
    if (!settings.hasValues()) {
        settings.loadFromText(
            engine::FileUtils::getInstance()->getStringFromFile("config/corvelle.ini"));
    }
    tapNode(privacy);
    const std::string url = GameSettings::getInstance().getPrivacyPolicyUrl();
    EXPECT_NE(url.find("PrivacypolicyEN.htm"), std::string::npos) << url;
    EXPECT_EQ(m_host.starting("doEventByName(consent_l"),
              std::vector<std::string>{"doEventByName(consent_link)"});
    EXPECT_EQ(m_host.starting("openWebUrl"), std::vector<std::string>{"openWebUrl(" + url + ")"});

    // Corners of the window, the dialog's empty space: nothing closes it
    // and nothing reaches the scene below.
    for (engine::Vec2 p : {engine::Vec2(10, 10), engine::Vec2(710, 1270), engine::Vec2(360, 60)}) {
        tap(p);
    }
    m_app.step(10);
    EXPECT_EQ(dialog->getParent(), m_scene);
    EXPECT_EQ(m_belowTouches, 0);
    EXPECT_FALSE(GameData::getInstance()->getConsentDialogAccepted());
}

}  // namespace
