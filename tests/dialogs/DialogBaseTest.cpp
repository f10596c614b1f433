// The two dialog bases on a running scene: the default panel, the mask and
// its swallowing, the pop-in, title choice, closing with and without
// callbacks through real taps, and the nine-patch base's sizes.
#include "DialogTestSupport.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/MySprite.h"
#include "dialogs/NinePNGBaseDialog.h"

namespace {

using dialogs_test::DialogTest;
using dialogs_test::PanelDialog;
using PlainDialog = dialogs_test::PictureDialog;

// Where a child of the dialog panel sits on the screen.
engine::Vec2 onScreen(const engine::Node* node) {
    return engine::testing::TestApp::worldCenter(node);
}

using BaseDialogTest = DialogTest;

// The view is built as the dialog enters the running scene, so throughout these tests setters are
// called before addChild and the panel, mask and close button are read after it.
TEST_F(BaseDialogTest, DefaultPanelMaskAndCloseButton) {
    PlainDialog* dialog = PlainDialog::create();
    m_scene->addChild(dialog);
    engine::Sprite* bg = dialog->getBgSprite();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getName(), "img/dialog_bg.png");
    EXPECT_EQ(bg->getContentSize(), engine::Size(640, 720));
    // In the 720 by 1280 scene this is the middle across and y = 691.2, about 51 above the middle
    // of the height.
    EXPECT_EQ(bg->getPosition(), engine::Vec2(360, 1280 * 0.54f));
    EXPECT_EQ(dialog->getTopBgSprite(), nullptr);

    auto* mask = dynamic_cast<engine::ui::Scale9Sprite*>(dialog->getChildByName("mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getParent(), dialog);
    // Below zero, so the mask is drawn under siblings left at the default order of 0, the panel
    // among them.
    EXPECT_EQ(mask->getLocalZOrder(), -1);
    EXPECT_EQ(mask->getOpacity(), 150);
    EXPECT_EQ(mask->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(mask->getPosition(), engine::Vec2(360, 640));
    EXPECT_EQ(mask->getCapInsets(), engine::Rect(2, 2, 2, 2));

    MySprite* close = dialog->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getName(), "img/dialog_cancel.png");
    EXPECT_EQ(close->getParent(), bg);
    EXPECT_EQ(close->getLocalZOrder(), 1);
    EXPECT_EQ(close->getClickEffect(), CLICK_EFFECT_SHRINK);
    // Measured in the panel's own space from its lower left corner: (595.2, 648), close to the
    // upper right corner.
    EXPECT_EQ(close->getPosition(), engine::Vec2(640 * 0.93f, 720 * 0.9f));
}

// The panel starts at full size, swells to 1.05 by the third step of 0.05 s and is back at exactly
// 1 by the fifth. The fourth step is only required to be above 1, which leaves the shape of the
// way down open.
TEST_F(BaseDialogTest, PanelPopsInAndSettles) {
    PlainDialog* dialog = PlainDialog::create();
    m_scene->addChild(dialog);
    EXPECT_FLOAT_EQ(dialog->getBgSprite()->getScale(), 1.0f);
    m_app.step(3, 0.05f);
    EXPECT_FLOAT_EQ(dialog->getBgSprite()->getScale(), 1.05f);
    m_app.step(1, 0.05f);
    EXPECT_GT(dialog->getBgSprite()->getScale(), 1.0f);
    m_app.step(1, 0.05f);
    EXPECT_FLOAT_EQ(dialog->getBgSprite()->getScale(), 1.0f);
}

// A tap on the close button plays its shrink effect, then runs the dismiss callback, then removes
// the dialog. The order matters to callbacks that still read the dialog or its parent.
TEST_F(BaseDialogTest, CloseRunsTheDismissCallbackWhileStillOpenThenRemoves) {
    PlainDialog* dialog = PlainDialog::create();
    int calls = 0;
    bool openDuringCallback = false;
    dialog->setDismissCallback([&](engine::Ref* sender) {
        ++calls;
        // The sender is the dialog itself, not the button that was tapped.
        openDuringCallback = sender == dialog && dialog->getParent() == m_scene;
    });
    m_scene->addChild(dialog);
    // Lets the pop-in finish first: while the panel is scaled, its button is shifted too, and the
    // point measured for the tap would not be its resting place.
    m_app.step(20);
    tap(onScreen(dialog->getCloseButton()));
    m_app.step(6);  // the shrink effect fires 0.05 s after release
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(openDuringCallback);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);  // only the floor
    EXPECT_EQ(m_belowTouches, 0);

    PlainDialog* silent = PlainDialog::create();  // no callback: still closes
    m_scene->addChild(silent);
    m_app.step(20);
    tap(onScreen(silent->getCloseButton()));
    m_app.step(6);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

// Unlike the close button, which closes with or without a callback, the confirm button does
// nothing until a confirm callback is set. The same button is tapped twice to show that the first,
// idle tap does not use it up.
TEST_F(BaseDialogTest, ConfirmClosesOnlyWithACallback) {
    PlainDialog* dialog = PlainDialog::create();
    auto* button = engine::ui::Button::create("img/button/relive_dialog_confirm.png");
    dialog->setConfirmBtn(button);
    m_scene->addChild(dialog);
    m_app.step(20);
    EXPECT_EQ(button->getParent(), dialog->getBgSprite());
    EXPECT_EQ(button->getLocalZOrder(), 1);
    // In panel space: half of the 640 width and a tenth of the 720 height.
    EXPECT_EQ(button->getPosition(), engine::Vec2(320, 72));

    tap(onScreen(button));
    m_app.step(6);
    EXPECT_EQ(dialog->getParent(), m_scene);  // nothing to confirm: stays open

    int confirms = 0;
    dialog->setConfirmCallback([&](engine::Ref* sender) {
        EXPECT_EQ(sender, dialog);
        ++confirms;
    });
    tap(onScreen(button));
    m_app.step(6);
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

TEST_F(BaseDialogTest, TheMaskSwallowsEveryTouchUntilTheDialogCloses) {
    int behind = 0;
    MySprite* button = MySprite::create(
        "img/dialog_cancel.png", [&](engine::Ref*) { ++behind; }, CLICK_EFFECT_GRAY);
    button->setPosition(100, 100);  // outside the panel
    // Added before the dialog at the same order, so the dialog lies over it.
    m_scene->addChild(button);
    PlainDialog* dialog = PlainDialog::create();
    m_scene->addChild(dialog);
    m_app.step(20);
    // The three points are one over the covered button, one in the far corner of the mask and one
    // on the panel itself, which spans x 40 to 680 and y 331 to 1051.
    for (engine::Vec2 p :
         {engine::Vec2(100, 100), engine::Vec2(700, 1260), engine::Vec2(360, 640)}) {
        tap(p);
    }
    // Click effects may fire some frames after the release, so the counts are read only once a
    // late callback would have run.
    m_app.step(6);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(m_belowTouches, 0);
    EXPECT_EQ(dialog->getParent(), m_scene);

    dialog->onCancelClick(nullptr);
    m_app.step(1);
    tap(engine::Vec2(100, 100));
    tap(engine::Vec2(700, 1260));
    // With the dialog gone the button takes the first tap and keeps it from the floor, and the
    // second tap meets only the floor: one count each, not two below.
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(m_belowTouches, 1);
}

TEST_F(BaseDialogTest, TitleSpriteWinsOverTheLabelAndTopPictureHangsFromTheTopEdge) {
    PlainDialog* dialog = PlainDialog::create();
    engine::Sprite* title = engine::Sprite::create("img/dialog_cancel.png");
    engine::Label* label = engine::Label::createWithTTF("Title", "fonts/arial.ttf", 40);
    dialog->setTitle(title);
    dialog->setTitleLabelTTF(label);
    dialog->setTopBgPNG("img/dialog_relive_top.png");
    // Not yet in a scene, the dialog would be freed with the frame's pool, so the test holds it
    // until addChild has taken its own reference.
    dialog->retain();
    m_app.step(2);  // the title and label survive the frame's pool: the dialog holds them
    m_scene->addChild(dialog);
    dialog->release();
    engine::Sprite* bg = dialog->getBgSprite();
    EXPECT_EQ(title->getParent(), bg);
    EXPECT_EQ(title->getPosition(), engine::Vec2(320, 720 * 0.7f));
    // The losing label is left out of the tree altogether rather than hidden behind the sprite.
    EXPECT_EQ(label->getParent(), nullptr);

    engine::Sprite* top = dialog->getTopBgSprite();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getParent(), bg);
    // Anchored at the middle of its top edge, the picture placed at y = 720 reaches down from the
    // panel's top, whatever its height.
    EXPECT_EQ(top->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(top->getPosition(), engine::Vec2(320, 720));
    EXPECT_GT(top->getContentSize().width, 0);

    PlainDialog* labelled = PlainDialog::create();
    engine::Label* only = engine::Label::createWithTTF("Title", "fonts/arial.ttf", 40);
    labelled->setTitleLabelTTF(only);
    m_scene->addChild(labelled);
    EXPECT_EQ(only->getParent(), labelled->getBgSprite());
    EXPECT_EQ(only->getPosition(), engine::Vec2(320, 720 * 0.7f));
}

// Entering a scene builds the view, and a covered scene that returns enters again. A second build
// would add another mask and panel, which the child counts would show.
TEST_F(BaseDialogTest, ADialogThatReentersKeepsOneView) {
    PlainDialog* picture = PlainDialog::create();
    PanelDialog* panel = PanelDialog::create(engine::Size(300, 200), "img/dialog_cancel.png");
    auto* holder = engine::Node::create();
    holder->addChild(picture);
    holder->addChild(panel);
    m_scene->addChild(holder);
    const size_t pictureChildren = picture->getChildrenCount();
    const size_t panelChildren = panel->getChildrenCount();
    // The scene's reference may be the last one, so the holder is kept alive across the removal.
    holder->retain();
    holder->removeFromParentAndCleanup(false);  // its scene was covered ...
    m_scene->addChild(holder);                  // ... and came back
    holder->release();
    EXPECT_EQ(picture->getChildrenCount(), pictureChildren);
    EXPECT_EQ(panel->getChildrenCount(), panelChildren);
    m_app.step(20);
    // The panel dialog was added last and is therefore on top, so its button is the one that can
    // be reached.
    tap(onScreen(panel->getCloseButton()));
    m_app.step(6);
    EXPECT_EQ(holder->getChildrenCount(), 1u);  // the panel dialog closed
    EXPECT_EQ(m_belowTouches, 0);
}

TEST_F(BaseDialogTest, AMissingBackgroundPictureGivesAnEmptyPanel) {
    PlainDialog* dialog = PlainDialog::create();
    dialog->setBgPNG("img/no_such_panel.png");
    m_scene->addChild(dialog);
    // The sprite exists even though its picture does not, so code that uses the panel need not
    // expect null here.
    ASSERT_NE(dialog->getBgSprite(), nullptr);
    EXPECT_EQ(dialog->getBgSprite()->getContentSize(), engine::Size(0, 0));
    m_app.step(2);
    tap(engine::Vec2(360, 640));
    EXPECT_EQ(m_belowTouches, 0);  // still modal
}

using NinePNGBaseDialogTest = DialogTest;

TEST_F(NinePNGBaseDialogTest, PanelOfTheGivenSizeWithTheCloseButtonInItsCorner) {
    PanelDialog* dialog = PanelDialog::create(engine::Size(500, 400), "img/dialog_cancel.png");
    m_scene->addChild(dialog);
    EXPECT_TRUE(dialog->builtWithPanel);  // the derived initView ran after the base's
    engine::ui::Scale9Sprite* panel = dialog->getBgSprite();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(500, 400));
    EXPECT_EQ(panel->getPosition(), engine::Vec2(360, 1280 * 0.54f));
    EXPECT_EQ(panel->getCapInsets(), engine::Rect(10, 10, 30, 30));
    ASSERT_NE(dialog->getChildByName("mask"), nullptr);
    EXPECT_EQ(dialog->getChildByName("mask")->getLocalZOrder(), -1);

    MySprite* close = dialog->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), panel);
    // A fixed 46 in from the right and top edges, here (454, 354), where the picture dialog uses
    // fractions of its panel's size.
    EXPECT_EQ(close->getPosition(), engine::Vec2(500 - 36 - 10, 400 - 36 - 10));

    m_app.step(3, 0.05f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.05f);
    m_app.step(2, 0.05f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);

    int dismissed = 0;
    dialog->setDismissCallback([&](engine::Ref*) {
        EXPECT_EQ(dialog->getParent(), m_scene);
        ++dismissed;
    });
    tap(onScreen(close));
    m_app.step(6);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

// One zero side is enough to leave the dialog without mask, panel or button. Touches are still
// stopped, so the swallowing belongs to the dialog and does not depend on the mask being there.
TEST_F(NinePNGBaseDialogTest, ZeroSizeShowsNothingButStillSwallows) {
    for (engine::Size size : {engine::Size(0, 0), engine::Size(300, 0), engine::Size(0, 300)}) {
        m_belowTouches = 0;
        PanelDialog* dialog = PanelDialog::create(size, "img/dialog_cancel.png");
        m_scene->addChild(dialog);
        EXPECT_EQ(dialog->getChildByName("mask"), nullptr);
        EXPECT_EQ(dialog->getBgSprite(), nullptr);
        EXPECT_EQ(dialog->getCloseButton(), nullptr);
        EXPECT_EQ(dialog->getChildrenCount(), 0u);
        m_app.step(1);
        tap(engine::Vec2(360, 640));
        EXPECT_EQ(m_belowTouches, 0);
        // Left in place, this dialog would go on swallowing touches and the next size would pass
        // without being tested.
        dialog->removeFromParent();
    }
}

TEST_F(NinePNGBaseDialogTest, NoCloseButtonWithoutItsPictureName) {
    PanelDialog* dialog = PanelDialog::create(engine::Size(500, 400), "");
    m_scene->addChild(dialog);
    EXPECT_NE(dialog->getBgSprite(), nullptr);
    EXPECT_EQ(dialog->getCloseButton(), nullptr);
    // A picture that cannot be loaded gives no button at all, unlike a missing background, which
    // gives an empty sprite. Callers have to allow for null.
    PanelDialog* missing = PanelDialog::create(engine::Size(500, 400), "img/no_such_close.png");
    m_scene->addChild(missing);
    EXPECT_EQ(missing->getCloseButton(), nullptr);
}

// Both dialogs have the same order, so the one added later is on top. The lower one must become
// usable again as soon as the upper one closes.
TEST_F(NinePNGBaseDialogTest, OnlyTheTopmostOfTwoDialogsTakesTouches) {
    PanelDialog* lower = PanelDialog::create(engine::Size(600, 600), "img/dialog_cancel.png");
    PanelDialog* upper = PanelDialog::create(engine::Size(300, 300), "img/dialog_cancel.png");
    int lowerClosed = 0, upperClosed = 0;
    lower->setDismissCallback([&](engine::Ref*) { ++lowerClosed; });
    upper->setDismissCallback([&](engine::Ref*) { ++upperClosed; });
    m_scene->addChild(lower);
    m_scene->addChild(upper);
    m_app.step(20);
    // This button sits near (614, 945), outside the upper panel's x 210 to 510 and y 541 to 841,
    // so it is visible through the mask and only the mask's swallowing can stop the tap.
    tap(onScreen(lower->getCloseButton()));  // under the upper dialog's mask
    m_app.step(6);
    EXPECT_EQ(lowerClosed, 0);
    tap(onScreen(upper->getCloseButton()));
    m_app.step(6);
    EXPECT_EQ(upperClosed, 1);
    EXPECT_EQ(lower->getParent(), m_scene);
    tap(onScreen(lower->getCloseButton()));
    m_app.step(6);
    EXPECT_EQ(lowerClosed, 1);
    EXPECT_EQ(m_belowTouches, 0);
}

}  // namespace
