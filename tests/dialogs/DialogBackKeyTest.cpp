// The back key with dialogs open on a scene: the scene's back hook closes the
// dialog drawn on top and only that one, without running its callbacks; the
// dialogs themselves do not react to keys.
#include "DialogTestSupport.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/NinePNGBaseDialog.h"
#include "gui/CSceneEx.h"

namespace {

using dialogs_test::PictureDialog;

// A panel the back key may close.
struct PanelDialog {
    static dialogs_test::PanelDialog* create() {
        return dialogs_test::PanelDialog::create(engine::Size(400, 300), "");
    }
};

// A screen whose back key closes its topmost dialog, else offers to quit.
class BackScene : public CSceneEx {
public:
    static BackScene* create() {
        auto* scene = new BackScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void onkeyBack() override {
        if (!closeTopmostDialog(this, {"signin", "quit", "unlock", "purchase_diamond"})) {
            ++quitOffers;
        }
    }
    int quitOffers = 0;
};

class DialogBackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/home.plist");
        m_scene = BackScene::create();
        m_app.runScene(m_scene);
        m_app.step(1);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("img/home.plist");
    }
    template <class Dialog>
    auto* open(const char* name, int z) {
        auto* dialog = Dialog::create();
        dialog->setName(name);
        dialog->setDismissCallback([this](engine::Ref*) { ++m_dismissals; });
        m_scene->addChild(dialog, z);
        return dialog;
    }
    bool isOpen(const char* name) const { return m_scene->getChildByName(name) != nullptr; }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    BackScene* m_scene = nullptr;
    int m_dismissals = 0;
};

TEST_F(DialogBackKeyTest, ClosesTheTopmostDialogOnlyWithoutItsCallbacks) {
    open<PictureDialog>("quit", 1001);  // added first but drawn above the others
    open<PictureDialog>("unlock", 10);
    open<PanelDialog>("purchase_diamond", 10);  // over the unlock dialog that opened it
    open<PanelDialog>("toast", 2000);           // not a dialog the back key closes
    m_app.step(2);

    const char* expected[] = {"quit", "purchase_diamond", "unlock"};
    for (const char* name : expected) {
        EXPECT_TRUE(isOpen(name));
        m_app.key(6);
        m_app.step(1);
        EXPECT_FALSE(isOpen(name)) << name;
    }
    EXPECT_TRUE(isOpen("toast"));
    EXPECT_EQ(m_dismissals, 0);
    EXPECT_EQ(m_scene->quitOffers, 0);
    m_app.key(6);
    EXPECT_EQ(m_scene->quitOffers, 1);
}

TEST_F(DialogBackKeyTest, HoldingTheKeyClosesNothingUntilItIsReleased) {
    open<PictureDialog>("quit", 1001);
    m_app.step(2);
    m_app.keyPress(6);
    m_app.step(3);
    EXPECT_TRUE(isOpen("quit"));
    m_app.keyRelease(6);
    m_app.step(1);
    EXPECT_FALSE(isOpen("quit"));
    EXPECT_FALSE(closeTopmostDialog(nullptr, {"quit"}));
}

}  // namespace
