// Keyboard lanes: bindings are checked by scancode name (unknown, reserved
// and repeated keys refused), keys are matched by physical position whatever
// the layout, and a lane key is a touch in its column at the row due: the
// start tile, a tile of the next row, or a wrong touch on its empty cell.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"
#include "gameplay/BlockNode.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"
#include "hosts/desktop/KeyLanes.h"
#include "platform/CJavaHelper.h"
#include "songs/SongManager.h"
#include "songs/SongModel.h"

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

}  // namespace

TEST(KeyLanes, BindingsAreCheckedByScancodeName) {
    struct Case {
        const char* list;
        const char* error;  // "" = accepted
        const char* bound;
    };
    const Case cases[] = {
        {"D,F,J,K", "", "D,F,J,K"},
        {" a , s ,Keypad 4, Space", "", "A,S,Keypad 4,Space"},
        {"D,F,J", "wants four comma-separated key names", ""},
        {"D,F,J,K,L", "wants four comma-separated key names", ""},
        {"D,F,Q1,K", "unknown key \"Q1\" for lane 3 in --keys", ""},
        {"D,,J,K", "unknown key \"\" for lane 2", ""},
        {"D,F,D,K", "key D is given for lanes 1 and 3 in --keys", ""},
        {"Escape,F,J,K", "key Escape for lane 1 in --keys is the game's back or menu key", ""},
        {"D,F,J,F1", "is the game's back or menu key", ""},
    };
    for (const Case& c : cases) {
        KeyLanes::Bindings keys = KeyLanes::defaults();
        const std::string error = KeyLanes::bindList(c.list, "--keys", keys);
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.list;
            EXPECT_EQ(KeyLanes::describe(keys), c.bound) << c.list;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.list << ": " << error;
            EXPECT_EQ(KeyLanes::describe(keys), "D,F,J,K") << c.list << ": bindings changed";
        }
    }
}

class LaneTouches : public ::testing::Test {
protected:
    void SetUp() override {
        CJavaHelper::setTransport(nullptr);
        SongManager* songs = SongManager::getInstance();
        ASSERT_TRUE(songs->init()) << "no song list in the packaged resources";
        songs->setIsNotesPreloaded(true);
        songs->loadSong(songs->getSongAt(0)->getID());
        ASSERT_TRUE(songs->getSong() && songs->getSong()->getIsSongLoaded());
        engine::Scene* scene = engine::Scene::create();
        m_field = BlocksLayer::create(720, 1280, 4, 4);
        scene->addChild(m_field);
        m_app.runScene(scene);
        m_app.step(1);
    }

    // A wrong touch sounds the error effect: the audio engine it opened is
    // closed again, so the note player's tests find the device free.
    void TearDown() override { engine::AudioEngine::getInstance()->end(); }

    // The column of the first tile of the row due.
    int dueColumn() const {
        for (BlockRow* row : m_field->getRows()) {
            if (row->getIsPlayed()) {
                continue;
            }
            for (int c = 0; c < 4; ++c) {
                if (row->getBlock(c) && !row->getBlock(c)->getIsPlayed()) {
                    return c;
                }
            }
        }
        return -1;
    }

    engine::testing::TestApp m_app{360, 640, 720, 1280};
    BlocksLayer* m_field = nullptr;
};

TEST_F(LaneTouches, KeysTouchTheRowDueByPhysicalPosition) {
    KeyLanes lanes;
    // Dvorak puts "e" where D is: the position counts, not the letter.
    const int start = dueColumn();
    ASSERT_GE(start, 0);
    const SDL_Scancode startKey = KeyLanes::defaults()[start];
    EXPECT_TRUE(lanes.handleEvent(keyEvent(SDL_KEYDOWN, startKey, SDLK_e)));
    EXPECT_TRUE(m_field->getIsStarted());
    EXPECT_TRUE(lanes.handleEvent(keyEvent(SDL_KEYDOWN, startKey, SDLK_e, 1)));  // repeat: nothing
    EXPECT_TRUE(lanes.handleEvent(keyEvent(SDL_KEYUP, startKey, SDLK_e)));
    EXPECT_FALSE(lanes.isDown(start));
    // A key that is no lane (whatever letter it types) is left to the game.
    EXPECT_FALSE(lanes.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_H, SDLK_d)));
    m_app.step(2);

    // The next row's tile: played.
    const int column = dueColumn();
    ASSERT_GE(column, 0);
    lanes.press(column);
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), 1);
    lanes.release(column);
    m_app.step(2);
    EXPECT_FALSE(m_field->getIsGameOver());

    // An empty cell of the next row: a wrong touch, as a finger's.
    const int next = dueColumn();
    ASSERT_GE(next, 0);
    BlockRow* due = m_field->getNextBlockForPlay();
    int empty = 0;
    while (empty < 4 && due->getBlock(empty) != nullptr) {
        ++empty;
    }
    ASSERT_LT(empty, 4);
    lanes.press(empty);
    EXPECT_TRUE(m_field->getIsGameOver());
    EXPECT_EQ(m_field->getCurPlayedBlockCount(), 1);
    lanes.release(empty);
}

TEST_F(LaneTouches, SeveralKeysAreSeveralTouchesAndWithoutAFieldNothingIsTouched) {
    KeyLanes lanes;
    lanes.press(0);
    lanes.press(3);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 2u);
    lanes.release(0);
    lanes.release(3);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 0u);

    m_app.runScene(engine::Scene::create());
    m_app.step(1);
    engine::Vec2 point;
    EXPECT_FALSE(KeyLanes::touchPoint(1, &point));
    lanes.press(1);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 0u);
    lanes.release(1);
}
