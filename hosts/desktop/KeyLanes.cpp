// Lane keys to touches on the tile field.
#include "hosts/desktop/KeyLanes.h"

#include <algorithm>
#include <cctype>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Event.h"
#include "engine/platform/GLView.h"
#include "gameplay/BlockRow.h"
#include "gameplay/BlocksLayer.h"

namespace {

// Touch ids of the lanes: clear of the mouse (0) and the fingers (1, 2, ...).
constexpr intptr_t kFirstLaneTouch = 1001;

// Keys the game already uses: back and menu.
bool isReserved(SDL_Scancode code) {
    // bind refuses these keys for lanes, since one press would otherwise both play a tile and act
    // as back or menu.
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK ||
           code == SDL_SCANCODE_MENU || code == SDL_SCANCODE_APPLICATION || code == SDL_SCANCODE_F1;
}

std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for non-ASCII text. For text made of blanks, a reaches b and the result is empty.
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) {
        ++a;
    }
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) {
        --b;
    }
    return text.substr(a, b - a);
}

// The tile field of the running scene, if it has one.
BlocksLayer* runningField() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // Looks at the scene's direct children and no deeper; a field nested in another node would not
    // get the keys.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* field = dynamic_cast<BlocksLayer*>(child)) {
            return field;
        }
    }
    return nullptr;
}

}  // namespace

KeyLanes::Bindings KeyLanes::defaults() {
    return {SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_J, SDL_SCANCODE_K};
}

std::string KeyLanes::bind(const std::array<std::string, kLanes>& names, const std::string& source,
                           Bindings& out) {
    // The keys are collected here and copied to out once all four have passed, so a failed call
    // leaves the caller's bindings as they were.
    Bindings keys{};
    for (int lane = 0; lane < kLanes; ++lane) {
        const std::string name = trim(names[lane]);
        const SDL_Scancode code =
            name.empty() ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromName(name.c_str());
        const std::string which = "lane " + std::to_string(lane + 1) + " in " + source;
        if (code == SDL_SCANCODE_UNKNOWN) {
            // The message is built once, on leaving the loop.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            return "unknown key \"" + name + "\" for " + which +
                   " (keys are SDL scancode names such as D, F, J, K, Space, Left Shift)";
        }
        if (isReserved(code)) {
            return "key " + std::string(SDL_GetScancodeName(code)) + " for " + which +
                   " is the game's back or menu key";
        }
        // handleEvent stops at the first lane with a matching key, so a second lane with the same
        // key could never be played. For D,F,D,K the message names lanes 1 and 3, counted from
        // one.
        for (int other = 0; other < lane; ++other) {
            if (keys[other] == code) {
                return "key " + std::string(SDL_GetScancodeName(code)) + " is given for lanes " +
                       std::to_string(other + 1) + " and " + std::to_string(lane + 1) + " in " +
                       source;
            }
        }
        keys[lane] = code;
    }
    out = keys;
    return "";
}

std::string KeyLanes::bindList(const std::string& list, const std::string& source, Bindings& out) {
    std::array<std::string, kLanes> names;
    size_t start = 0;
    int count = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        // For the last piece comma is npos; the length is then huge and substr cuts it to what is
        // left.
        const std::string piece = list.substr(start, comma - start);
        // Pieces past the fourth are counted but not stored, so the array is not overrun and the
        // count still shows the mistake. "D,F,J,K," counts as five and is refused.
        if (count < kLanes) {
            names[count] = piece;
        }
        ++count;
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (count != kLanes) {
        return source + " wants four comma-separated key names, one per lane (e.g. D,F,J,K)";
    }
    return bind(names, source, out);
}

std::string KeyLanes::describe(const Bindings& bindings) {
    std::string text;
    for (SDL_Scancode code : bindings) {
        if (!text.empty()) {
            text += ",";
        }
        text += SDL_GetScancodeName(code);
    }
    return text;
}

KeyLanes::~KeyLanes() {
    // The event watch holds a pointer to this object, so it has to be removed before the object
    // goes.
    stopListening();
}

void KeyLanes::listen() {
    // A second registration would call handleEvent twice for one event.
    if (m_listening) {
        return;
    }
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    // A watch sees events as they are queued and does not take them out, so the game's own loop
    // still gets the same keys.
    SDL_AddEventWatch(&KeyLanes::watch, this);
    m_listening = true;
}

void KeyLanes::stopListening() {
    if (!m_listening) {
        return;
    }
    // SDL finds the watch by function and pointer together, so both must equal those given in
    // listen.
    SDL_DelEventWatch(&KeyLanes::watch, this);
    m_listening = false;
}

int KeyLanes::watch(void* self, SDL_Event* event) {
    static_cast<KeyLanes*>(self)->handleEvent(*event);
    return 0;
}

bool KeyLanes::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return false;
    }
    // Scancodes name positions on the keyboard, so the lanes stay in place under another layout.
    const auto lane = std::find(m_keys.begin(), m_keys.end(), event.key.keysym.scancode);
    if (lane == m_keys.end()) {
        return false;
    }
    // Auto-repeats of a held key belong to the lane and return true, but start no new touch.
    if (event.key.repeat != 0) {
        return true;
    }
    const int index = static_cast<int>(lane - m_keys.begin());
    event.type == SDL_KEYDOWN ? press(index) : release(index);
    return true;
}

// Writes point only when it returns true. The first row that fits is taken, so getRows has to list
// the lower rows before the higher ones.
bool KeyLanes::touchPoint(int lane, engine::Vec2* point) {
    BlocksLayer* field = runningField();
    if (field == nullptr || lane < 0 || lane >= kLanes) {
        return false;
    }
    const engine::Size size = field->getContentSize();
    const float cellWidth = size.width / kLanes;
    // The lowest row not yet played that is still on the board: the start
    // row before the run, then the next black row (or bonus row).
    for (BlockRow* row : field->getRows()) {
        const float bottom = row->getPositionY();
        const float top = bottom + row->getContentSize().height;
        // A row whose top is at or below 0 has scrolled out at the bottom.
        if (row->getIsPlayed() || top <= 0) {
            continue;
        }
        // Clips the row to the field. With a cell height of 200, a row from -50 to 150 is clipped
        // to 0 to 150 and touched at 75; a long tile from 100 to 700 is touched at 200. A row
        // still above the field comes out empty and is passed over.
        const float low = std::max(bottom, 0.0f), high = std::min(top, size.height);
        if (high <= low) {
            continue;
        }
        // The middle of the row's lowest visible cell: a long tile is taken
        // low, where a finger takes it, and stays under the key as it scrolls.
        const float y = low + 0.5f * std::min(field->getCellHeight(), high - low);
        *point = field->convertToWorldSpace(
            engine::Vec2((static_cast<float>(lane) + 0.5f) * cellWidth, y));
        return true;
    }
    return false;
}

void KeyLanes::press(int lane) {
    if (lane < 0 || lane >= kLanes || m_down[lane]) {
        return;
    }
    // Set even if no touch follows, so that onLane gets a matching release for each press it was
    // told of.
    m_down[lane] = true;
    if (onLane) {
        onLane(lane, true);
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Vec2 point;
    if (view == nullptr || !touchPoint(lane, &point)) {
        return;
    }
    // The point is kept for the release, because by then the row has scrolled or been played and
    // touchPoint could pick another one.
    m_points[lane] = point;
    m_touching[lane] = true;
    // Each lane has its own id, 1001 to 1004, so keys held together are separate touches.
    view->handleTouch(engine::EventTouch::EventCode::BEGAN, kFirstLaneTouch + lane, point);
}

void KeyLanes::release(int lane) {
    if (lane < 0 || lane >= kLanes || !m_down[lane]) {
        return;
    }
    m_down[lane] = false;
    if (onLane) {
        onLane(lane, false);
    }
    // The press may have found no field or row and sent no BEGAN; an ENDED for it would have no
    // touch to end.
    if (!m_touching[lane]) {
        return;
    }
    // Cleared before the view is looked up, so the lane is ready for its next press even if the
    // view is gone.
    m_touching[lane] = false;
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        view->handleTouch(engine::EventTouch::EventCode::ENDED, kFirstLaneTouch + lane,
                          m_points[lane]);
    }
}
