// Offscreen frames of a board with every kind of tile, in two themes, saved
// under the build tree's frames/ folder to be looked at. The test checks a
// few pixels so that an empty frame fails.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "GameplayTestSupport.h"
#include "gameplay/BlockSpot.h"
#include "progression/ThemeManager.h"

using engine::Vec2;

namespace gameplay_test {
namespace {

class TileFramesTest : public GameplayTest {
protected:
    // Builds the board bottom-up: start row, short tile, double row, long tile
    // being held, a bonus row with gold and a diamond, a red marker.
    void buildBoard() {
        auto* bg = engine::LayerColor::create(engine::Color4B(236, 244, 250, 255), 720, 1280);
        scene_->addChild(bg, -1);
        placeInRow(BlockNode::create(BLOCK_START), 1, 0.0f, BLOCK_START);

        BlockRow* shortRow = placeInRow(BlockNode::create(note("c1[L]", 1.0f), {}, BLOCK_NORMAL), 3, kCellH);
        auto* red = BlockNode::create(BLOCK_RED);
        red->setColIndex(0);
        shortRow->addBlock(red);

        auto* left = BlockNode::create(note("c1[M]", 0.5f), {}, BLOCK_NORMAL);
        auto* right = BlockNode::create(note("e1[M]", 0.5f), {}, BLOCK_NORMAL);
        BlockRow* dbl = placeInRow(left, 0, 2 * kCellH);
        right->setColIndex(2);
        dbl->addBlock(right);

        BlockNode::NoteList second;
        for (const char* t : {"e1[L]", "f1[L]", "g1[L]"}) {
            second.push_back(note(t, 1.0f));
            kept_.pushBack(second.back());
        }
        longTile_ = BlockNode::create(note("c1[KL]", 3.0f), second, BLOCK_NORMAL);
        placeInRow(longTile_, 1, 3 * kCellH);

        auto* gold = BlockNode::create(BLOCK_GOLD);
        BlockRow* bonus = placeInRow(gold, 0, 6 * kCellH, BLOCK_GOLD);
        auto* diamond = BlockNode::create(BLOCK_DIAMOND);
        diamond->setColIndex(2);
        bonus->addBlock(diamond);
        auto* gold2 = BlockNode::create(BLOCK_GOLD);
        gold2->setColIndex(3);
        bonus->addBlock(gold2);
        app_.step(1);
    }

    std::string framePath(const std::string& name) const {
        const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }

    // The colour of one design point of a saved frame (y up, frame = design size).
    static SDL_Color pixel(const std::string& path, int x, int y) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        SDL_Color c{0, 0, 0, 0};
        if (!raw) return c;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const int fy = s->h - 1 - y * s->h / 1280;
        const int fx = x * s->w / 720;
        const auto* p = static_cast<const uint8_t*>(s->pixels) + fy * s->pitch + fx * 4;
        c = {p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return c;
    }

    engine::Vector<SongNoteModel*> kept_;
    BlockNode* longTile_ = nullptr;
};

TEST_F(TileFramesTest, EveryTileKindInTwoThemes) {
    auto* themes = ThemeManager::getInstance();
    themes->setCurrentThemeType(THEME_BLACK);
    buildBoard();
    GameData::getInstance()->setBlockMoveSpeed(640.0f);
    app_.touchDown(0, Vec2(columnX(1), 3 * kCellH + 0.2f * kCellH));  // hold the long tile
    app_.step(30);
    const auto black = framePath("tiles_black.png");
    app_.saveFrame(black);

    themes->setCurrentThemeType(THEME_PINK);
    app_.touchUp(0, Vec2(columnX(1), 3 * kCellH + 0.2f * kCellH));
    scene_->removeAllChildren();
    buildBoard();
    const auto pink = framePath("tiles_pink.png");
    app_.saveFrame(pink);
    themes->setCurrentThemeType(THEME_BLACK);

    // A short black tile in column 3 of the second cell row, light board elsewhere.
    const SDL_Color tileBlack = pixel(black, static_cast<int>(columnX(3)), static_cast<int>(1.5f * kCellH));
    const SDL_Color tilePink = pixel(pink, static_cast<int>(columnX(3)), static_cast<int>(1.5f * kCellH));
    const SDL_Color board = pixel(black, static_cast<int>(columnX(2)), static_cast<int>(1.5f * kCellH));
    EXPECT_LT(tileBlack.r + tileBlack.g + tileBlack.b, 200);
    EXPECT_GT(tilePink.r, 180);
    EXPECT_GT(board.r + board.g + board.b, 600);
}

}  // namespace
}  // namespace gameplay_test
