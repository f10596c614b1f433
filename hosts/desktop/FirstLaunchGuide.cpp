// The first-launch guide: which screen waits for which press, the settling
// time before it is pressed, and the report at the home scene.
#include "hosts/desktop/FirstLaunchGuide.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/GameData.h"
#include "app/SplashScene.h"
#include "dialogs/ConsentAcceptDialog.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/platform/GLView.h"
#include "gameplay/BlocksLayer.h"
#include "gameplay/FirstSongRewardLayer.h"
#include "gameplay/FirstSongScene.h"
#include "gameplay/GameOverScene.h"
#include "gameplay/GameScene.h"
#include "progression/SignInManager.h"
#include "screens/SongSelectItem.h"
#include "songs/SongRecordModel.h"

namespace {

using Code = engine::EventTouch::EventCode;
constexpr intptr_t kTouchId = 90;  // clear of the mouse's and the player's ids

// kSteps is indexed with a Step value, so its rows must keep the order of that enum: kRelive is 5
// and finds the "relive" row. A step added to the enum needs its row at the same position.
struct StepInfo {
    const char* name;  // of its frame and its report line
    const char* what;  // the report line
    int settle;        // frames the screen is left alone before the step
};

// In step order. Steps without a press only report and take a frame.
constexpr StepInfo kSteps[] = {
    {"consent", "accepts the consent", 30},
    {"first-song", "plays the first song", 60},
    {"bonus-rows", "the first song's bonus rows", 60},
    {"reward-layer", "starts a reward song", 30},
    {"reward-song", "the reward song is played", 120},
    {"relive", "lets the relive offer run out", 30},
    {"results", "goes home from the results", 60},
    {"home", "home", 60},
};

// Depth first: the first visible node named name below root, or null.
engine::Node* findVisible(engine::Node* root, const std::string& name) {
    // A hidden node ends the search for its whole branch, so a button that is itself visible but
    // sits inside a hidden dialog is not found.
    if (root == nullptr || !root->isVisible()) {
        return nullptr;
    }
    if (root->getName() == name) {
        return root;
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findVisible(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The start button of the first reward song that can be played at once.
engine::Node* playableRewardRow(FirstSongRewardLayer* layer) {
    // The stack yields rows in no useful order, so the choice rests on each row's place in
    // getRewardSongs and not on which row is met first.
    std::vector<engine::Node*> stack{layer};
    SongSelectItem* best = nullptr;
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* row = dynamic_cast<SongSelectItem*>(node)) {
            engine::Node* start = row->getChildByName("start");
            const auto& songs = layer->getRewardSongs();
            // A visible "start" child marks a row as playable. If the row of song 2 is the best so
            // far, the row of song 0 replaces it, because its iterator is smaller. A record that
            // is not in the list gives end() and loses to a listed one.
            if (start != nullptr && start->isVisible() &&
                (best == nullptr || std::find(songs.begin(), songs.end(), row->getRecord()) <
                                        std::find(songs.begin(), songs.end(), best->getRecord()))) {
                best = row;
            }
            continue;
        }
        for (engine::Node* child : node->getChildren()) {
            stack.push_back(child);
        }
    }
    return best != nullptr ? best->getChildByName("start") : nullptr;
}

}  // namespace

FirstLaunchGuide::FirstLaunchGuide(engine::GLView* view, std::string shotsDir, FrameSaver saveFrame)
    : m_view(view), m_shotsDir(std::move(shotsDir)), m_saveFrame(std::move(saveFrame)) {
    if (!m_shotsDir.empty()) {
        // With an error code the call does not throw. A folder that could not be made shows up
        // later, when shoot reports the file it cannot write.
        std::error_code ec;
        std::filesystem::create_directories(m_shotsDir, ec);
    }
}

// Judges from the running scene and its named nodes alone; whether a step was taken before is
// checked by beforeFrame. The target stays null for steps that need no press, such as kBonusRows,
// kRelive and kHome.
FirstLaunchGuide::Step FirstLaunchGuide::currentStep(engine::Node** target) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    *target = nullptr;
    if (auto* splash = dynamic_cast<SplashScene*>(scene)) {
        auto* consent = dynamic_cast<ConsentAcceptDialog*>(splash->getChildByName("consent"));
        // The splash scene runs before its dialog is there, so this means "not yet": beforeFrame
        // asks again at the next frame.
        if (consent == nullptr || consent->getPanel() == nullptr) {
            return kStepCount;
        }
        *target = consent->getPanel()->getChildByName("accept");
        return kConsent;
    }
    if (auto* intro = dynamic_cast<FirstSongScene*>(scene)) {
        *target = intro->getChildByName("play");
        return kFirstSong;
    }
    if (auto* run = dynamic_cast<GameScene*>(scene)) {
        BlocksLayer* field = run->getField();
        // Looked for before the run itself: the tests below return in either case, so an offer
        // shown over a started run would otherwise be taken for kRewardRun or for nothing.
        if (findVisible(run, "relive") != nullptr) {
            return kRelive;
        }
        if (run->getGameMode() == GAME_MODE_FIRST_SONG) {
            // The scene keeps the first-song mode while its field changes to bonus mode, so the
            // field's mode is the one that tells when the bonus rows have begun.
            return field != nullptr && field->getGameMode() == GAME_MODE_BONUS ? kBonusRows
                                                                               : kStepCount;
        }
        return field != nullptr && field->getIsStarted() ? kRewardRun : kStepCount;
    }
    if (auto* results = dynamic_cast<GameOverScene*>(scene)) {
        if (results->getIsFromFirstSong()) {
            auto* layer = dynamic_cast<FirstSongRewardLayer*>(
                results->getChildByName("FirstSongRewardLayer"));
            // The "receive" button doubles as the sign that the layer is ready; until it can be
            // seen, no step is due.
            if (layer == nullptr || findVisible(layer, "receive") == nullptr) {
                return kStepCount;
            }
            *target = playableRewardRow(layer);
            // With no row ready to start, the receive button is pressed instead, and the step
            // still counts as kRewardLayer.
            if (*target == nullptr) {
                *target = findVisible(layer, "receive");
            }
            return kRewardLayer;
        }
        *target = results->getChildByName("home");
        return kResults;
    }
    if (scene != nullptr && scene->getName() == "HomeScene") {
        return kHome;
    }
    return kStepCount;
}

void FirstLaunchGuide::beforeFrame() {
    ++m_frame;
    // Press and release fall in two successive calls, so the game gets a frame between them. This
    // comes before the other checks because the release is due whatever the screen now shows.
    if (m_tapDown) {
        m_view->handleTouch(Code::ENDED, kTouchId, m_tapPoint);
        m_tapDown = false;
    }
    if (m_done) {
        return;
    }
    engine::Node* target = nullptr;
    const Step step = currentStep(&target);
    // A step is taken once per walk. Resetting m_waiting here makes the settling count start over
    // if the screen stops waiting for a moment.
    if (step == kStepCount || m_taken[step]) {
        m_waiting = kStepCount;
        return;
    }
    if (step != m_waiting) {
        m_waiting = step;
        m_settleFrames = 0;
    }
    // The count includes the current call: consent, with a settle of 30, is taken on the 30th call
    // in a row that finds it waiting.
    if (++m_settleFrames < kSteps[step].settle) {
        return;
    }
    take(step, target);
}

void FirstLaunchGuide::take(Step step, engine::Node* target) {
    // Marked before anything else, so a step without a press is not reported again while its
    // screen stays up.
    m_taken[step] = true;
    m_waiting = kStepCount;
    // The frame is saved before the tap, so it shows the button still unpressed.
    shoot(kSteps[step].name);
    std::fprintf(stderr, "corvelle: guide: frame %d: %s\n", m_frame, kSteps[step].what);
    if (step == kHome) {
        reportHome();
        m_done = true;
        return;
    }
    if (target != nullptr) {
        tap(target);
    }
}

void FirstLaunchGuide::tap(engine::Node* target) {
    const engine::Size size = target->getContentSize();
    // The centre is worked out in the node's own coordinates and kept as a world point. The
    // release uses that point and not the node, which may be gone once the press has changed the
    // scene.
    m_tapPoint = target->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    m_view->handleTouch(Code::BEGAN, kTouchId, m_tapPoint);
    m_tapDown = true;
}

void FirstLaunchGuide::shoot(const char* name) {
    if (m_shotsDir.empty() || !m_saveFrame) {
        return;
    }
    char file[64];
    // The prefix counts the steps taken and is not the step's index: if no relive offer appears,
    // the results follow the reward song without a gap in the numbers.
    std::snprintf(file, sizeof file, "%02d-%s.png", ++m_shots, name);
    const std::string path = (std::filesystem::path(m_shotsDir) / file).string();
    if (!m_saveFrame(path)) {
        std::fprintf(stderr, "corvelle: cannot write %s\n", path.c_str());
    }
}

void FirstLaunchGuide::reportHome() const {
    GameData* data = GameData::getInstance();
    SignInManager* signIn = SignInManager::getInstance();
    std::fprintf(stderr,
                 "corvelle: home: gold %d, diamonds %d, signed in today %s (%d days), "
                 "first song played %s, consent given %s\n",
                 data->getGoldNum(), data->getDiamondNum(), signIn->hasSignInToday() ? "yes" : "no",
                 signIn->getContinuousSignInDays(), data->getIsFirstSongGuided() ? "yes" : "no",
                 data->getConsentDialogAccepted() ? "yes" : "no");
}
