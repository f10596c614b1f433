// The hold of a long tile: the press bar that rises through the tile at the
// field's speed over a fill in the theme's press colour, the light spots of
// the second notes that go out as the bar passes them, the flash at the
// bar's top and the score label shown when the bar reaches the top. Its
// parts are children of the tile, so the raw pointers stay valid while the
// tile lives; everything is built with the tile, so a hold allocates
// nothing, and a tile reused for another long note lays the same parts out
// again (making more only when the note needs more than it ever had). The
// parts are named: "color_fill", "press_top", "body_0" … from the bottom,
// "score_label", "flash" and "light_spot_0" … in second-note order. Relies
// on the engine's sprites and the geometry of LongTileLayout; the tile
// sounds the notes and reports the touch.
#pragma once

#include <vector>

class BlockSpot;
class SongNoteModel;

namespace engine {
class Action;
class LabelAtlas;
class LayerColor;
class Node;
class Sprite;
}  // namespace engine

class LongTileHold {
public:
    LongTileHold() = default;
    ~LongTileHold();
    LongTileHold(const LongTileHold&) = delete;
    LongTileHold& operator=(const LongTileHold&) = delete;

    // Builds the parts into `tile`, a column `cellWidth` wide and `cells`
    // cells of `cellHeight` high; a light spot for every second note after
    // the first that is not a rest.
    void build(engine::Node* tile, float cellWidth, float cellHeight, int cells,
               SongNoteModel* mainNote, const std::vector<SongNoteModel*>& secondNotes);
    // The parts as build() makes them, for a tile now `cells` cells high
    // (its content size already set), in the current theme; the hold
    // starts again untouched.
    void reuse(int cells, SongNoteModel* mainNote, const std::vector<SongNoteModel*>& secondNotes);
    // True when reuse() for such a note makes no new parts.
    bool fits(int cells, const std::vector<SongNoteModel*>& secondNotes) const;

    // A touch at height p (tile points) starts the hold: the bar appears
    // under the finger and the spots shift up with it.
    void start(float p);
    // The spots the bar covers as it starts go out and the flash shows at
    // the bar's top; returns how many went out (one second note each).
    int passCoveredSpots();

    struct Step {
        int spotsPassed;  // second notes to sound this frame, in order
        bool reachedTop;  // the bar passed the top: the hold is complete
    };
    // One frame of dt seconds at `speed` points per second.
    Step advance(float dt, float speed);
    // The bar reached the top: it goes, the fill covers the tile and the
    // label shows `score`, then fades.
    void complete(int score);
    // The finger lifted after completion: the body goes, the fill dims.
    void dimAfterRelease();
    // Re-skins the parts with the current colour theme.
    void reskin();

    bool isComplete() const { return m_complete; }

private:
    // Places every part for a tile of `cells` cells and resets the hold.
    void layout(int cells, SongNoteModel* mainNote, const std::vector<SongNoteModel*>& secondNotes);
    void layoutPressTop();
    void layoutBody(int cells);
    void layoutLabelAndFlash();
    void layoutLightSpots(SongNoteModel* mainNote, const std::vector<SongNoteModel*>& secondNotes);
    // The bar's top edge: the press top's y plus its height.
    float barTop() const;

    engine::Node* m_tile = nullptr;  // weak: the tile owns this hold
    float m_cellWidth = 0.0f;        // points
    float m_cellHeight = 0.0f;       // points
    float m_height = 0.0f;           // H: the tile's height in points
    engine::LayerColor* m_colorFill = nullptr;
    engine::Sprite* m_pressTop = nullptr;      // null once the hold is complete
    engine::Sprite* m_pressTopPart = nullptr;  // retained: the press top, also once removed
    float m_topHeight = 0.0f;                  // T: the bar's height in points
    std::vector<engine::Sprite*> m_bodyParts;  // bottom to top
    // Every body part and light spot made, children of the tile; the first
    // ones are in use (m_bodyParts, m_lightSpots), the rest hidden.
    std::vector<engine::Sprite*> m_partPool;
    std::vector<engine::Sprite*> m_spotPool;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::Action* m_scoreFade = nullptr;  // retained; run at completion
    BlockSpot* m_flash = nullptr;
    std::vector<engine::Sprite*> m_lightSpots;  // in second-note order
    int m_nextSpot = 0;                         // index into m_lightSpots
    bool m_complete = false;                    // the bar reached the top
};
