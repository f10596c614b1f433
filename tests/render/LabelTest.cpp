// Text: every script of the game's languages draws glyph pixels through the
// font chain, right-to-left runs come out in visual order, wrapping and
// alignment follow the box, and a missing font still gives text.
#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// Opaque-enough pixels of the label's own picture.
int inkPixels(Label* label) {
    Texture2D* t = label->getTexture();
    if (!t) {
        return 0;
    }
    int n = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            if (t->getTexel(x, y).a > 128) {
                ++n;
            }
        }
    }
    return n;
}

// Ink in the columns [x0, x1) of the label's picture.
int inkInColumns(Label* label, int x0, int x1) {
    Texture2D* t = label->getTexture();
    int n = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y) {
        for (int x = x0; x < x1 && x < t->getPixelsWide(); ++x) {
            if (t->getTexel(x, y).a > 128) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace

TEST(Labels, EveryScriptDrawsGlyphPixels) {
    engine::testing::TestApp app;
    struct Case {
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        {"Latin", "Play"},
        {"Chinese", "\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F"},  // 开始游戏
        {"Japanese", "\xE3\x81\x82\xE3\x82\x8A\xE3\x81\x8C\xE3\x81\xA8\xE3\x81\x86"},  // ありがとう
        {"Korean", "\xEC\x8B\x9C\xEC\x9E\x91"},                                        // 시작
        {"Arabic", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA8"},                                // العب
        {"Thai", "\xE0\xB9\x80\xE0\xB8\xA5\xE0\xB9\x88\xE0\xB8\x99"},  // เล่น
        {"Vietnamese", "Ch\xC6\xA1i ngay"},                            // Chơi ngay
    };
    for (const auto& c : cases) {
        auto* label = Label::createWithTTF(c.text, "fonts/arial.ttf", 32);
        ASSERT_NE(label->getTexture(), nullptr) << c.script;
        EXPECT_TRUE(FontFallback::getInstance()->coversText(c.text, "fonts/arial.ttf")) << c.script;
        EXPECT_GT(inkPixels(label), 60) << c.script;
        EXPECT_GT(label->getContentSize().width, 20) << c.script;
    }
}

TEST(Labels, ChineseArabicAndThaiShowOnScreen) {
    PixelScene s(300, 200);
    s.scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    const char* texts[3] = {
        "\xE4\xBD\xA0\xE5\xA5\xBD", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"};
    for (int i = 0; i < 3; ++i) {
        auto* label = Label::createWithSystemFont(texts[i], "Arial", 40);
        label->setPosition(150, 40 + 60 * i);
        s.scene->addChild(label);
    }
    s.draw();
    for (int i = 0; i < 3; ++i) {
        int lit = 0;
        for (int y = 20 + 60 * i; y < 60 + 60 * i; ++y) {
            for (int x = 60; x < 240; ++x) {
                if (s.at(x + 0.5f, y + 0.5f).r > 128) {
                    ++lit;
                }
            }
        }
        EXPECT_GT(lit, 80) << "line " << i;
    }
}

TEST(Labels, RightToLeftTextStartsAtTheRight) {
    engine::testing::TestApp app;
    // Arabic word then digits: in visual order the digits stand on the left.
    auto* label =
        Label::createWithTTF("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 123", "fonts/arial.ttf", 40);
    ASSERT_NE(label->getTexture(), nullptr);
    auto* digits = Label::createWithTTF("123", "fonts/arial.ttf", 40);
    int w = static_cast<int>(label->getContentSize().width);
    int dw = static_cast<int>(digits->getContentSize().width);
    // The leftmost digit-width columns of the mixed line hold the digits:
    // column by column the ink matches the digits drawn alone (the rows may
    // differ, as the line's baseline sits lower for the taller Arabic font).
    int same = 0, total = 0;
    for (int x = 0; x < dw; ++x) {
        int a = inkInColumns(label, x, x + 1), b = inkInColumns(digits, x, x + 1);
        total += b;
        same += std::min(a, b);
    }
    EXPECT_GT(total, 0);
    EXPECT_GT(same * 10, total * 8) << "digits are not at the left of the RTL line";
    EXPECT_GT(inkInColumns(label, dw + 10, w), 50);  // the Arabic word on the right
}

TEST(Labels, DimensionsWrapAndAlign) {
    engine::testing::TestApp app;
    auto* one = Label::createWithTTF("word", "fonts/arial.ttf", 20);
    auto* wrapped =
        Label::createWithTTF("word word word word word", "fonts/arial.ttf", 20, Size(80, 0));
    EXPECT_EQ(wrapped->getContentSize().width, 80);
    EXPECT_GE(wrapped->getContentSize().height, one->getContentSize().height * 3);
    // CJK wraps without spaces.
    auto* cjk = Label::createWithTTF(
        "\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F\xE5\xBC\x80\xE5\xA7\x8B",
        "fonts/arial.ttf", 20, Size(50, 0));
    EXPECT_GE(cjk->getContentSize().height, one->getContentSize().height * 2);
    // Right alignment puts the ink at the right of a wide box.
    auto* right = Label::createWithTTF("ab", "fonts/arial.ttf", 20, Size(200, 40),
                                       TextHAlignment::RIGHT, TextVAlignment::CENTER);
    EXPECT_EQ(inkInColumns(right, 0, 150), 0);
    EXPECT_GT(inkInColumns(right, 150, 200), 20);
    right->setAlignment(TextHAlignment::LEFT);
    EXPECT_GT(inkInColumns(right, 0, 50), 20);
}

TEST(Labels, SetStringAndColourRebuildTheText) {
    engine::testing::TestApp app;
    auto* label = Label::createWithTTF("1", "fonts/arial.ttf", 30);
    float narrow = label->getContentSize().width;
    label->setString("1111");
    EXPECT_GT(label->getContentSize().width, narrow * 3);
    label->setTextColor(Color4B(255, 0, 0, 255));
    SDL_Color ink{0, 0, 0, 0};
    Texture2D* t = label->getTexture();
    for (int y = 0; y < t->getPixelsHigh() && ink.a < 250; ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            if (t->getTexel(x, y).a > ink.a) {
                ink = t->getTexel(x, y);
            }
        }
    }
    EXPECT_TRUE(near(ink, kRed, 2)) << str(ink);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize().width, 0);
}

TEST(Labels, MissingFontFallsBackAndNoFontAtAllGivesAnEmptyLabel) {
    engine::testing::TestApp app;
    auto* fallback = Label::createWithTTF("Hello", "fonts/no_such_font.ttf", 24);
    EXPECT_GT(inkPixels(fallback), 30);
    // With every font of the chain gone, the label is empty, not broken.
    auto* fonts = FontFallback::getInstance();
    auto saved = fonts->getFallbackFiles();
    fonts->setFallbackFiles({"fonts/missing_a.ttf", "/nonexistent/missing_b.ttf"});
    auto* empty = Label::createWithTTF("Hello", "fonts/also_missing.ttf", 24);
    fonts->setFallbackFiles(saved);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize().width, 0);
}
