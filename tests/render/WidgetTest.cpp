// Touch widgets: the table view's cell creation, recycling and taps, the
// scroll view's drag, inertia and bounds, and the button's press and click.
#include "RenderTestUtil.h"

using namespace engine;
using namespace render_test;

namespace {

// 100-point rows; counts how many cells it had to make new.
struct Rows : extension::TableViewDataSource, extension::TableViewDelegate {
    ssize_t count = 20;
    int made = 0, reused = 0;
    std::vector<ssize_t> touched;
    Size cellSizeForTable(extension::TableView*) override { return Size(300, 100); }
    ssize_t numberOfCellsInTableView(extension::TableView*) override { return count; }
    extension::TableViewCell* tableCellAtIndex(extension::TableView* table, ssize_t) override {
        extension::TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            ++made;
            cell = extension::TableViewCell::create();
            cell->setContentSize(Size(300, 100));
        }
        return cell;
    }
    void tableCellTouched(extension::TableView*, extension::TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
};

struct TableScene {
    TableScene() {
        scene = Scene::create();
        table = extension::TableView::create(&rows, Size(300, 600));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(extension::TableView::VerticalFillOrder::TOP_DOWN);
        table->setPosition(0, 0);
        scene->addChild(table);
        app.runScene(scene);
        table->reloadData();
        app.step(1);
    }
    std::vector<ssize_t> liveIndices() const {
        std::vector<ssize_t> out;
        for (ssize_t i = 0; i < rows.count; ++i) {
            if (table->cellAtIndex(i)) {
                out.push_back(i);
            }
        }
        return out;
    }
    engine::testing::TestApp app{engine::testing::TestApp::Options{Size(300, 600), Size(300, 600)}};
    Rows rows;
    Scene* scene = nullptr;
    extension::TableView* table = nullptr;
};

}  // namespace

TEST(TableViews, TwentyRowsWithRoomForSixMakeSixCellsThenRecycle) {
    TableScene t;
    EXPECT_EQ(t.rows.made, 6);
    EXPECT_EQ(t.liveIndices(), (std::vector<ssize_t>{0, 1, 2, 3, 4, 5}));
    // Row 0 is at the top of the view.
    EXPECT_EQ(
        t.table->getContainer()->convertToWorldSpace(t.table->cellAtIndex(0)->getPosition()).y,
        500);

    // Scroll down by 2.5 rows: rows 2..8 show, rows 0 and 1 went to the pool.
    Vec2 offset = t.table->getContentOffset();
    t.table->setContentOffset(Vec2(offset.x, offset.y + 250));
    EXPECT_EQ(t.liveIndices(), (std::vector<ssize_t>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_LE(t.rows.made, 7);
    EXPECT_GE(t.rows.reused, 2);
    // All the way to the end and back: never more cells than fit at once.
    t.table->setContentOffset(t.table->maxContainerOffset());
    EXPECT_EQ(t.liveIndices(), (std::vector<ssize_t>{14, 15, 16, 17, 18, 19}));
    t.table->setContentOffset(t.table->minContainerOffset());
    EXPECT_EQ(t.liveIndices().front(), 0);
    EXPECT_LE(t.rows.made, 7);
    EXPECT_EQ(t.table->getLiveCellCount() + t.table->getFreeCellCount(),
              static_cast<size_t>(t.rows.made));
}

TEST(TableViews, ReloadWithNoRowsShowsNothing) {
    TableScene t;
    t.rows.count = 0;
    t.table->reloadData();
    EXPECT_EQ(t.table->getLiveCellCount(), 0u);
    EXPECT_EQ(t.table->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(t.table->cellAtIndex(0), nullptr);
    t.app.touchDown(0, Vec2(150, 550));
    t.app.touchUp(0, Vec2(150, 550));
    EXPECT_TRUE(t.rows.touched.empty());
    // And back to a few rows: they fill from the top.
    t.rows.count = 2;
    t.table->reloadData();
    EXPECT_EQ(t.liveIndices(), (std::vector<ssize_t>{0, 1}));
    EXPECT_EQ(t.table->cellAtIndex(0)->getPosition().y, 500);
}

TEST(TableViews, DragSetsTouchMovedAndOnlyATapTouchesACell) {
    TableScene t;
    t.app.touchDown(0, Vec2(150, 450));  // row 1
    t.app.touchUp(0, Vec2(150, 450));
    EXPECT_EQ(t.rows.touched, (std::vector<ssize_t>{1}));
    EXPECT_FALSE(t.table->isTouchMoved());

    Vec2 before = t.table->getContentOffset();
    t.app.touchDown(0, Vec2(150, 300));
    t.app.touchMove(0, Vec2(150, 320));
    t.app.touchMove(0, Vec2(150, 400));
    EXPECT_TRUE(t.table->isTouchMoved());
    EXPECT_FLOAT_EQ(t.table->getContentOffset().y, before.y + 100);  // follows the finger
    t.app.touchUp(0, Vec2(150, 400));
    EXPECT_EQ(t.rows.touched.size(), 1u);  // a drag is no tap
    // Inertia carries it on, then it stops inside the bounds.
    float released = t.table->getContentOffset().y;
    t.app.step(120);
    EXPECT_GT(t.table->getContentOffset().y, released);
    EXPECT_LE(t.table->getContentOffset().y, t.table->maxContainerOffset().y);
}

TEST(ScrollViews, DraggingPastTheEndSpringsBack) {
    engine::testing::TestApp app{engine::testing::TestApp::Options{Size(200, 200), Size(200, 200)}};
    auto* scene = Scene::create();
    auto* view = extension::ScrollView::create(Size(200, 200));
    view->setDirection(extension::ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(200, 600));
    scene->addChild(view);
    app.runScene(scene);
    app.step(1);
    view->setContentOffset(view->minContainerOffset());  // top of the content at the top
    // Pull down past the top edge.
    app.touchDown(0, Vec2(100, 100));
    app.touchMove(0, Vec2(100, 60));
    app.touchMove(0, Vec2(100, 20));
    EXPECT_LT(view->getContentOffset().y, view->minContainerOffset().y);
    app.touchUp(0, Vec2(100, 20));
    app.step(60);
    EXPECT_NEAR(view->getContentOffset().y, view->minContainerOffset().y, 0.5f);
    // Horizontal moves do nothing to a vertical view; not bounceable clamps.
    view->setBounceable(false);
    app.touchDown(0, Vec2(100, 100));
    app.touchMove(0, Vec2(180, 40));
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
    app.touchUp(0, Vec2(180, 40));
}

TEST(Buttons, PressedLookWhileHeldAndClickOnlyOnReleaseInside) {
    engine::testing::TestApp app{engine::testing::TestApp::Options{Size(200, 200), Size(200, 200)}};
    solidTexture("t:btn", 60, 40, kBlue);
    solidTexture("t:btn_down", 60, 40, kRed);
    solidTexture("t:btn_off", 60, 40, kGreen);
    auto* scene = Scene::create();
    auto* button = ui::Button::create("t:btn", "t:btn_down", "t:btn_off");
    button->setPosition(100, 100);  // covers 70..130 x 80..120
    button->setTitleText("OK");
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    scene->addChild(button);
    app.runScene(scene);
    app.step(1);
    EXPECT_EQ(button->getContentSize(), Size(60, 40));
    EXPECT_EQ(button->getTitleText(), "OK");

    app.touchDown(0, Vec2(100, 100));
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    app.touchUp(0, Vec2(101, 101));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());

    app.touchDown(0, Vec2(100, 100));
    app.touchMove(0, Vec2(190, 190));  // slid off: the press look goes
    EXPECT_FALSE(button->getRendererClicked()->isVisible());
    app.touchUp(0, Vec2(190, 190));
    EXPECT_EQ(clicks, 1);

    app.tap(Vec2(20, 20));  // outside
    EXPECT_EQ(clicks, 1);

    button->setEnabled(false);
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    app.tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    button->setEnabled(true);
    button->setVisible(false);  // hidden buttons take no touches
    app.tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
}
