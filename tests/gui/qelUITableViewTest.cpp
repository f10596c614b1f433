// The toolkit list: the process callback's contract (new versus recycled
// cells, indices, sizes), the in-place refresh and recycling over long lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gui/qelUITableView.h"

namespace {

using engine::Size;
using engine::Vec2;

// An owner that fills cells the way the screens do: a named item node made
// once per cell and re-targeted on reuse. It records what each call saw.
class Owner {
public:
    void process(qelUITableView* list) {
        ++calls;
        auto* cell = list->getCurrentCell();
        if (cell == nullptr) {
            cell = list->addCell();
            auto* item = engine::Node::create();
            item->setName("content");
            cell->addChild(item);
            ++created;
        } else {
            ++recycled;
        }
        cell->getChildByName("content")->setTag(list->m_curIndex);
        sizes[list->m_curIndex] = cell->getContentSize();
    }
    int calls = 0;
    int created = 0;
    int recycled = 0;
    std::map<int, Size> sizes;  // by index, as the cell had it when filled
};

class TableViewTest : public ::testing::Test {
protected:
    // A list of count cells, cellHeight high, in a view viewHeight high, on stage.
    qelUITableView* makeList(int count, float cellHeight, float viewHeight) {
        auto* scene = engine::Scene::create();
        m_list = qelUITableView::create(Size(600, viewHeight), Size(600, cellHeight), true);
        m_list->setCellProcessCallback(
            engine::CallFunc::create([this] { m_owner.process(m_list); }));
        m_list->setPosition(360, 640);
        m_list->m_cellCount = count;
        scene->addChild(m_list);
        m_app.runScene(scene);
        m_app.step();
        m_list->reloadData();
        return m_list;
    }

    // The indices the visible cells' items show, in order.
    std::vector<int> shownIndices() const {
        std::vector<int> shown;
        for (engine::Node* child : m_list->getTableView()->getContainer()->getChildren()) {
            auto* cell = dynamic_cast<engine::extension::TableViewCell*>(child);
            if (cell == nullptr) {
                continue;
            }
            EXPECT_EQ(cell->getChildByName("content")->getTag(), cell->getIdx());
            shown.push_back(static_cast<int>(cell->getIdx()));
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    // Drags the list up (towards its end) by `distance` points and lets it settle.
    void drag(float distance) {
        m_app.touchDown(0, Vec2(360, 400));
        for (int i = 1; i <= 10; ++i) {
            m_app.touchMove(0, Vec2(360, 400 + distance * i / 10));
        }
        m_app.touchUp(0, Vec2(360, 400 + distance));
        m_app.step(90);
    }

    bool atEnd() const { return m_list->getTableView()->getContentOffset().y >= -0.5f; }

    engine::testing::TestApp m_app{720, 1280, 720, 1280};
    Owner m_owner;
    qelUITableView* m_list = nullptr;
};

TEST_F(TableViewTest, EmptyListNeverRunsTheProcessCallback) {
    makeList(0, 100, 600);
    EXPECT_EQ(m_owner.calls, 0);
    EXPECT_EQ(m_list->getTableView()->getLiveCellCount(), 0u);
    drag(300);
    EXPECT_EQ(m_owner.calls, 0);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsOnceTheViewIsFull) {
    makeList(20, 100, 600);  // room for 6
    EXPECT_EQ(m_owner.created, 6);
    EXPECT_EQ(shownIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < 20 && !atEnd(); ++i) {
        drag(250);
    }
    ASSERT_TRUE(atEnd());
    // A view of 6 rows straddles at most 7 of them: never more cells than that.
    EXPECT_LE(m_owner.created, 7);
    EXPECT_GT(m_owner.recycled, 0);
    EXPECT_EQ(shownIndices().back(), 19);
}

TEST_F(TableViewTest, FlingThroughALongCatalogueMakesNoMoreCellsThanFitPlusOne) {
    // The song list's geometry: 200-point rows in a 1126-point view.
    makeList(301, 200, 1126);
    for (int i = 0; i < 200 && !atEnd(); ++i) {
        m_app.touchDown(0, Vec2(360, 300));
        m_app.touchMove(0, Vec2(360, 500));
        m_app.touchMove(0, Vec2(360, 900));  // fast: the list keeps gliding after release
        m_app.touchUp(0, Vec2(360, 900));
        m_app.step(20);
    }
    ASSERT_TRUE(atEnd());
    EXPECT_LE(m_owner.created, 6 + 1);  // ceil(1126 / 200) rows fit, plus one
    EXPECT_EQ(shownIndices().back(), 300);
}

TEST_F(TableViewTest, RefreshTableRunsOnceForEachVisibleCellAndCreatesNone) {
    makeList(20, 100, 600);
    drag(230);
    const std::vector<int> visible = shownIndices();
    Owner before = m_owner;
    m_list->refreshTable();
    EXPECT_EQ(m_owner.calls - before.calls, static_cast<int>(visible.size()));
    EXPECT_EQ(m_owner.created, before.created);
    EXPECT_EQ(shownIndices(), visible);
    EXPECT_EQ(m_list->getCurrentCell(), nullptr);
}

TEST_F(TableViewTest, VariableSizesReachNewAndRecycledCells) {
    auto* scene = engine::Scene::create();
    m_list = qelUITableView::create(Size(600, 600), Size(600, 100), true);
    m_list->setTabelViewNonFixCellSizeCallback(
        [](engine::extension::TableView*, ssize_t idx) { return Size(600, 80 + 10 * (idx % 5)); });
    m_list->setCellProcessCallback(engine::CallFunc::create([this] { m_owner.process(m_list); }));
    m_list->m_cellCount = 40;
    m_list->setPosition(360, 640);
    scene->addChild(m_list);
    m_app.runScene(scene);
    m_app.step();
    m_list->reloadData();
    for (int i = 0; i < 30 && !atEnd(); ++i) {
        drag(250);
    }
    ASSERT_TRUE(atEnd());
    ASSERT_GT(m_owner.recycled, 0);
    for (const auto& [idx, size] : m_owner.sizes) {
        EXPECT_EQ(size.height, 80 + 10 * (idx % 5)) << "cell " << idx;
    }
    for (engine::Node* child : m_list->getTableView()->getContainer()->getChildren()) {
        auto* cell = static_cast<engine::extension::TableViewCell*>(child);
        EXPECT_EQ(cell->getContentSize().height, 80 + 10 * (cell->getIdx() % 5));
    }
}

TEST_F(TableViewTest, ATapReportsTheCellButADragDoesNot) {
    makeList(20, 100, 600);
    std::vector<int> touched;
    m_list->setCellTouchCallback(engine::CallFuncN::create([&touched](engine::Node* cell) {
        touched.push_back(
            static_cast<int>(static_cast<engine::extension::TableViewCell*>(cell)->getIdx()));
    }));
    // The view spans y 340..940; row 0 is at its top.
    m_app.tap(Vec2(360, 900));
    m_app.step();
    EXPECT_EQ(touched, std::vector<int>{0});
    drag(150);
    EXPECT_EQ(touched.size(), 1u);
}

}  // namespace
