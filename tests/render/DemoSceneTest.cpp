// The demo scene: one of every node kind the engine draws, saved as
// build/.../render_demo.png for people to look at.
#include <cmath>

#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// A rounded panel picture: white with a soft sky-blue rim.
SDL_Color panelPixel(int x, int y, int w, int h, int r) {
    // The nearest point of an inner rectangle that lies r inside the picture. Measuring the
    // distance from there gives straight sides and corners rounded with radius r.
    int cx = std::clamp(x, r, w - 1 - r), cy = std::clamp(y, r, h - 1 - r);
    float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
    // Opaque up to one pixel short of r, then fading to clear. With a 48 by 48 picture and r = 16,
    // pixel (1,24) is 15 away and opaque, while the corner (0,0) is 22.6 away and clear.
    float a = std::clamp(r - d, 0.0f, 1.0f);
    bool rim = d > r - 4;
    return rim ? SDL_Color{120, 190, 235, static_cast<uint8_t>(a * 255)}
               : SDL_Color{255, 255, 255, static_cast<uint8_t>(a * 255)};
}

// A char-map atlas of the digits 0-9 drawn with the label font, 24 x 36 cells.
std::string makeDigitAtlas(const std::string& dir) {
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 240, 36, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 255, 255, 255, 0));
    TextStyle style;
    style.fontFile = "fonts/arial.ttf";
    style.fontSize = 32;
    for (int d = 0; d < 10; ++d) {
        SDL_Surface* glyph =
            FontFallback::getInstance()->renderText(std::string(1, '0' + d), style);
        if (!glyph) {
            continue;
        }
        SDL_Rect dst{d * 24 + (24 - glyph->w) / 2, (36 - glyph->h) / 2, glyph->w, glyph->h};
        SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(glyph, nullptr, atlas, &dst);
        SDL_FreeSurface(glyph);
    }
    std::string path = dir + "/digits.png";
    writePng(path, atlas);
    return path;
}

// Feeds the table twelve rows of 34 units, 408 in all. The view is only 180 high, so rows have to
// be clipped and cells can be reused while scrolling.
struct DemoRows : extension::TableViewDataSource {
    Size cellSizeForTable(extension::TableView*) override { return Size(150, 34); }
    ssize_t numberOfCellsInTableView(extension::TableView*) override { return 12; }
    extension::TableViewCell* tableCellAtIndex(extension::TableView* table, ssize_t idx) override {
        // Gives a cell to reuse or null. Children are built only for a new cell, because a reused
        // one still has them.
        auto* cell = table->dequeueCell();
        if (!cell) {
            cell = extension::TableViewCell::create();
            // 146 by 30 at (2,2) leaves a gap of 2 units on each side of the 150 by 34 cell.
            auto* bg = LayerColor::create(Color4B(255, 255, 255, 255), 146, 30);
            bg->setPosition(2, 2);
            cell->addChild(bg);
            auto* label = Label::createWithTTF("", "fonts/arial.ttf", 16);
            label->setTextColor(Color4B(57, 159, 198, 255));
            // The name is how the label is found again in a reused cell.
            label->setName("text");
            label->setPosition(75, 17);
            cell->addChild(label);
        }
        // Runs for new and reused cells alike, since a reused one still shows its former row. Rows
        // count from 0, so index 0 reads "Song 1".
        static_cast<Label*>(cell->getChildByName("text"))
            ->setString("Song " + std::to_string(idx + 1));
        return cell;
    }
};

}  // namespace

TEST(Demo, EveryNodeKindInOneScene) {
    engine::testing::TestApp::Options options;
    options.designSize = Size(360, 640);
    options.frameSize = Size(360, 640);
    options.drawFrames = true;
    engine::testing::TestApp app(options);
    std::string dir = scratchDir("demo");
    auto* scene = Scene::create();

    // Background and a title.
    scene->addChild(LayerColor::create(Color4B(214, 238, 250, 255)));
    auto* title = Label::createWithTTF("Corvelle engine demo", "fonts/arial.ttf", 26);
    title->setTextColor(Color4B(57, 159, 198, 255));
    title->setPosition(180, 615);
    scene->addChild(title);

    // A nine-slice panel with labels in several scripts on it.
    writePng(dir + "/panel.png",
             makeSurface(48, 48, [](int x, int y) { return panelPixel(x, y, 48, 48, 16); }));
    auto* panel = ui::Scale9Sprite::create(dir + "/panel.png");
    panel->setCapInsets(Rect(16, 16, 16, 16));
    panel->setContentSize(Size(330, 190));
    panel->setPosition(180, 490);
    scene->addChild(panel);
    const char* texts[] = {
        "Hello \xE4\xBD\xA0\xE5\xA5\xBD "
        "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
        "\xEC\x95\x88\xEB\x85\x95 "
        "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5 Xin ch\xC3\xA0o",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83 2024"};
    for (int i = 0; i < 3; ++i) {
        auto* label = Label::createWithTTF(texts[i], "fonts/arial.ttf", 22);
        label->setTextColor(Color4B(83, 129, 182, 255));
        label->setPosition(165, 150 - 45 * i);
        panel->addChild(label);
    }
    auto* wrapped = Label::createWithTTF(
        "A tip text in a bounded box wraps at the spaces and flows over two lines",
        "fonts/arial.ttf", 14, Size(300, 0), TextHAlignment::CENTER);
    wrapped->setTextColor(Color4B(32, 180, 242, 255));
    wrapped->setPosition(165, 22);
    panel->addChild(wrapped);

    // Sprites: plain, tinted, rotated and a frame of a sheet.
    auto* tile = solidTexture("demo:tile", 60, 90, SDL_Color{27, 27, 34, 255});
    for (int i = 0; i < 3; ++i) {
        auto* s = Sprite::createWithTexture(tile);
        s->setPosition(50 + 70 * i, 330);
        if (i == 1) {
            s->setColor(Color3B(255, 92, 141));
        }
        if (i == 2) {
            s->setRotation(15);
        }
        scene->addChild(s);
    }
    writePng(
        dir + "/sheet.png", makeSurface(64, 64, [](int x, int y) {
            return (x / 8 + y / 8) % 2 ? SDL_Color{245, 183, 0, 255} : SDL_Color{47, 127, 234, 255};
        }));
    FileUtils::getInstance()->writeStringToFile(
        "<plist><dict><key>frames</key><dict><key>check.png</key><dict><key>frame</key>"
        "<string>{{0,0},{64,64}}</string><key>offset</key><string>{0,0}</string>"
        "<key>sourceSize</key><string>{64,64}</string></dict></dict><key>metadata</key><dict>"
        "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
        "</dict></dict></plist>",
        dir + "/sheet.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir + "/sheet.plist");
    auto* framed = Sprite::createWithSpriteFrameName("check.png");
    framed->setPosition(290, 330);
    scene->addChild(framed);

    // Char-map score, radial and bar progress.
    auto* score = LabelAtlas::create("20250", makeDigitAtlas(dir), 24, 36, '0');
    score->setColor(Color3B(17, 181, 172));
    score->setPosition(90, 240);
    scene->addChild(score);
    writePng(dir + "/ring.png", makeSurface(80, 80, [](int x, int y) {
                 float d = std::hypot(x - 39.5f, y - 39.5f);
                 return d < 38 && d > 26 ? SDL_Color{61, 190, 245, 255} : SDL_Color{0, 0, 0, 0};
             }));
    auto* ring = ProgressTimer::create(Sprite::create(dir + "/ring.png"));
    ring->setPercentage(70);
    ring->setPosition(220, 240);
    scene->addChild(ring);
    auto* bar = ProgressTimer::create(
        Sprite::createWithTexture(solidTexture("demo:bar", 140, 16, SDL_Color{34, 169, 91, 255})));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(300, 240);
    bar->setScale(0.8f);
    scene->addChild(bar);

    // A button with a title, a particle fountain, and a table of songs.
    solidTexture("demo:btn", 140, 48, SDL_Color{47, 127, 234, 255});
    auto* button = ui::Button::create("demo:btn");
    button->setTitleText("Play");
    button->setTitleFontSize(24);
    button->setPosition(95, 140);
    scene->addChild(button);
    ParticleConfig fountain;
    fountain.maxParticles = 60;
    fountain.life = 1.2f;
    fountain.angle = 90;
    fountain.angleVar = 20;
    fountain.speed = 90;
    fountain.gravityY = -60;
    fountain.startSize = 10;
    fountain.endSize = 2;
    float start[4] = {1, 0.36f, 0.55f, 1}, end[4] = {1, 0.8f, 0.2f, 0};
    std::copy(start, start + 4, fountain.startColor);
    std::copy(end, end + 4, fountain.endColor);
    auto* particles = ParticleSystemQuad::createWithConfig(fountain);
    particles->setPosition(95, 40);
    scene->addChild(particles);
    DemoRows rows;
    auto* table = extension::TableView::create(&rows, Size(150, 180));
    table->setVerticalFillOrder(extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setPosition(195, 20);
    scene->addChild(LayerColor::create(Color4B(152, 216, 232, 255), 150, 180));
    scene->getChildren().back()->setPosition(195, 20);
    scene->addChild(table);

    app.runScene(scene);
    table->reloadData();
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 20));  // mid-scroll: rows clipped
    app.step(45);
    std::string out = std::string(CORVELLE_BINARY_DIR) + "/render_demo.png";
    ASSERT_TRUE(app.saveFrame(out));
    EXPECT_TRUE(std::filesystem::exists(out));
    // The background shows, and the table's clip keeps rows out of the title area.
    EXPECT_TRUE(
        near(app.offscreenView()->readDesignPixel(Vec2(5, 635)), SDL_Color{214, 238, 250, 255}));
    EXPECT_TRUE(
        near(app.offscreenView()->readDesignPixel(Vec2(270, 205)), SDL_Color{214, 238, 250, 255}));
    EXPECT_GT(table->getLiveCellCount(), 4u);
}
