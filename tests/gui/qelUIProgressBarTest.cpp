// The progress bar as drawn: which part of the progress picture each
// direction reveals, the background alone for an empty progress picture,
// a new picture keeping the direction, and the percentage animations.
#include <gtest/gtest.h>

#include <string>

#include "../render/RenderTestUtil.h"
#include "gui/qelUIProgressBar.h"

namespace {

using render_test::kBlue;
using render_test::kGreen;
using render_test::kRed;

// A 100 x 40 window; the bar's pictures are 80 x 20 (red progress, blue
// background) and the bar stands centred at (50, 20), so picture x runs
// from 10 to 90 and picture y from 10 to 30.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::solidTexture("bar_front.png", 80, 20, kRed);
        render_test::solidTexture("bar_front_green.png", 80, 20, kGreen);
        render_test::solidTexture("bar_back.png", 80, 20, kBlue);
    }

    qelUIProgressBar* addBar(const char* front) {
        qelUIProgressBar* bar = qelUIProgressBar::create(front, "bar_back.png");
        bar->setPosition(50, 20);
        m_px.scene->addChild(bar);
        return bar;
    }

    // The colour at a point of the picture given in its own fractions (0-1).
    SDL_Color at(float fx, float fy) { return m_px.at(10 + 80 * fx, 10 + 20 * fy); }

    render_test::PixelScene m_px{100, 40};
};

void expectColour(SDL_Color got, SDL_Color want, const std::string& where) {
    EXPECT_TRUE(render_test::near(got, want))
        << where << ": " << render_test::str(got) << " want " << render_test::str(want);
}

TEST_F(ProgressBarTest, EmptyProgressPictureShowsOnlyTheBackground) {
    qelUIProgressBar* bar = addBar("");
    bar->setPercentage(100);
    EXPECT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getContentSize().width, 80);
    EXPECT_EQ(bar->getContentSize().height, 20);
    m_px.draw();
    for (float f : {0.05f, 0.5f, 0.95f}) {
        expectColour(at(f, 0.5f), kBlue, std::to_string(f));
    }
}

TEST_F(ProgressBarTest, EachDirectionRevealsItsQuarterAtTwentyFivePercent) {
    struct Case {
        qelUIProgressBar::eProgressDirection direction;
        float insideX, insideY;    // a point of the revealed quarter
        float outsideX, outsideY;  // a point past it
    };
    const Case cases[] = {
        {qelUIProgressBar::DIR_LEFT_TO_RIGHT, 0.1f, 0.5f, 0.4f, 0.5f},
        {qelUIProgressBar::DIR_RIGHT_TO_LEFT, 0.9f, 0.5f, 0.6f, 0.5f},
        {qelUIProgressBar::DIR_TOP_TO_BOTTOM, 0.5f, 0.9f, 0.5f, 0.6f},
        {qelUIProgressBar::DIR_BOTTOM_TO_TOP, 0.5f, 0.1f, 0.5f, 0.4f},
    };
    qelUIProgressBar* bar = addBar("bar_front.png");
    for (const Case& c : cases) {
        bar->setPercentage(25);
        bar->setDirection(c.direction);
        m_px.draw();
        const std::string name = "direction " + std::to_string(c.direction);
        expectColour(at(c.insideX, c.insideY), kRed, name + " inside");
        expectColour(at(c.outsideX, c.outsideY), kBlue, name + " outside");
        EXPECT_EQ(bar->getDirection(), c.direction);
    }
}

TEST_F(ProgressBarTest, ANewProgressPictureKeepsDirectionKindAndPercentage) {
    qelUIProgressBar* bar = addBar("bar_front.png");
    bar->setDirection(qelUIProgressBar::DIR_RIGHT_TO_LEFT);
    bar->setPercentage(25);
    bar->setProgress("bar_front_green.png");
    m_px.draw();
    EXPECT_EQ(bar->getPercentage(), 25);
    // Still a bar, not a radial sweep: the right quarter is green top to bottom.
    for (float y : {0.15f, 0.5f, 0.85f}) {
        expectColour(at(0.9f, y), kGreen, "right quarter at " + std::to_string(y));
    }
    expectColour(at(0.6f, 0.5f), kBlue, "left of it");

    bar->setProgress(nullptr);  // no progress picture at all
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setPercentage(50);  // harmless without a picture
    m_px.draw();
    expectColour(at(0.9f, 0.5f), kBlue, "without a progress picture");
}

TEST_F(ProgressBarTest, AnchorPlacesBothPicturesOnTheBarsOrigin) {
    qelUIProgressBar* bar = addBar("bar_front.png");
    bar->setPercentage(100);
    bar->setAnchorPoint(engine::Vec2(0, 0));               // pictures from (50, 20) to (130, 40)
    EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0, 0));  // the node's own anchor is kept
    m_px.draw();
    expectColour(m_px.at(55, 25), kRed, "inside");
    expectColour(m_px.at(45, 25), render_test::kBlack, "left of the origin");
}

TEST_F(ProgressBarTest, AnimationsReachTheirValueAndAnewOneReplacesTheRunningOne) {
    qelUIProgressBar* bar = addBar("bar_front.png");
    int first = 0, second = 0;
    bar->animToVal(1.0f, 80, [&] { ++first; });
    m_px.app.step(30);  // half way
    EXPECT_NEAR(bar->getPercentage(), 40, 2);
    bar->animFromValToVal(0.5f, 10, 60, [&] { ++second; });
    m_px.app.step(1);
    EXPECT_LT(bar->getPercentage(), 20);
    m_px.app.step(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);

    bar->animToVal(1.0f, 100);
    bar->stopAllActions();
    m_px.app.step(90);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
}

}  // namespace
