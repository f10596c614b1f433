// What the offscreen renderer draws, checked pixel by pixel: placement,
// anchor, scale, rotation, opacity, z-order, clipping, letterboxing, the
// nine-slice, radial and bar progress, and the char-map label.
#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

TEST(Pixels, RedSpriteShowsRedWhereItStandsAndNowhereElse) {
    PixelScene s;
    // The 20 x 20 picture is centred on its position, as the default anchor is the middle.
    auto* sprite = Sprite::createWithTexture(solidTexture("t:red20", 20, 20, kRed));
    sprite->setPosition(30, 60);  // centre; covers x 20..40, y 50..70
    s.scene->addChild(sprite);
    s.draw();
    // Coordinates ending in .5 are pixel centres, which avoids rounding at an edge. After the
    // middle, the next two points are the first and last covered pixels on the diagonal.
    EXPECT_TRUE(near(s.at(30.5f, 60.5f), kRed));
    EXPECT_TRUE(near(s.at(20.5f, 50.5f), kRed));
    EXPECT_TRUE(near(s.at(39.5f, 69.5f), kRed));
    // The first four points lie one pixel beyond the left, right, bottom and top edges, so a shift
    // or a size error of one pixel fails; the fifth is far away.
    for (Vec2 p : {Vec2(19.5f, 60.5f), Vec2(40.5f, 60.5f), Vec2(30.5f, 49.5f), Vec2(30.5f, 70.5f),
                   Vec2(80.5f, 10.5f)}) {
        EXPECT_TRUE(near(s.at(p.x, p.y), kBlack))
            << p.x << "," << p.y << " " << str(s.at(p.x, p.y));
    }
}

// Each transform shows in where the red pixels are.
TEST(Pixels, AnchorScaleAndRotationMoveThePixels) {
    // One transform with a pixel it must paint and one it must leave black. The pairs are chosen
    // so that skipping the transform fails at least one: with a centred anchor the first case
    // would cover 0..20 and turn (9, 11) red.
    struct Case {
        const char* what;
        std::function<void(Sprite*)> setUp;
        Vec2 inside, outside;
    };
    const Case cases[] = {
        {"anchor 0,0",
         [](Sprite* sp) {
             sp->setAnchorPoint(Vec2(0, 0));
             sp->setPosition(10, 10);
         },
         Vec2(11, 11), Vec2(9, 11)},
        {"anchor 1,1",
         [](Sprite* sp) {
             sp->setAnchorPoint(Vec2(1, 1));
             sp->setPosition(50, 50);
         },
         Vec2(49, 49), Vec2(51, 49)},
        {"scale 2",
         [](Sprite* sp) {
             // Doubling 20 x 20 about the centre covers 30..70, so x 31 is red and x 29 is not.
             // Unscaled, the sprite would begin at 40.
             sp->setPosition(50, 50);
             sp->setScale(2);
         },
         Vec2(31, 50), Vec2(29, 50)},
        {"scale x 0.5",
         [](Sprite* sp) {
             // Width shrinks to 45..55 while the height stays 40..60, so the pixel at y 59 shows
             // that the y scale was left alone.
             sp->setPosition(50, 50);
             sp->setScaleX(0.5f);
         },
         Vec2(50, 59), Vec2(56, 50)},
        // 40 x 10 turned 90 degrees stands 10 wide and 40 tall.
        {"rotation 90",
         [](Sprite* sp) {
             // Unrotated, this strip would cover x 30..70 and y 45..55: the inside point would be
             // black and the outside one red.
             sp->setTextureRect(Rect(0, 0, 40, 10));
             sp->setPosition(50, 50);
             sp->setRotation(90);
         },
         Vec2(50, 68), Vec2(58, 50)},
    };
    for (const auto& c : cases) {
        // A new scene per case, so no sprite from an earlier case can colour the pixels read here.
        PixelScene s;
        auto* sprite =
            Sprite::createWithTexture(solidTexture("t:red40", 40, 40, kRed), Rect(0, 0, 20, 20));
        s.scene->addChild(sprite);
        // The sprite is already in the scene when its transform is set, so the draw must pick up
        // changes made after adding.
        c.setUp(sprite);
        s.draw();
        EXPECT_TRUE(near(s.at(c.inside.x + 0.5f, c.inside.y + 0.5f), kRed)) << c.what;
        EXPECT_TRUE(near(s.at(c.outside.x + 0.5f, c.outside.y + 0.5f), kBlack)) << c.what;
    }
}

TEST(Pixels, OpacityBlendsAndZOrderDecidesWhatIsOnTop) {
    PixelScene s;
    // An opaque white backdrop makes the blend measurable: over black, a half-transparent red
    // would change just the red channel.
    s.scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    auto* half = Sprite::createWithTexture(solidTexture("t:red20", 20, 20, kRed));
    half->setPosition(20, 20);
    half->setOpacity(128);
    s.scene->addChild(half);
    // Blue added first but with the higher z covers red.
    auto* blue = Sprite::createWithTexture(solidTexture("t:blue20", 20, 20, kBlue));
    blue->setPosition(70, 70);
    // Blue covers 60..80 and red 65..85. At (75.5, 75.5) they overlap, and z 2 must beat z 1
    // despite the order of adding. At (82.5, 82.5) there is red alone, which shows that red was
    // drawn and not merely lost.
    s.scene->addChild(blue, 2);
    auto* red = Sprite::createWithTexture(solidTexture("t:red20", 20, 20, kRed));
    red->setPosition(75, 75);
    s.scene->addChild(red, 1);
    s.draw();
    // Opacity 128 keeps 127/255 of the white behind, so green and blue are 255 * 127 / 255 = 127
    // while red stays 255. The tolerance is 4, tighter than the default 8.
    EXPECT_TRUE(near(s.at(20.5f, 20.5f), SDL_Color{255, 127, 127, 255}, 4))
        << str(s.at(20.5f, 20.5f));
    EXPECT_TRUE(near(s.at(75.5f, 75.5f), kBlue));
    EXPECT_TRUE(near(s.at(82.5f, 82.5f), kRed));
}

TEST(Pixels, ColourTintsTheSpriteAndFlipMirrorsIt) {
    PixelScene s;
    // Left half white, right half green.
    auto* tex =
        makeTexture("t:halves", 20, 10, [](int x, int) { return x < 10 ? kWhite : kGreen; });
    auto* tinted = Sprite::createWithTexture(tex);
    tinted->setPosition(30, 30);
    // Tinting multiplies channel by channel, so white turns red and pure green turns black, since
    // it has no red to keep.
    tinted->setColor(Color3B(255, 0, 0));
    s.scene->addChild(tinted);
    auto* flipped = Sprite::createWithTexture(tex);
    flipped->setPosition(30, 70);
    // The flip mirrors the picture in place: the sprite still covers x 20..40 and its halves swap
    // around x 30.
    flipped->setFlippedX(true);
    s.scene->addChild(flipped);
    s.draw();
    EXPECT_TRUE(near(s.at(24.5f, 30.5f), kRed));    // white * red
    EXPECT_TRUE(near(s.at(35.5f, 30.5f), kBlack));  // green * red
    EXPECT_TRUE(near(s.at(24.5f, 70.5f), kGreen));  // mirrored: green on the left
    EXPECT_TRUE(near(s.at(35.5f, 70.5f), kWhite));
}

TEST(Pixels, ScrollViewClipsItsContainer) {
    PixelScene s;
    auto* view = extension::ScrollView::create(Size(40, 40));
    view->setPosition(20, 20);  // view covers 20..60
    auto* big = Sprite::createWithTexture(solidTexture("t:red80", 80, 80, kRed));
    // Puts the picture's bottom-left corner at the container's origin. It would cover 20..100
    // without a clip, so (61, 40) tests the clip and not the picture's size.
    big->setAnchorPoint(Vec2(0, 0));
    view->getContainer()->addChild(big);
    view->setContentSize(Size(80, 80));
    s.scene->addChild(view);
    s.draw();
    EXPECT_TRUE(near(s.at(21, 21), kRed));
    EXPECT_TRUE(near(s.at(59, 59), kRed));
    EXPECT_TRUE(near(s.at(61, 40), kBlack));
    EXPECT_TRUE(near(s.at(40, 19), kBlack));
    // Scrolling moves the content under the clip, never past it.
    view->setContentOffset(Vec2(-30, -30));
    s.draw();
    EXPECT_TRUE(near(s.at(21, 21), kRed));
    EXPECT_TRUE(near(s.at(61, 40), kBlack));
}

TEST(Pixels, NestedClipsIntersectAndAnEmptyViewShowsNothing) {
    PixelScene s;
    auto* outer = extension::ScrollView::create(Size(50, 50));
    outer->setPosition(0, 0);  // 0..50
    auto* inner = extension::ScrollView::create(Size(50, 50));
    inner->setPosition(25, 25);  // 25..75, clipped by the outer view to 25..50
    auto* fill = Sprite::createWithTexture(solidTexture("t:red80", 80, 80, kRed));
    fill->setAnchorPoint(Vec2(0, 0));
    // Unclipped, this picture would cover 25..105, so (55, 55) is black just because the outer
    // view's clip still applies inside the inner one.
    inner->getContainer()->addChild(fill);
    outer->getContainer()->addChild(inner);
    s.scene->addChild(outer);
    auto* empty = extension::ScrollView::create(Size(0, 0));
    empty->setPosition(80, 80);
    auto* hidden = Sprite::createWithTexture(solidTexture("t:red80", 80, 80, kRed));
    // Centred on the container's origin, this picture would cover 40..120. A 0 x 0 clip taken to
    // mean "no clip" would therefore paint both (85, 85) and (75, 75).
    empty->getContainer()->addChild(hidden);
    s.scene->addChild(empty);
    s.draw();
    EXPECT_TRUE(near(s.at(30, 30), kRed));
    EXPECT_TRUE(near(s.at(49, 49), kRed));
    EXPECT_TRUE(near(s.at(55, 55), kBlack));  // inside inner, outside outer
    EXPECT_TRUE(near(s.at(20, 30), kBlack));  // inside outer, outside inner
    EXPECT_TRUE(near(s.at(85, 85), kBlack));  // the empty view clips everything
    EXPECT_TRUE(near(s.at(75, 75), kBlack));
}

// Whatever makes a clip empty, a big picture inside it shows nowhere.
TEST(Pixels, AnEmptyClipShowsNothing) {
    // Describes a view whose visible area comes out empty, either through its own size or because
    // it lies wholly outside the frame or an outer view.
    struct Case {
        const char* what;
        Size outer;  // 0 x 0: no outer view
        Vec2 position;
        Size view;
    };
    const Case cases[] = {
        {"zero size", Size(0, 0), Vec2(30, 30), Size(0, 0)},
        {"zero width", Size(0, 0), Vec2(30, 30), Size(0, 60)},
        {"zero height", Size(0, 0), Vec2(30, 30), Size(60, 0)},
        {"outside the frame", Size(0, 0), Vec2(150, 150), Size(40, 40)},
        {"outside its outer view", Size(20, 20), Vec2(50, 50), Size(40, 40)},
    };
    for (const Case& c : cases) {
        PixelScene s;
        auto* view = extension::ScrollView::create(c.view);
        view->setPosition(c.position);
        // At 400 x 400 the picture overfills the 100 x 100 frame from each position in the table:
        // at (150, 150) it spans -50..350. A clip that fails to hold would flood the frame.
        auto* fill = Sprite::createWithTexture(solidTexture("t:red400", 400, 400, kRed));
        view->getContainer()->addChild(fill);  // centred on the container: covers the frame
        // The outer view stays at the origin and covers 0..20, while the inner one covers 50..90,
        // so the two clips share no pixel.
        if (c.outer.width > 0) {
            auto* outer = extension::ScrollView::create(c.outer);
            outer->getContainer()->addChild(view);
            s.scene->addChild(outer);
        } else {
            s.scene->addChild(view);
        }
        s.draw();
        int red = 0;
        // Probes a 20 x 20 grid. Anything that isn't close to black counts, so a leak that is
        // blended or tinted fails too.
        for (int y = 0; y < 100; y += 5) {
            for (int x = 0; x < 100; x += 5) {
                if (!near(s.at(x + 0.5f, y + 0.5f), kBlack)) {
                    ++red;
                }
            }
        }
        EXPECT_EQ(red, 0) << c.what;
    }
}

TEST(Pixels, WiderFrameGetsLetterboxBars) {
    PixelScene s(100, 100, 200, 100);  // design 100 x 100 shown in 200 x 100
    s.scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    s.draw();
    // The scale is the smaller of 200/100 and 100/100, which is 1, so 100 spare pixels split into
    // two bars of 50. The pairs 49/50 and 149/150 pin both edges of the picture to the pixel.
    // These are raw frame coordinates, with bars included.
    EXPECT_TRUE(near(s.frame(10, 50), kBlack));
    EXPECT_TRUE(near(s.frame(49, 50), kBlack));
    EXPECT_TRUE(near(s.frame(50, 50), kWhite));
    EXPECT_TRUE(near(s.frame(149, 50), kWhite));
    EXPECT_TRUE(near(s.frame(150, 50), kBlack));
    EXPECT_TRUE(near(s.frame(199, 99), kBlack));
    // Design points map through the same fit: the design's top-left is frame (50, 0).
    EXPECT_TRUE(near(s.at(0.5f, 99.5f), kWhite));
    // A taller frame set later: bars above and below instead.
    s.app.view()->setFrameSize(100, 300);
    s.draw();
    EXPECT_TRUE(near(s.frame(50, 50), kBlack));
    EXPECT_TRUE(near(s.frame(50, 150), kWhite));
    EXPECT_TRUE(near(s.frame(50, 250), kBlack));
}

TEST(Pixels, NineSliceKeepsItsCornersWhenStretched) {
    PixelScene s(200, 200);
    // 30 x 30: red 10 x 10 corners, green edges, blue centre.
    auto* tex = makeTexture("t:nine", 30, 30, [](int x, int y) {
        // A pixel in an outer band on both axes is a corner, on one axis an edge, and on neither
        // the centre.
        bool cx = x < 10 || x >= 20, cy = y < 10 || y >= 20;
        return cx && cy ? kRed : (cx || cy) ? kGreen : kBlue;
    });
    // The second rectangle is the stretchable centre, which leaves caps of 10 on each side.
    auto* nine = ui::Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(tex, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
    // With caps fixed at 10, the centre grows to 130 x 70. Plain scaling would be 5 times across
    // and 3 times up, and would push the red corner out to (60, 40) from the sprite's own corner.
    nine->setContentSize(Size(150, 90));
    nine->setAnchorPoint(Vec2(0, 0));
    nine->setPosition(10, 10);  // covers 10..160 x 10..100
    s.scene->addChild(nine);
    s.draw();
    // Corners stay 10 x 10.
    EXPECT_TRUE(near(s.at(10.5f, 10.5f), kRed));
    // Last pixel of the bottom-left corner; the next check, at x 20.5, is the first pixel of the
    // green edge. The pairs at 150.5 and 149.5 do the same for the top-right corner.
    EXPECT_TRUE(near(s.at(19.5f, 19.5f), kRed));
    EXPECT_TRUE(near(s.at(20.5f, 15.5f), kGreen));
    EXPECT_TRUE(near(s.at(159.5f, 99.5f), kRed));
    EXPECT_TRUE(near(s.at(150.5f, 90.5f), kRed));
    EXPECT_TRUE(near(s.at(149.5f, 95.5f), kGreen));
    // The centre stretches.
    EXPECT_TRUE(near(s.at(85.5f, 55.5f), kBlue));
    // Close to the corner on purpose: this point is blue with fixed caps but would be red if the
    // whole picture were scaled.
    EXPECT_TRUE(near(s.at(30.5f, 30.5f), kBlue));
    EXPECT_TRUE(near(s.at(161.5f, 55.5f), kBlack));
}

TEST(Pixels, TrimmedNineSliceKeepsItsPaddingInTheCaps) {
    PixelScene s;
    // A 30 x 30 picture with a 5-pixel transparent border, stored trimmed to
    // its 20 x 20 middle; in original pixels the caps are 10 wide.
    auto* tex = makeTexture("t:nine-trim", 20, 20, [](int x, int y) {
        // Converts a stored pixel to its place in the untrimmed picture. Stored (0, 0) is original
        // (5, 5), so just 5 of each cap's 10 pixels hold colour.
        int ox = x + 5, oy = y + 5;
        bool cx = ox < 10 || ox >= 20, cy = oy < 10 || oy >= 20;
        return cx && cy ? kRed : (cx || cy) ? kGreen : kBlue;
    });
    // The offset is zero because the border is equal on all sides, so the trimmed and the original
    // picture share a centre. The last argument is the untrimmed size.
    auto* frame =
        SpriteFrame::createWithTexture(tex, Rect(0, 0, 20, 20), false, Vec2(0, 0), Size(30, 30));
    auto* nine = ui::Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    EXPECT_EQ(nine->getOriginalSize(), Size(30, 30));
    // Each cap keeps its 10 points, 5 of padding and 5 of colour, and the centre stretches to 70.
    // Plain scaling by 3 would widen the padding to 15 and leave (7.5, 7.5) black.
    nine->setContentSize(Size(90, 90));
    nine->setAnchorPoint(Vec2(0, 0));
    s.scene->addChild(nine);
    s.draw();
    EXPECT_TRUE(near(s.at(2.5f, 2.5f), kBlack));  // padding stays empty, unscaled
    EXPECT_TRUE(near(s.at(7.5f, 7.5f), kRed));
    EXPECT_TRUE(near(s.at(87.5f, 87.5f), kBlack));
    EXPECT_TRUE(near(s.at(82.5f, 82.5f), kRed));
    // The top edge: colour fills y 80..85 and padding 85..90, so the edge strips must keep their
    // padding as the corners do.
    EXPECT_TRUE(near(s.at(45.5f, 83.5f), kGreen));
    EXPECT_TRUE(near(s.at(45.5f, 87.5f), kBlack));
    EXPECT_TRUE(near(s.at(45.5f, 45.5f), kBlue));
}

TEST(Pixels, RadialProgressAtQuarterFillsTheTopRight) {
    PixelScene s;
    auto* timer =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture("t:red80", 80, 80, kRed)));
    timer->setType(ProgressTimer::Type::RADIAL);
    // A quarter is a 90 degree sweep clockwise from twelve o'clock, which is exactly the top-right
    // quadrant.
    timer->setPercentage(25);
    timer->setPosition(50, 50);  // covers 10..90
    s.scene->addChild(timer);
    s.draw();
    EXPECT_TRUE(near(s.at(70, 70), kRed));  // top right
    // Near the corner of the square, beyond a circle of radius 40, so the sweep must fill the
    // whole picture and not a disc.
    EXPECT_TRUE(near(s.at(88, 88), kRed));
    EXPECT_TRUE(near(s.at(30, 70), kBlack));  // top left
    EXPECT_TRUE(near(s.at(70, 30), kBlack));  // bottom right
    EXPECT_TRUE(near(s.at(30, 30), kBlack));
    // 60 percent is 216 degrees, 36 past six o'clock. The point (40, 20) is about 18 degrees past
    // it and filled; (20, 45) is about 80 degrees past it and still empty.
    timer->setPercentage(60);  // past six o'clock: bottom left begins
    s.draw();
    EXPECT_TRUE(near(s.at(70, 30), kRed));
    EXPECT_TRUE(near(s.at(40, 20), kRed));
    EXPECT_TRUE(near(s.at(20, 45), kBlack));
    timer->setReverseDirection(true);  // counter-clockwise: from twelve to the left
    timer->setPercentage(25);
    s.draw();
    EXPECT_TRUE(near(s.at(30, 70), kRed));
    EXPECT_TRUE(near(s.at(70, 70), kBlack));
}

TEST(Pixels, BarProgressGrowsFromItsMidpoint) {
    PixelScene s;
    auto* bar =
        ProgressTimer::create(Sprite::createWithTexture(solidTexture("t:red80", 80, 80, kRed)));
    bar->setType(ProgressTimer::Type::BAR);
    // The bar is anchored at its left edge. The change rate (1, 0) lets the percentage alter the
    // width alone, so (48, 88), close to the top, is filled even at 50 percent.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(50, 50);  // covers 10..90; half = 10..50
    s.scene->addChild(bar);
    s.draw();
    EXPECT_TRUE(near(s.at(12, 12), kRed));
    EXPECT_TRUE(near(s.at(48, 88), kRed));
    EXPECT_TRUE(near(s.at(52, 50), kBlack));
    // The percentage animates with ProgressTo.
    bar->runAction(ProgressTo::create(1.0f, 100));
    // At 60 steps per second, 61 frames outlast the one-second action. PixelScene draws on each
    // step, so the pixels can be read without a separate draw.
    s.app.step(61);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    EXPECT_TRUE(near(s.at(88, 50), kRed));
}

TEST(Pixels, CharMapLabelDrawsOneCellPerCharacter) {
    PixelScene s(120, 40);
    // Three 10 x 20 cells for '0', '1', '2': red, green, blue.
    const SDL_Color cells[3] = {kRed, kGreen, kBlue};
    std::string dir = scratchDir("charmap");
    // Integer division picks the cell: x 0..9 is red, 10..19 green and 20..29 blue. The picture
    // goes to disk because the label is created from a file path.
    writePng(dir + "/digits.png", makeSurface(30, 20, [&](int x, int) { return cells[x / 10]; }));
    // A character's cell is its code minus that of '0', so "210x" reads cells 2, 1 and 0. 'x'
    // would be cell 72, far beyond the three in the picture.
    auto* label = LabelAtlas::create("210x", dir + "/digits.png", 10, 20, '0');
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    s.scene->addChild(label);
    s.draw();
    // Four characters of 10 each: the one without a cell draws nothing but still takes up its
    // width.
    EXPECT_EQ(label->getContentSize().width, 40);
    EXPECT_EQ(label->getContentSize().height, 20);
    EXPECT_TRUE(near(s.at(5, 10), kBlue));
    EXPECT_TRUE(near(s.at(15, 10), kGreen));
    EXPECT_TRUE(near(s.at(25, 10), kRed));
    EXPECT_TRUE(near(s.at(35, 10), kBlack));  // 'x' has no cell: blank
    // A shorter string must drop the quads of the old one, or green would remain in the second
    // cell.
    label->setString("0");
    s.draw();
    EXPECT_TRUE(near(s.at(5, 10), kRed));
    EXPECT_TRUE(near(s.at(15, 10), kBlack));
}
