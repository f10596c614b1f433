// Char-map atlases: the exact cell size and glyph count each label expects,
// a glyph in every cell, and no glyph leaking into its neighbour's cell.
#include <gtest/gtest.h>

#include "ContentTree.h"
#include "imagekit/Image.h"

namespace {

struct AtlasCase {
    const char* path;
    int cellW, cellH;
    int glyphs;  // cells from the first character on
};

// Cell sizes as the screens create their labels; 11 cells = "/" (plus) and the
// digits, 12 = "." and "/" (plus, minus) and the digits, 10 = the digits.
const AtlasCase kAtlases[] = {
    {"img/number/game_score.png", 54, 68, 10},
    {"img/info_number.png", 23, 55, 12},
    {"img/number/game_long_tile_score.png", 51, 87, 11},
    {"img/number/song_info_best_score.png", 36, 54, 10},
    {"img/number/over_score.png", 80, 139, 10},
    {"img/number/over_record.png", 28, 36, 10},
    {"img/number/over_gold_val.png", 21, 25, 10},
    {"img/number/person_info_ads.png", 26, 32, 11},
    {"img/number/relive_counter.png", 56, 80, 10},
    {"img/number/dialog_confirm_val.png", 23, 34, 10},
    {"img/number/home_top_diamond_gold.png", 19, 30, 12},
    {"img/number/level_index.png", 30, 43, 10},
    {"img/number/level_val.png", 22, 28, 10},
};

// The alpha-weighted column sums of one cell.
std::vector<int> columnInk(const imagekit::Image& img, int cell, int cellW) {
    std::vector<int> ink(size_t(cellW), 0);
    for (int x = 0; x < cellW; ++x) {
        for (int y = 0; y < img.height; ++y) {
            ink[size_t(x)] += img.pixel(cell * cellW + x, y)[3];
        }
    }
    return ink;
}

}  // namespace

TEST(Atlases, EachHasItsCellSizeAndGlyphCount) {
    for (const auto& c : kAtlases) {
        imagekit::Image img;
        std::string error;
        ASSERT_TRUE(imagekit::loadImage(content_test::resourceRoot() + "/" + c.path, img, error))
            << error;
        EXPECT_EQ(img.height, c.cellH) << c.path;
        EXPECT_EQ(img.width, c.cellW * c.glyphs) << c.path;
        if (img.width != c.cellW * c.glyphs || img.height != c.cellH) {
            continue;
        }
        std::vector<std::vector<int>> cells;
        for (int i = 0; i < c.glyphs; ++i) {
            auto ink = columnInk(img, i, c.cellW);
            int total = 0;
            for (int v : ink) {
                total += v;
            }
            EXPECT_GT(total, 255 * c.cellH / 4) << c.path << " cell " << i << " is empty";
            // The outermost columns stay clear, so a glyph never shows beside its neighbour.
            EXPECT_EQ(ink.front(), 0) << c.path << " cell " << i;
            EXPECT_EQ(ink.back(), 0) << c.path << " cell " << i;
            cells.push_back(ink);
        }
        for (size_t a = 0; a < cells.size(); ++a) {
            for (size_t b = a + 1; b < cells.size(); ++b) {
                EXPECT_NE(cells[a], cells[b])
                    << c.path << ": cells " << a << " and " << b << " look alike";
            }
        }
    }
}
