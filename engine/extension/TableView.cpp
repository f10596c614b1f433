// TableView: cell offsets, the visible range, recycling and cell taps.
#include "engine/extension/TableView.h"

#include <algorithm>

#include "engine/base/Touch.h"

namespace engine {
namespace extension {

// Keeps live only the cells that overlap the view, and recycles the rest through a free pool. Cell
// sizes from the data source are summed into cellOffsets_, which sets the content size and is
// binary-searched for the visible range and for the cell under a touch. Each offset change reaches
// didScroll, which moves departed cells to the pool before requesting new ones. Offsets must be
// rebuilt before layout, so reloading_ holds layout back while they and the content size change.
// Touches pass through ScrollView first, whose drag state decides whether a release counts as a
// tap.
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
    table->reloading_ = true;
    // The data source is already asked for its count and sizes here, so it must answer those
    // during create, though not tableCellAtIndex.
    table->updateCellOffsets();
    table->updateContentSize();
    table->reloading_ = false;
    table->autorelease();
    return table;
}

TableView* TableView::create() {
    return create(nullptr, Size(0, 0));
}

TableView::~TableView() = default;

// Runs before a data source is set; cellOffsets_ is still empty then, so a layout triggered from
// here would find no cells.
bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    setDirection(Direction::VERTICAL);
    ScrollView::setDelegate(nullptr);
    return true;
}

// Both pointers must be set: the base one serves scroll callbacks, tableDelegate_ the cell
// callbacks. The base setter is not virtual, so calling it through a ScrollView pointer leaves
// tableDelegate_ unchanged.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // With no live cells nothing needs moving; the new order is picked up by the next reloadData.
    if (!cellsUsed_.empty()) reloadData();
}

ssize_t TableView::cellCount() const {
    if (!dataSource_) return 0;
    ssize_t n = dataSource_->numberOfCellsInTableView(const_cast<TableView*>(this));
    // A negative count is treated as an empty list, which keeps the array size in
    // updateCellOffsets valid.
    return std::max<ssize_t>(0, n);
}

// Builds running sums with one extra entry for the total: heights 50, 30, 20 give 0, 50, 80, 100.
// An empty list gives a single 0.
void TableView::updateCellOffsets() {
    ssize_t n = cellCount();
    cellOffsets_.assign(static_cast<size_t>(n) + 1, 0.0f);
    float pos = 0;
    for (ssize_t i = 0; i < n; ++i) {
        cellOffsets_[static_cast<size_t>(i)] = pos;
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        // Negative sizes count as zero so the offsets never decrease, which the binary searches
        // depend on.
        pos += std::max(0.0f, vertical() ? s.height : s.width);
    }
    cellOffsets_[static_cast<size_t>(n)] = pos;
}

void TableView::updateContentSize() {
    float total = cellOffsets_.empty() ? 0 : cellOffsets_.back();
    // A short list still fills the view so that TOP_DOWN starts at its top.
    if (vertical())
        ScrollView::setContentSize(Size(viewSize_.width, std::max(total, viewSize_.height)));
    else
        ScrollView::setContentSize(Size(std::max(total, viewSize_.width), viewSize_.height));
    // TOP_DOWN begins at the lowest allowed offset, where the container's top meets the view's
    // top; other lists begin at 0.
    if (vertical() && fillOrder_ == VerticalFillOrder::TOP_DOWN)
        setOffsetNow(Vec2(0, minContainerOffset().y));
    else
        setOffsetNow(Vec2(0, 0));
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    // The last entry is the total and not a cell, hence the +1 in the bound.
    if (idx < 0 || static_cast<size_t>(idx) + 1 >= cellOffsets_.size()) return Vec2(0, 0);
    if (!vertical()) return Vec2(leadingOf(idx), 0);
    if (fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        float h = container_->getContentSize().height;
        // Positions are bottom-left corners, so the trailing edge is subtracted: in a container
        // 200 high, a first cell 50 high sits at y = 150.
        return Vec2(0, h - cellOffsets_[static_cast<size_t>(idx) + 1]);
    }
    return Vec2(0, leadingOf(idx));
}

ssize_t TableView::indexFromOffset(const Vec2& offset) const {
    if (cellOffsets_.size() < 2) return -1;
    float along = vertical() ? offset.y : offset.x;
    if (vertical() && fillOrder_ == VerticalFillOrder::TOP_DOWN)
        along = container_->getContentSize().height - offset.y;
    if (along < 0 || along >= cellOffsets_.back()) return -1;
    // The first offset greater than the point belongs to the following cell. With offsets 0, 50,
    // 80, 100, a point at 50 finds 80 and yields index 1, so a shared edge belongs to the later
    // cell.
    auto it = std::upper_bound(cellOffsets_.begin(), cellOffsets_.end(), along);
    return static_cast<ssize_t>(it - cellOffsets_.begin()) - 1;
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed_.empty()) return nullptr;
    TableViewCell* cell = cellsFreed_.at(0);
    // Held across the erase, since the pool's reference may be the last one; autorelease then
    // leaves the caller a temporary reference.
    cell->retain();
    cellsFreed_.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    for (TableViewCell* cell : cellsUsed_)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // The delegate is told first, while the cell still has its index and its parent.
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    if (cell == touchedCell_) touchedCell_ = nullptr;
    // Added to the pool before leaving cellsUsed_, so one of the two lists holds the cell
    // throughout.
    cellsFreed_.pushBack(cell);
    cellsUsed_.eraseObject(cell);
    cell->reset();
    if (cell->getParent() == container_) container_->removeChild(cell, true);
}

void TableView::setIndexForCell(ssize_t idx, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!dataSource_ || idx < 0 || idx >= cellCount()) return;
    // The old cell is pooled before the data source is asked, so dequeueCell can hand the same
    // cell back.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // A null cell leaves the index empty; the next layout asks for it again.
    if (!cell) return;
    cell->retain();  // may have come straight out of the free pool
    setIndexForCell(idx, cell);
    if (cellsFreed_.contains(cell)) cellsFreed_.eraseObject(cell);
    if (!cellsUsed_.contains(cell)) {
        size_t at = 0;
        while (at < cellsUsed_.size() && cellsUsed_.at(at)->getIdx() < idx) ++at;
        // Inserted before the first higher index, which keeps cellsUsed_ sorted even when
        // scrolling back adds lower indices.
        cellsUsed_.insert(at, cell);
    }
    if (cell->getParent() != container_) {
        if (cell->getParent()) cell->removeFromParent();
        container_->addChild(cell);
    }
    cell->release();
}

// Inserting or removing shifts every later cell: rebuild the visible cells
// from the data source, keeping the scroll position.
void TableView::insertCellAtIndex(ssize_t) {
    // Saved first because reloadData returns to the start of the list. The result is clamped since
    // the content may have become shorter.
    Vec2 offset = getContentOffset();
    reloadData();
    setContentOffset(clampOffset(offset));
}

// The index plays no part in the rebuild, so both operations share one path. The data source must
// already reflect the change.
void TableView::removeCellAtIndex(ssize_t idx) {
    insertCellAtIndex(idx);
}

void TableView::reloadData() {
    reloading_ = true;
    while (!cellsUsed_.empty()) moveCellOutOfSight(cellsUsed_.back());
    touchedCell_ = nullptr;
    updateCellOffsets();
    updateContentSize();
    reloading_ = false;
    // Called explicitly because didScroll skipped layout while reloading_ was set.
    layoutVisibleCells();
}

void TableView::didScroll() {
    ScrollView::didScroll();
    if (!reloading_) layoutVisibleCells();
}

void TableView::layoutVisibleCells() {
    // This is -1 before the offsets are first built and 0 for an empty list.
    ssize_t n = static_cast<ssize_t>(cellOffsets_.size()) - 1;
    if (n <= 0 || !dataSource_) {
        while (!cellsUsed_.empty()) moveCellOutOfSight(cellsUsed_.back());
        return;
    }
    Vec2 offset = getContentOffset();
    float viewLen = vertical() ? viewSize_.height : viewSize_.width;
    float start = vertical() ? -offset.y : -offset.x;  // container coordinate at the view's start
    float end = start + viewLen;
    if (vertical() && fillOrder_ == VerticalFillOrder::TOP_DOWN) {
        float h = container_->getContentSize().height;
        // The offsets count from the top here, so the range is flipped: content 300 high, view 100
        // high and offset -150 turn 150..250 into 50..150.
        float top = h - end, bottom = h - start;  // measured from the top
        start = top;
        end = bottom;
    }
    // First cell whose trailing edge is past `start`, last whose leading edge is before `end`.
    auto first = std::upper_bound(cellOffsets_.begin(), cellOffsets_.end() - 1, start);
    // With cells 50 high and the range 50..150, this gives 1 and endIdx becomes 2; cells that
    // merely touch an edge are left out. The clamps cover offsets pulled past either end.
    ssize_t startIdx = std::max<ssize_t>(0, (first - cellOffsets_.begin()) - 1);
    auto last = std::lower_bound(cellOffsets_.begin(), cellOffsets_.end() - 1, end);
    ssize_t endIdx = std::min<ssize_t>(n - 1, (last - cellOffsets_.begin()) - 1);
    // Move out what left the view, then fill in what entered it.
    for (size_t i = cellsUsed_.size(); i-- > 0;) {
        // Walked from the back because recycling erases from cellsUsed_, which would shift entries
        // still to be checked.
        TableViewCell* cell = cellsUsed_.at(i);
        if (cell->getIdx() < startIdx || cell->getIdx() > endIdx || cell->getIdx() >= n)
            moveCellOutOfSight(cell);
    }
    for (ssize_t idx = startIdx; idx <= endIdx; ++idx)
        if (!cellAtIndex(idx)) updateCellAtIndex(idx);
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch)) return false;
    // Converting to container space accounts for the scroll offset, so the point can be compared
    // with cell positions.
    Vec2 point = container_->convertToNodeSpace(touch->getLocation());
    ssize_t idx = indexFromOffset(point);
    touchedCell_ = idx >= 0 ? cellAtIndex(idx) : nullptr;
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    ScrollView::onTouchMoved(touch);
    // Once a drag passes the slop the cell is dropped for the rest of this touch, so the release
    // cannot count as a tap.
    if (touchedCell_ && isTouchMoved()) {
        if (tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_);
        touchedCell_ = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch) {
    TableViewCell* cell = touchedCell_;
    // Cleared before any callback, so a reload from one of them finds no touched cell.
    touchedCell_ = nullptr;
    bool tap = cell && !isTouchMoved();
    ScrollView::onTouchEnded(touch);
    if (!cell) return;
    cell->retain();  // the delegate may reload the table
    if (tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell);
        // Measured in the view's own space, so a release outside the visible rect is no tap even
        // if the cell extends there.
        Vec2 local = convertToNodeSpace(touch->getLocation());
        if (tap && Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local))
            tableDelegate_->tableCellTouched(this, cell);
    }
    cell->release();
}

void TableView::onTouchCancelled(Touch* touch) {
    // Ends the highlight begun in onTouchBegan without reporting a tap.
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
    ScrollView::onTouchCancelled(touch);
}

}  // namespace extension
}  // namespace engine
