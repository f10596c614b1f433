// The language screen: the full-screen list of the languages the packaged
// data offers, each row under the language's own name with a check mark on
// the current one, and a top bar with the title and a back button that
// returns to the scene below (the settings). A row's tap switches the whole
// game at once; the phone's back key does nothing here.
// Relies on BaseScene, qelUITableView, LanguageListItem, MultiLangLabelTTF,
// MySprite and the language manager's display list.
#pragma once

#include "gui/BaseScene.h"

class qelUITableView;
class MySprite;

namespace engine {
class LayerColor;
}

class LanguageSetScene : public BaseScene {
public:
    static LanguageSetScene* create();

    // Builds the screen on its first entry to the stage.
    void onEnter() override;
    // The back key is ignored: only the back button leaves.
    void onkeyBack() override {}

    // The list's cell process callback: fills or refreshes the cell at m_curIndex.
    void processCell();

protected:
    LanguageSetScene() = default;
    bool init() override;

private:
    void buildView();
    void buildTopBar();
    void onBackClick();

    bool m_isBuilt = false;                  // the view is made once, on the first entry
    qelUITableView* m_tableView = nullptr;   // child; null until built
    engine::LayerColor* m_topBar = nullptr;  // child; null until built
    MySprite* m_backButton = nullptr;        // child of the title; may be null
};
