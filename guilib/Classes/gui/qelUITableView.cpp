// qelUITableView: the engine table view's data source and delegate turned
// into the owner's callbacks, and the in-place refresh of visible cells.
#include "gui/qelUITableView.h"

#include <algorithm>
#include <vector>

using engine::Size;
using engine::extension::TableViewCell;

qelUITableView* qelUITableView::create(const Size& viewSize, const Size& cellSize, bool vertical) {
    auto* list = new qelUITableView();
    if (!list->initWithSizes(viewSize, cellSize, vertical)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

qelUITableView::~qelUITableView() {
    // The table may outlive this node for a moment (autorelease): cut it off.
    if (m_tableView != nullptr) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    // Replacing with null gives back the reference that each field holds.
    replace(m_cellTouchCallback, nullptr);
    replace(m_cellProcessCallback, nullptr);
    replace(m_cellSizeCallback, nullptr);
    replace(m_cellShowCallback, nullptr);
}

bool qelUITableView::initWithSizes(const Size& viewSize, const Size& cellSize, bool vertical) {
    if (!Node::init()) {
        return false;
    }
    // The sizes are stored before TableView::create(), which receives this node as its data source
    // and may ask it for cell sizes straight away.
    m_cellSize = cellSize;
    m_viewSize = viewSize;
    m_tableView = TableView::create(this, viewSize);
    m_tableView->setDirection(vertical ? TableView::Direction::VERTICAL
                                       : TableView::Direction::HORIZONTAL);
    // Puts index 0 at the top of a vertical list.
    m_tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    m_tableView->setDelegate(this);
    m_tableView->setPosition(0, 0);
    setContentSize(viewSize);
    addChild(m_tableView);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return true;
}

// Fires the action inside this call instead of handing it to the action manager, because
// tableCellAtIndex() needs the callback's result on its next lines. The target may be null, as
// when the table has no recycled cell to offer.
void qelUITableView::execute(engine::ActionInstant* callFunc, engine::Node* target) {
    if (callFunc == nullptr) {
        return;
    }
    callFunc->retain();  // the callback may replace itself
    callFunc->startWithTarget(target);
    callFunc->update(1.0f);
    // Keeps the action from pointing at a cell that may be recycled or freed later.
    callFunc->setTarget(nullptr);
    callFunc->release();
}

// Each field owns one reference to its action. The new action is retained before the old one is
// released, in case the old one was all that kept it alive. Null clears the field.
void qelUITableView::replace(engine::ActionInstant*& field, engine::ActionInstant* callFunc) {
    if (field == callFunc) {
        return;
    }
    if (callFunc != nullptr) {
        callFunc->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = callFunc;
}

void qelUITableView::setCellTouchCallback(engine::ActionInstant* callFunc) {
    replace(m_cellTouchCallback, callFunc);
}
void qelUITableView::setCellProcessCallback(engine::ActionInstant* callFunc) {
    replace(m_cellProcessCallback, callFunc);
}
void qelUITableView::setCellSizeCallback(engine::ActionInstant* callFunc) {
    replace(m_cellSizeCallback, callFunc);
}
void qelUITableView::setCellShowCallback(engine::ActionInstant* callFunc) {
    replace(m_cellShowCallback, callFunc);
}

// Once set, the function takes precedence over the fixed m_cellSize wherever a single cell's size
// is worked out; cellSizeForTable() still returns the fixed size.
void qelUITableView::setTabelViewNonFixCellSizeCallback(const CellSizeFunction& function) {
    m_cellSizeFunction = function;
}

Size qelUITableView::sizeOfCell(ssize_t idx) {
    return m_cellSizeFunction ? m_cellSizeFunction(m_tableView, idx) : m_cellSize;
}

void qelUITableView::reloadData() {
    if (m_tableView != nullptr) {
        m_tableView->reloadData();
    }
}

// Meant to be called from the process callback: it reads the index from m_curIndex and leaves the
// cell in m_currentCell, where tableCellAtIndex() picks it up. The cell gets no parent here;
// placing it is the table's work.
TableViewCell* qelUITableView::addCell() {
    TableViewCell* cell = TableViewCell::create();
    cell->setIdx(m_curIndex);
    cell->setContentSize(sizeOfCell(m_curIndex));
    m_currentCell = cell;
    return cell;
}

void qelUITableView::refreshTable() {
    if (m_tableView == nullptr) {
        return;
    }
    // The visible cells are the container's table cells; collect their
    // indices first, the callback may change the container.
    std::vector<ssize_t> indices;
    for (engine::Node* child : m_tableView->getContainer()->getChildren()) {
        auto* cell = dynamic_cast<TableViewCell*>(child);
        if (cell != nullptr && cell->getIdx() >= 0) {
            indices.push_back(cell->getIdx());
        }
    }
    // Children may stand in any order; sorted, cells 5, 3 and 4 are refreshed as 3, 4, 5.
    std::sort(indices.begin(), indices.end());
    for (ssize_t idx : indices) {
        // Each cell is looked up afresh, since an earlier callback may have removed it; a null
        // result is skipped.
        TableViewCell* cell = m_tableView->cellAtIndex(idx);
        if (cell == nullptr || m_cellProcessCallback == nullptr) {
            continue;
        }
        m_currentCell = cell;
        m_curIndex = static_cast<int>(idx);
        execute(m_cellProcessCallback, cell);
    }
    m_currentCell = nullptr;
}

// m_currentCell is the hand-over between table and owner. It starts as a recycled cell, or null if
// there is none; the process callback then lays out the cell it finds or makes one with addCell(),
// and whatever stands there at the end goes to the table.
TableViewCell* qelUITableView::tableCellAtIndex(TableView* table, ssize_t idx) {
    m_currentCell = table->dequeueCell();
    // A recycled cell is given its new size before the owner lays it out.
    if (m_currentCell != nullptr && m_cellSizeFunction) {
        m_currentCell->setContentSize(m_cellSizeFunction(table, idx));
    }
    if (m_cellProcessCallback != nullptr) {
        m_curIndex = static_cast<int>(idx);
        execute(m_cellProcessCallback, m_currentCell);
    }
    // An owner that made nothing still hands the engine a cell to place.
    if (m_currentCell == nullptr) {
        addCell();
    }
    if (m_cellSizeFunction) {
        // Set again because the callback may have resized the cell or put a new one in its place.
        m_currentCell->setContentSize(m_cellSizeFunction(table, idx));
    }
    TableViewCell* cell = m_currentCell;
    // Outside a callback no cell is current, so a stale pointer cannot be taken for one.
    m_currentCell = nullptr;
    return cell;
}

// The size callback runs first, with m_curIndex naming the cell, so a size function it installs
// already counts in the return below. Its target is the list, as no cell need exist yet.
Size qelUITableView::tableCellSizeForIndex(TableView* table, ssize_t idx) {
    if (m_cellSizeCallback != nullptr) {
        m_curIndex = static_cast<int>(idx);
        execute(m_cellSizeCallback, this);
    }
    return m_cellSizeFunction ? m_cellSizeFunction(table, idx) : m_cellSize;
}

ssize_t qelUITableView::numberOfCellsInTableView(TableView*) {
    // A negative count, such as -1, is reported as an empty list.
    return std::max(0, m_cellCount);
}

Size qelUITableView::cellSizeForTable(TableView*) {
    return m_cellSize;
}

void qelUITableView::scrollViewDidScroll(engine::extension::ScrollView*) {}

void qelUITableView::scrollViewDidZoom(engine::extension::ScrollView*) {}

// The touched cell and index are stored before the callback runs, so it can read both. The index
// changes only when there is a callback and a cell; m_touchedCell follows every call, even with
// null.
void qelUITableView::tableCellTouched(TableView*, TableViewCell* cell) {
    m_touchedCell = cell;
    if (m_cellTouchCallback == nullptr || cell == nullptr) {
        return;
    }
    m_touchedIndex = static_cast<int>(cell->getIdx());
    execute(m_cellTouchCallback, cell);
}
