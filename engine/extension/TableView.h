// A scroll view that shows a list of cells made on demand by its data
// source: only the cells inside the view exist; a cell scrolled out of
// sight goes to a free pool that tableCellAtIndex takes it back from with
// dequeueCell. Vertical lists fill from the top (TOP_DOWN) or the bottom.
// A tap (a touch that did not drag) on a cell tells the delegate.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/extension/ScrollView.h"

namespace engine {
namespace extension {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    bool init() override;
    // The cell's index in the table, or -1 while it is free.
    ssize_t getIdx() const { return m_idx; }
    void setIdx(ssize_t idx) { m_idx = idx; }
    // Called when the cell goes to the free pool.
    virtual void reset() { m_idx = -1; }
    ssize_t getObjectID() const { return m_idx; }
    void setObjectID(ssize_t idx) { m_idx = idx; }

private:
    ssize_t m_idx = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t) {
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView*) { return Size(0, 0); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& size,
                             Node* container = nullptr);
    static TableView* create();
    ~TableView() override;
    bool initWithViewSize(const Size& size, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Drops every cell and asks the data source again from the start.
    void reloadData();
    // A cell from the free pool (null when the pool is empty).
    TableViewCell* dequeueCell();
    // The live cell at idx, or null when it is not on screen.
    TableViewCell* cellAtIndex(ssize_t idx);
    // Asks the data source for the cell at idx again.
    void updateCellAtIndex(ssize_t idx);
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);
    // Cells that exist now (visible ones), and those waiting in the pool.
    size_t getLiveCellCount() const { return m_cellsUsed.size(); }
    size_t getFreeCellCount() const { return m_cellsFreed.size(); }
    // Position of a cell's bottom-left in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    // The cell index at a container point, or -1.
    ssize_t indexFromOffset(const Vec2& offset) const;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void didScroll() override;

private:
    void updateCellOffsets();
    void updateContentSize();
    void layoutVisibleCells();
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(ssize_t idx, TableViewCell* cell);
    ssize_t cellCount() const;
    // Offset of a cell's leading edge along the scroll axis (from the top
    // for TOP_DOWN vertical lists).
    float leadingOf(ssize_t idx) const { return m_cellOffsets[static_cast<size_t>(idx)]; }
    bool vertical() const { return m_direction != Direction::HORIZONTAL; }

    TableViewDataSource* m_dataSource = nullptr;   // not owned
    TableViewDelegate* m_tableDelegate = nullptr;  // not owned
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> m_cellOffsets;    // leading edges, plus the total at the end
    Vector<TableViewCell*> m_cellsUsed;  // sorted by index
    Vector<TableViewCell*> m_cellsFreed;
    TableViewCell* m_touchedCell = nullptr;  // not retained; the cell under the current touch
    bool m_reloading = false;
};

}  // namespace extension
}  // namespace engine
