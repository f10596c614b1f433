// The dialog bases drawn for real: a picture-panel dialog with a localised
// title and confirm caption in English and in Chinese, and a nine-patch
// panel, saved as PNG frames under build/<tree>/frames for a look, with the
// pixels that show the mask, the panel and the text checked.
#include <filesystem>

#include "DialogTestSupport.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/NinePNGBaseDialog.h"
#include "language/CStrinCfg.h"
#include "language/MultiLangLabelTTF.h"
#include "language/MultiLanguageManager.h"

namespace {

// A picture-panel dialog with a localised title and confirm caption.
BaseDialog* plainDialog() {
    BaseDialog* dialog = dialogs_test::PictureDialog::create();
    dialog->setTitleLabelTTF(MultiLangLabelTTF::create("quit_title", 46, engine::Color3B::WHITE));
    auto* yes = engine::ui::Button::create("img/button/unlock_dialog_confirm.png");
    yes->setTitleFontName(MultiLanguageManager::getInstance()->getLanguageFont());
    yes->setTitleFontSize(40);
    yes->setTitleText(getLocalString("quit_yes"));
    dialog->setConfirmBtn(yes);
    return dialog;
}

class DialogFramesTest : public dialogs_test::DialogTest {
protected:
    void TearDown() override {
        MultiLanguageManager::getInstance()->loadLanguage(LANGUAGE_ENGLISH, false);
        CSingleton<CStrinCfg>::releaseInstance();
        CStrinCfg::setStringFile("");
        DialogTest::TearDown();
    }
    // A light screen with a dark stripe below the dialog, to see the mask.
    void paintScreen() {
        m_scene->addChild(engine::LayerColor::create(engine::Color4B(236, 246, 252, 255)), -50);
        m_scene->addChild(engine::LayerColor::create(engine::Color4B(30, 30, 40, 255), 720, 120),
                          -40);
    }
    std::string save(const std::string& name) {
        EXPECT_TRUE(m_app.drawFrame());
        std::filesystem::path out = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(out);
        std::string path = (out / name).string();
        EXPECT_TRUE(m_app.saveFrame(path));
        return path;
    }
    SDL_Color pixel(float x, float y) { return m_app.offscreenView()->readDesignPixel({x, y}); }
    // Pixels of the title band (the panel's blue header) lighter than it: glyph ink.
    int titleInk() {
        int ink = 0;
        for (float y = 1280 * 0.54f + 360 * 0.4f - 30; y < 1280 * 0.54f + 360 * 0.4f + 30; y += 2) {
            for (float x = 100; x < 620; x += 2) {
                if (pixel(x, y).r > 235 && pixel(x, y).b > 235) {
                    ++ink;
                }
            }
        }
        return ink;
    }
};

TEST_F(DialogFramesTest, PlainDialogInEnglishAndChinese) {
    ASSERT_NE(m_app.offscreenView(), nullptr);
    paintScreen();
    MultiLanguageManager::getInstance()->init("data/language_support.json");
    std::string englishTitle;
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_CHINESE}) {
        SCOPED_TRACE(language);
        MultiLanguageManager::getInstance()->loadLanguage(language, false);
        ASSERT_EQ(MultiLanguageManager::getInstance()->getCurLanguageType(), language);
        BaseDialog* dialog = plainDialog();
        m_scene->addChild(dialog);
        m_app.step(20);
        const std::string title = dialog->getTitleLabelTTF()->getString();
        EXPECT_NE(title, englishTitle);  // the Chinese dialog shows its own text
        englishTitle = title;
        save(std::string("dialog_plain_") + MultiLanguageManager::toString(language) + ".png");
        const SDL_Color dimmed = pixel(360, 60);  // the dark stripe under the mask
        const SDL_Color light = pixel(360, 300);  // the light screen under the mask
        EXPECT_LT(light.r, 236 - 40) << "the mask does not dim the screen";
        EXPECT_LT(dimmed.r, 40);
        const SDL_Color panel = pixel(360, 1280 * 0.54f - 100);  // the panel's white body
        EXPECT_GT(panel.r, 245);
        EXPECT_GT(titleInk(), 300) << "no title text on the header";
        dialog->removeFromParent();
        m_app.step(1);
    }
}

TEST_F(DialogFramesTest, NinePatchPanelWithItsCloseButton) {
    ASSERT_NE(m_app.offscreenView(), nullptr);
    paintScreen();
    auto* dialog =
        dialogs_test::PanelDialog::create(engine::Size(560, 300), "img/dialog_cancel.png");
    m_scene->addChild(dialog);
    m_app.step(20);
    save("dialog_nine_patch.png");
    const float top = 1280 * 0.54f + 150;
    EXPECT_GT(pixel(360, 1280 * 0.54f).r, 245);  // the white panel
    EXPECT_LT(pixel(360, top + 40).r, 200);      // the mask just above it
    // The close button's picture sits inside the top-right corner.
    const SDL_Color close = pixel(360 + 280 - 46, top - 46);
    EXPECT_FALSE(close.r > 245 && close.g > 245 && close.b > 245);
}

}  // namespace
