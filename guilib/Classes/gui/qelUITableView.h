// The toolkit's scrolling list: wraps the engine's table view (which makes
// and recycles cells as they scroll into view) behind a callback interface.
// The owner sets the cell count and one cell process callback; for every
// cell the engine needs, the list prepares the current cell (a recycled one,
// or none) and the index, and runs the callback, which fills a new cell made
// with addCell() or refreshes the recycled one.
// Relies on engine/extension/TableView.h and the call-function actions.
#pragma once

#include <functional>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/Node.h"
#include "engine/extension/TableView.h"

class qelUITableView : public engine::Node,
                       public engine::extension::TableViewDataSource,
                       public engine::extension::TableViewDelegate {
public:
    using TableView = engine::extension::TableView;
    using TableViewCell = engine::extension::TableViewCell;
    // Size of the cell at an index, for lists whose cells differ in size.
    using CellSizeFunction = std::function<engine::Size(TableView*, ssize_t)>;

    // A list of viewSize showing cells of cellSize, scrolling vertically or
    // horizontally, filled from the top; anchored at its centre.
    static qelUITableView* create(const engine::Size& viewSize, const engine::Size& cellSize,
                                  bool vertical);

    ~qelUITableView() override;

    // The engine table view's data source and delegate.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override;
    engine::Size tableCellSizeForIndex(TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(TableView* table) override;
    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    void scrollViewDidZoom(engine::extension::ScrollView* view) override;
    void tableCellTouched(TableView* table, TableViewCell* cell) override;
    engine::Size cellSizeForTable(TableView* table) override;

    // The callbacks are call-function actions, kept retained until replaced.
    virtual engine::ActionInstant* getCellTouchCallback() const { return m_cellTouchCallback; }
    virtual void setCellTouchCallback(engine::ActionInstant* callFunc);
    virtual engine::ActionInstant* getCellProcessCallback() const { return m_cellProcessCallback; }
    virtual void setCellProcessCallback(engine::ActionInstant* callFunc);
    virtual engine::ActionInstant* getCellSizeCallback() const { return m_cellSizeCallback; }
    virtual void setCellSizeCallback(engine::ActionInstant* callFunc);
    virtual engine::ActionInstant* getCellShowCallback() const { return m_cellShowCallback; }
    virtual void setCellShowCallback(engine::ActionInstant* callFunc);
    virtual const engine::Vec2& getOriginContentOffset() const { return m_originContentOffset; }
    virtual void setOriginContentOffset(const engine::Vec2& offset) {
        m_originContentOffset = offset;
    }

    // Cells then take their size from function instead of the fixed size.
    void setTabelViewNonFixCellSizeCallback(const CellSizeFunction& function);
    // Rebuilds every visible cell through the data source.
    void reloadData();
    // Runs the process callback on each visible cell in place, in index order.
    void refreshTable();
    // A new cell for index m_curIndex; it becomes the current cell. The
    // engine table view takes it from the data source: do not add it anywhere.
    TableViewCell* addCell();

    // The cell being prepared; null when the engine had none to recycle.
    TableViewCell* getCurrentCell() const { return m_currentCell; }
    TableView* getTableView() const { return m_tableView; }

    int m_cellCount = 0;  // cells of the list; the owner sets it before reloadData()
    int m_curIndex = 0;   // index of the cell being prepared, valid while a callback runs

protected:
    qelUITableView() = default;
    bool initWithSizes(const engine::Size& viewSize, const engine::Size& cellSize, bool vertical);

private:
    // Runs a call-function action once with target as its node.
    static void execute(engine::ActionInstant* callFunc, engine::Node* target);
    static void replace(engine::ActionInstant*& field, engine::ActionInstant* callFunc);
    engine::Size sizeOfCell(ssize_t idx);

    engine::ActionInstant* m_cellTouchCallback = nullptr;    // retained; may be null
    engine::ActionInstant* m_cellProcessCallback = nullptr;  // retained; may be null
    engine::ActionInstant* m_cellSizeCallback = nullptr;     // retained; may be null
    engine::ActionInstant* m_cellShowCallback = nullptr;     // retained; may be null
    engine::Size m_cellSize;                                 // points, unless m_cellSizeFunction
    engine::Size m_viewSize;                                 // points
    TableViewCell* m_touchedCell = nullptr;                  // not retained; last touched cell
    int m_touchedIndex = -1;
    engine::Vec2 m_originContentOffset;
    TableView* m_tableView = nullptr;        // child
    TableViewCell* m_currentCell = nullptr;  // not retained; valid while a callback runs
    CellSizeFunction m_cellSizeFunction;     // may be empty
};
