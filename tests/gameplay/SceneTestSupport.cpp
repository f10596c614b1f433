// The shared game-scene fixture (see SceneTestSupport.h).
#include "SceneTestSupport.h"

#include <filesystem>

#include "../PlayerTestSupport.h"
#include "gameplay/GameScene.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "progression/ThemeManager.h"
#include "songs/SongManager.h"
#include "songs/SongRecordManager.h"
#include "songs/SongRecordModel.h"

namespace scene_test {

// Each call is logged before it is answered, and each reports success, so code under test sees a
// working host whatever method it asks for. A null result means the caller wants no value.
bool AdsHost::callStatic(const std::string&, const std::string& method, const std::string&,
                         const HostArgs& args, HostValue* result) {
    calls.push_back({method, args});
    if (result != nullptr) {
        if (method == "isRewardedAdLoaded") {
            *result = videoLoaded;
        } else {
            *result = std::monostate{};
        }
    }
    return true;
}

// Counts exact method names over the whole log, which grows until a test clears calls.
int AdsHost::count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) {
        n += c.method == method ? 1 : 0;
    }
    return n;
}

std::vector<std::string> AdsHost::events() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        // The empty check must come before args[0] is read. Events whose first argument is not a
        // string are skipped, so the list can be shorter than count("doEventByName").
        if (c.method == "doEventByName" && !c.args.empty() &&
            std::holds_alternative<std::string>(c.args[0])) {
            out.push_back(std::get<std::string>(c.args[0]));
        }
    }
    return out;
}

bool AdsHost::sentEvent(const std::string& name) const {
    for (const auto& e : events()) {
        if (e == name) {
            return true;
        }
    }
    return false;
}

void SceneTest::SetUp() {
    // The real start: the splash (logo cached, consent given and the first
    // song played earlier) loads the language and sheets and hands over to
    // the start screen.
    test_support::startReturningPlayer(&m_host);
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    // The cast is unchecked: the recording backend must already be installed here, and effects()
    // reads through this pointer for the rest of the test.
    m_audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioEngine::getInstance()->getBackend());
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
    ASSERT_TRUE(m_app.launch(m_delegate));
    ASSERT_TRUE(m_app.stepUntil([this] { return running() == "HomeScene"; }, 300));
    SongManager* songs = SongManager::getInstance();
    songs->setIsNotesPreloaded(true);
    songs->loadSong(kSongId);
    ASSERT_NE(songs->getSong(), nullptr);
    ASSERT_EQ(songs->getCurSongID(), kSongId);
    ASSERT_NE(record(), nullptr);
}

void SceneTest::TearDown() {
    CAdsDelegate::getInstance()->cleanRewardedCallbacks();
    CAdsDelegate::getInstance()->setIsCurrentSceneActive(false);
    // The theme lives in a singleton that outlasts the fixture, and a test may leave another one
    // chosen, as ThemeRepaintTest does with pink.
    ThemeManager::getInstance()->setCurrentThemeType(THEME_BLACK);
    test_support::endReturningPlayer();
}

GameScene* SceneTest::startGameScene() {
    GameScene* scene = GameScene::create();
    m_app.director()->pushScene(scene);  // over the home scene, as the song list does
    m_app.step(1);
    return scene;
}

std::string SceneTest::running() const {
    engine::Scene* scene = m_app.runningScene();
    // With no scene running the name is empty, so SetUp can poll this while the launch is under
    // way.
    return scene != nullptr ? scene->getName() : "";
}

SongRecordModel* SceneTest::record() const {
    return SongRecordManager::getInstance()->getRecord(kSongId);
}

int SceneTest::effects(const std::string& file) const {
    int n = 0;
    for (const auto& call : m_audio->getCalls()) {
        // The comparison adds 1 or 0. Nothing is reset here, so to measure one action compare the
        // counts before and after it.
        n += call.op == "playEffect" && call.file == file;
    }
    return n;
}

void SceneTest::saveFrame(const std::string& name) {
    const auto dir = std::filesystem::path(CORVELLE_BINARY_DIR) / "frames";
    // An existing folder is no error, so repeated saves work; "theme_repainted_pink" becomes
    // frames/theme_repainted_pink.png.
    std::filesystem::create_directories(dir);
    m_app.saveFrame((dir / (name + ".png")).string());
}

}  // namespace scene_test
