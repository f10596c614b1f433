// TableView: cell offsets, the visible range, recycling and cell taps.
#include "engine/extension/TableView.h"

#include <algorithm>

#include "engine/base/Touch.h"

namespace engine {
namespace extension {

// Shows a long list with nodes for its visible cells alone. updateCellOffsets() turns the data
// source's cell sizes into running sums, and layoutVisibleCells() searches these for the index
// range in view. Cells travel between m_cellsUsed, filled in index order, and m_cellsFreed, from
// which dequeueCell() hands them out for reuse. m_reloading holds back layout while sums and
// content size are out of step. Touches go through the scroll view's handlers, whose drag
// detection decides whether a cell was tapped.
TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->init();
    cell->autorelease();
    return cell;
}

bool TableViewCell::init() {
    return Node::init();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    auto* table = new TableView();
    table->initWithViewSize(size, container);
    table->setDataSource(dataSource);
    // Cells come with reloadData(): the owner may not be ready to make them yet.
    table->m_reloading = true;
    table->updateCellOffsets();
    table->updateContentSize();
    // From here on a change of offset makes didScroll() lay out cells, even without reloadData().
    table->m_reloading = false;
    table->autorelease();
    return table;
}

TableView* TableView::create() {
    return create(nullptr, Size(0, 0));
}

TableView::~TableView() = default;

bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    ScrollView::setDelegate(nullptr);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    // One delegate serves both roles: cell events through m_tableDelegate and scroll events
    // through the base class.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) {
        return;
    }
    m_fillOrder = order;
    // Shown cells were placed by the old order and must be rebuilt; with none shown, the next
    // layout uses the new order.
    if (!m_cellsUsed.empty()) {
        reloadData();
    }
}

ssize_t TableView::cellCount() const {
    if (!m_dataSource) {
        return 0;
    }
    ssize_t n = m_dataSource->numberOfCellsInTableView(const_cast<TableView*>(this));
    // A negative count becomes zero, so the offsets array has at least one entry.
    return std::max<ssize_t>(0, n);
}

void TableView::updateCellOffsets() {
    ssize_t n = cellCount();
    // One entry more than there are cells, so cell i spans entries i to i + 1. Sizes 40, 60, 50
    // give 0, 40, 100, 150.
    m_cellOffsets.assign(static_cast<size_t>(n) + 1, 0.0f);
    float pos = 0;
    for (ssize_t i = 0; i < n; ++i) {
        m_cellOffsets[static_cast<size_t>(i)] = pos;
        Size s = m_dataSource->tableCellSizeForIndex(this, i);
        // Negative sizes count as zero: the binary searches need offsets that do not decrease.
        pos += std::max(0.0f, vertical() ? s.height : s.width);
    }
    m_cellOffsets[static_cast<size_t>(n)] = pos;
}

void TableView::updateContentSize() {
    float total = m_cellOffsets.empty() ? 0 : m_cellOffsets.back();
    // A short list still fills the view so that TOP_DOWN starts at its top.
    if (vertical()) {
        ScrollView::setContentSize(Size(m_viewSize.width, std::max(total, m_viewSize.height)));
    } else {
        ScrollView::setContentSize(Size(std::max(total, m_viewSize.width), m_viewSize.height));
    }
    if (vertical() && m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // The lowest offset puts the container's top at the view's top. Both callers set
        // m_reloading, so this move lays out no cells yet.
        setOffsetNow(Vec2(0, minContainerOffset().y));
    } else {
        setOffsetNow(Vec2(0, 0));
    }
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || static_cast<size_t>(idx) + 1 >= m_cellOffsets.size()) {
        return Vec2(0, 0);
    }
    if (!vertical()) {
        return Vec2(leadingOf(idx), 0);
    }
    if (m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        float h = m_container->getContentSize().height;
        // Coordinates rise from the container's bottom, so a cell's lower edge comes from its
        // trailing offset: at height 150, a first cell of 40 sits at 110.
        return Vec2(0, h - m_cellOffsets[static_cast<size_t>(idx) + 1]);
    }
    return Vec2(0, leadingOf(idx));
}

ssize_t TableView::indexFromOffset(const Vec2& offset) const {
    if (m_cellOffsets.size() < 2) {
        return -1;
    }
    float along = vertical() ? offset.y : offset.x;
    if (vertical() && m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        along = m_container->getContentSize().height - offset.y;
    }
    // A point past the last cell, as in the empty part of a short list, belongs to no cell.
    if (along < 0 || along >= m_cellOffsets.back()) {
        return -1;
    }
    // Finds the first offset beyond the point and steps back one. With 0, 40, 100, 150, a point at
    // 40 stops at entry 2 and gives cell 1.
    auto it = std::upper_bound(m_cellOffsets.begin(), m_cellOffsets.end(), along);
    return static_cast<ssize_t>(it - m_cellOffsets.begin()) - 1;
}

TableViewCell* TableView::dequeueCell() {
    if (m_cellsFreed.empty()) {
        return nullptr;
    }
    TableViewCell* cell = m_cellsFreed.at(0);
    // The pool may hold the last reference, so the cell is retained across the erase; autorelease
    // then leaves the caller time to take it over.
    cell->retain();
    m_cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    for (TableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (m_tableDelegate) {
        // The delegate is told first, while the cell has not yet been reset or detached.
        m_tableDelegate->tableCellWillRecycle(this, cell);
    }
    if (cell == m_touchedCell) {
        m_touchedCell = nullptr;
    }
    // Entering the free list before leaving the used one keeps a reference on the cell throughout.
    m_cellsFreed.pushBack(cell);
    m_cellsUsed.eraseObject(cell);
    cell->reset();
    if (cell->getParent() == m_container) {
        m_container->removeChild(cell, true);
    }
}

void TableView::setIndexForCell(ssize_t idx, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!m_dataSource || idx < 0 || idx >= cellCount()) {
        return;
    }
    // Freeing the old cell first lets the data source dequeue it again for this index.
    if (TableViewCell* old = cellAtIndex(idx)) {
        moveCellOutOfSight(old);
    }
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // Without a cell the index stays empty, and a later layout asks for it again.
    if (!cell) {
        return;
    }
    cell->retain();  // may have come straight out of the free pool
    setIndexForCell(idx, cell);
    // A cell that the data source returned while it was still pooled must leave the pool, or
    // dequeueCell() could hand out a cell in use.
    if (m_cellsFreed.contains(cell)) {
        m_cellsFreed.eraseObject(cell);
    }
    if (!m_cellsUsed.contains(cell)) {
        size_t at = 0;
        // Finds the slot that keeps the used cells in ascending index order.
        while (at < m_cellsUsed.size() && m_cellsUsed.at(at)->getIdx() < idx) {
            ++at;
        }
        m_cellsUsed.insert(at, cell);
    }
    if (cell->getParent() != m_container) {
        if (cell->getParent()) {
            cell->removeFromParent();
        }
        m_container->addChild(cell);
    }
    cell->release();
}

// Inserting or removing shifts every later cell: rebuild the visible cells
// from the data source, keeping the scroll position.
void TableView::insertCellAtIndex(ssize_t) {
    // Saved because reloadData() returns to the start of the list; clamped afterwards since the
    // content may have become shorter.
    Vec2 offset = getContentOffset();
    reloadData();
    setContentOffset(clampOffset(offset));
}

void TableView::removeCellAtIndex(ssize_t idx) {
    insertCellAtIndex(idx);
}

void TableView::reloadData() {
    m_reloading = true;
    while (!m_cellsUsed.empty()) {
        moveCellOutOfSight(m_cellsUsed.back());
    }
    m_touchedCell = nullptr;
    // The order matters: the content size needs the new sums, and the layout needs both.
    updateCellOffsets();
    updateContentSize();
    m_reloading = false;
    // Needed explicitly, as didScroll() skipped the layout while m_reloading was set.
    layoutVisibleCells();
}

void TableView::didScroll() {
    ScrollView::didScroll();
    if (!m_reloading) {
        layoutVisibleCells();
    }
}

void TableView::layoutVisibleCells() {
    // Takes off the extra entry; an offsets array not yet filled gives -1 and counts as empty.
    ssize_t n = static_cast<ssize_t>(m_cellOffsets.size()) - 1;
    if (n <= 0 || !m_dataSource) {
        while (!m_cellsUsed.empty()) {
            moveCellOutOfSight(m_cellsUsed.back());
        }
        return;
    }
    Vec2 offset = getContentOffset();
    float viewLen = vertical() ? m_viewSize.height : m_viewSize.width;
    float start = vertical() ? -offset.y : -offset.x;  // container coordinate at the view's start
    float end = start + viewLen;
    if (vertical() && m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        float h = m_container->getContentSize().height;
        // Flips the range to match offsets that count from the top. At height 500, a 200-point
        // view and offset -300, the range 300 to 500 becomes 0 to 200.
        float top = h - end, bottom = h - start;  // measured from the top
        start = top;
        end = bottom;
    }
    // First cell whose trailing edge is past `start`, last whose leading edge is before `end`.
    auto first = std::upper_bound(m_cellOffsets.begin(), m_cellOffsets.end() - 1, start);
    // Steps back to the cell that contains start; the floor of 0 covers a view pulled past the
    // list's beginning.
    ssize_t startIdx = std::max<ssize_t>(0, (first - m_cellOffsets.begin()) - 1);
    auto last = std::lower_bound(m_cellOffsets.begin(), m_cellOffsets.end() - 1, end);
    // With offsets 0, 40, 100, 150 and end at 100, the result is cell 1: a cell that merely starts
    // at the view's edge is not made.
    ssize_t endIdx = std::min<ssize_t>(n - 1, (last - m_cellOffsets.begin()) - 1);
    // Move out what left the view, then fill in what entered it.
    for (size_t i = m_cellsUsed.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indexes valid when a cell is taken out of the
        // list.
        TableViewCell* cell = m_cellsUsed.at(i);
        if (cell->getIdx() < startIdx || cell->getIdx() > endIdx || cell->getIdx() >= n) {
            moveCellOutOfSight(cell);
        }
    }
    for (ssize_t idx = startIdx; idx <= endIdx; ++idx) {
        // Cells already in place are left alone, so a scroll step asks the data source just for
        // those that are missing.
        if (!cellAtIndex(idx)) {
            updateCellAtIndex(idx);
        }
    }
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) {
        return false;
    }
    // Converting to the container's space accounts for the scroll offset.
    Vec2 point = m_container->convertToNodeSpace(touch->getLocation());
    ssize_t idx = indexFromOffset(point);
    m_touchedCell = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (m_touchedCell && m_tableDelegate) {
        m_tableDelegate->tableCellHighlight(this, m_touchedCell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    // The base class goes first because it updates isTouchMoved().
    ScrollView::onTouchMoved(touch);
    if (m_touchedCell && isTouchMoved()) {
        if (m_tableDelegate) {
            m_tableDelegate->tableCellUnhighlight(this, m_touchedCell);
        }
        // Once forgotten, the cell cannot be reported as tapped, and its highlight is not removed
        // a second time.
        m_touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch) {
    TableViewCell* cell = m_touchedCell;
    m_touchedCell = nullptr;
    // Read before the delegate runs, since its callbacks may change the table.
    bool tap = cell && !isTouchMoved();
    ScrollView::onTouchEnded(touch);
    if (!cell) {
        return;
    }
    cell->retain();  // the delegate may reload the table
    if (m_tableDelegate) {
        m_tableDelegate->tableCellUnhighlight(this, cell);
        Vec2 local = convertToNodeSpace(touch->getLocation());
        // The finger must still be inside the view. Sideways movement does not count as a drag in
        // a vertical table, so it may have slid out without one.
        if (tap && Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local)) {
            m_tableDelegate->tableCellTouched(this, cell);
        }
    }
    cell->release();
}

void TableView::onTouchCancelled(Touch* touch) {
    if (m_touchedCell && m_tableDelegate) {
        // Takes back the highlight without reporting a tap.
        m_tableDelegate->tableCellUnhighlight(this, m_touchedCell);
    }
    m_touchedCell = nullptr;
    ScrollView::onTouchCancelled(touch);
}

}  // namespace extension
}  // namespace engine
