// The shipped texts fit the boxes and buttons the screens give them, in
// every language, measured with the label font chain.
#include <gtest/gtest.h>

#include <algorithm>

#include "LanguageFixture.h"

namespace {

struct Box {
    const char* key;
    int fontSize;  // points
    int maxWidth;  // wrap width; 0 = one line
    int maxSize;   // most height (wrapped) or width (one line) the screen has room for
};

// Bounded texts: the height after wrapping; one-line captions: their width.
const Box kBoxes[] = {
    {"consent_desc", 32, 400, 200},         // consent dialog description box
    {"dialog_rate_title", 45, 580, 120},    // rating dialog title box
    {"game_tips_bonus_time", 38, 530, 80},  // tip banner, 30 points inside
    {"game_tips_endless", 38, 530, 80},
    {"game_tips_video_revive", 38, 530, 80},
    {"consent_private", 14, 124, 60},  // privacy link box
    {"rank_songs", 35, 0, 210},        // a third of the ranking bar
    {"rank_chart", 35, 0, 210},
    {"rank_favorite", 35, 0, 210},
    {"firstsong_headphone_tips", 41, 0, 560},  // beside the headphone picture
    {"dialog_revive_title", 57, 0, 600},       // dialog titles, 640-point dialogs
    {"quit_title", 50, 0, 600},
    {"consent_title", 35, 0, 600},
    {"language", 32, 0, 440},  // on the 480-point title picture
    {"quit_yes", 30, 0, 220},  // 250-point buttons
    {"quit_no", 30, 0, 220},
    {"dialog_rate_yes", 35, 0, 220},
    {"dialog_rate_no", 35, 0, 220},
    {"consent_accept", 30, 0, 270},   // 300-point button
    {"btn_recieve", 40, 0, 300},      // 330-point button
    {"btn_free", 36, 0, 150},         // beside the video icon on a 230-point button
    {"over_new_best", 40, 0, 430},    // on the 460-point new-record picture
    {"setting_privacy", 32, 0, 420},  // setting rows: from 0.205 of 660 to the arrow
    {"setting_rating", 32, 0, 420},
    {"setting_sound", 32, 0, 420},
    {"setting_video_ads", 32, 0, 320},  // leaves room for the reward after it
    {"setting_ads_waiting", 32, 0, 320},
};

class TextFitTest : public LanguageFixture {};

TEST_F(TextFitTest, EveryLanguageFitsItsBoxes) {
    engine::FileUtils::getInstance()->setSearchPaths({CORVELLE_RES_DIR});
    auto* fonts = engine::FontFallback::getInstance();
    for (int type = 0; type < kLanguageFolderCount; ++type) {
        std::string folder = MultiLanguageManager::toString(type);
        CSingleton<CStrinCfg>::releaseInstance();
        CStrinCfg::setStringFile("language/" + folder + "/config/strMap.xml");
        CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
        for (const Box& box : kBoxes) {
            engine::TextStyle style;
            style.fontFile = "fonts/arial.ttf";
            style.fontSize = box.fontSize;
            style.maxWidth = box.maxWidth;
            const char* text = (*table)[box.key];
            int w = 0, h = 0;
            fonts->measureText(text, style, w, h);
            if (box.maxWidth == 0) {
                EXPECT_LE(w, box.maxSize)
                    << folder << ": " << box.key << " \"" << text << "\" is " << w << " wide";
                continue;
            }
            // Lines needed against lines the box holds (at least one: a script
            // with tall line metrics still gets its single line).
            int lineWidth = 0, lineHeight = 0;
            engine::TextStyle oneLine = style;
            oneLine.maxWidth = 0;
            fonts->measureText(text, oneLine, lineWidth, lineHeight);
            int lines = (h + lineHeight / 2) / lineHeight;
            int room = std::max(1, box.maxSize / lineHeight);
            EXPECT_LE(lines, room) << folder << ": " << box.key << " \"" << text << "\" needs "
                                   << lines << " lines, the box holds " << room;
        }
    }
}

}  // namespace
