// The real desktop host played from the keyboard, for the keyboard lane
// tests: it runs SDL_main with the given corvelle options and a player that
// pushes SDL key events into SDL's queue between frames, as a keyboard
// would (the host hears them through its lane keys), or lets --autoplay's
// built-in player touch the tiles instead. Once the run has played the
// given number of rows and no tile is held it prints
//   result score S tiles T rows R long L double D
// and stops, so the two ways of playing can be compared.
//
// usage: corvelle_keyrun autoplay|qwerty|dvorak ROWS [corvelle options]
// qwerty and dvorak play by keys: the events carry the lanes' scancodes
// (D F J K) with the key names those layouts give them.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/ReplayRecorder.h"

namespace {

// A player of the lane keys: a tap is pressed after one frame and released
// after the next; a long tile is held until its hold is complete.
class KeyPlayer {
public:
    KeyPlayer(KeyLanes::Bindings keys, std::array<SDL_Keycode, 4> names)
        : m_keys(keys), m_names(names) {}
    ~KeyPlayer() {
        for (BlockNode* t : m_held) {
            if (t) {
                t->release();
            }
        }
    }

    // After a frame: lets go of what is done, presses what is due.
    void play(BlocksLayer* field) {
        for (int lane = 0; lane < 4; ++lane) {
            BlockNode* t = m_held[lane];
            if (m_tapped[lane] ||
                (t && (t->isHoldComplete() || !t->isTouched() || t->getParent() == nullptr))) {
                push(lane, false);
                m_tapped[lane] = false;
                if (t) {
                    t->release();
                }
                m_held[lane] = nullptr;
            }
        }
        if (field->getIsGameOver()) {
            return;
        }
        const float cell = field->getCellHeight();
        if (!field->getIsStarted()) {
            for (BlockRow* row : field->getRows()) {
                for (int c = 0; c < BlockRow::kColumns; ++c) {
                    if (BlockNode* t = row->getBlock(c);
                        t && t->getIsStartBlock() && !t->getIsPlayed() && free(c)) {
                        press(c, nullptr);
                        return;
                    }
                }
            }
            return;
        }
        BlockRow* next = field->getNextBlockForPlay();
        if (next == nullptr || next->getPositionY() > 0.5f * cell) {
            return;
        }
        // Every unplayed tile of the row at once: both keys of a double row.
        std::vector<int> lanes;
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = next->getBlock(c); t && !t->getIsPlayed() && free(c)) {
                lanes.push_back(c);
            }
        }
        if (lanes.size() > 1) {
            ++doubles;
        }
        for (int c : lanes) {
            BlockNode* t = next->getBlock(c);
            if (t->getIsLongTile()) {
                ++longs;
            }
            press(c, t->getIsLongTile() ? t : nullptr);
        }
    }

    int longs = 0, doubles = 0;

private:
    bool free(int lane) const { return !m_tapped[lane] && m_held[lane] == nullptr; }

    void press(int lane, BlockNode* longTile) {
        push(lane, true);
        if (longTile) {
            longTile->retain();
            m_held[lane] = longTile;
        } else {
            m_tapped[lane] = true;
        }
    }

    void push(int lane, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = m_keys[lane];
        e.key.keysym.sym = m_names[lane];
        SDL_PushEvent(&e);
    }

    KeyLanes::Bindings m_keys;
    std::array<SDL_Keycode, 4> m_names;
    std::array<bool, 4> m_tapped{};
    std::array<BlockNode*, 4> m_held{};  // retained
};

// Whether a tile of the field is being touched (a hold in progress).
bool anyTouched(BlocksLayer* field) {
    for (BlockRow* row : field->getRows()) {
        for (int c = 0; c < BlockRow::kColumns; ++c) {
            if (BlockNode* t = row->getBlock(c); t && t->isTouched()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvelle_keyrun autoplay|qwerty|dvorak ROWS [options]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int rows = std::atoi(argv[2]);
    std::vector<char*> args{argv[0]};
    for (int i = 3; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    static char autoplay[] = "--autoplay";
    if (mode == "autoplay") {
        args.push_back(autoplay);
    }
    args.push_back(nullptr);

    const std::array<SDL_Keycode, 4> qwerty{SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    const std::array<SDL_Keycode, 4> dvorak{SDLK_e, SDLK_u, SDLK_h, SDLK_t};
    KeyPlayer keys(KeyLanes::defaults(), mode == "dvorak" ? dvorak : qwerty);

    DesktopHost host("");
    bool reported = false;
    host.setFrameHook([&] {
        BlocksLayer* field = ReplayRecorder::runningField();
        if (field == nullptr) {
            return true;
        }
        if (mode != "autoplay") {
            keys.play(field);
        }
        const bool done = field->getIsGameOver() ||
                          (field->getCurPlayedBlockRowIndex() >= rows && !anyTouched(field));
        if (!done) {
            return true;
        }
        std::printf("result score %d tiles %d rows %d long %d double %d%s\n",
                    field->getScoreTotal(), field->getCurPlayedBlockCount(),
                    field->getCurPlayedBlockRowIndex(), keys.longs, keys.doubles,
                    field->getIsGameOver() ? " over" : "");
        reported = true;
        return false;
    });
    LaunchHost::install(&host);
    const int status = SDL_main(static_cast<int>(args.size()) - 1, args.data());
    LaunchHost::install(nullptr);
    if (!reported) {
        std::printf("no result: the run did not reach %d rows\n", rows);
    }
    return status != 0 ? status : (reported ? 0 : 1);
}
