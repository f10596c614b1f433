// Keyboard lanes: four keys, one per board column, chosen by physical
// position (SDL scancodes, so every keyboard layout plays the same; default
// D F J K). A lane key pressed is a touch in its column at the row to be
// played next, and its release ends that touch, so a long tile is held by
// holding its key, a double row takes both keys and a key on an empty cell
// of the next row is a wrong touch, as a finger's would be. Key repeat is
// ignored; several keys at once are several touches. The mouse and touch
// screen keep working alongside (the lanes use touch ids of their own).
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <string>

#include "engine/math/Geometry.h"

class KeyLanes {
public:
    static constexpr int kLanes = 4;
    using Bindings = std::array<SDL_Scancode, kLanes>;

    // D, F, J, K.
    static Bindings defaults();
    // Checks four scancode names ("D", "Space", "Keypad 4"); source names
    // where they came from in the message. Returns "" and fills out, or a
    // message naming the unknown, reserved or repeated key.
    static std::string bind(const std::array<std::string, kLanes>& names, const std::string& source,
                            Bindings& out);
    // The same for a comma-separated list of four names ("D,F,J,K").
    static std::string bindList(const std::string& list, const std::string& source, Bindings& out);
    // Scancode names of the bindings, comma-separated.
    static std::string describe(const Bindings& bindings);

    explicit KeyLanes(const Bindings& bindings = defaults()) : m_keys(bindings) {}
    ~KeyLanes();
    KeyLanes(const KeyLanes&) = delete;
    KeyLanes& operator=(const KeyLanes&) = delete;

    // Starts or stops hearing the keyboard: an SDL event watch, so lane keys
    // are seen whichever view reads SDL's queue (a window or a headless run).
    void listen();
    void stopListening();

    void setBindings(const Bindings& bindings) { m_keys = bindings; }
    const Bindings& bindings() const { return m_keys; }

    // One SDL event; true when it was a lane key (press, release or repeat).
    bool handleEvent(const SDL_Event& event);
    // Presses or releases lane (0..3) as its key does.
    void press(int lane);
    void release(int lane);
    bool isDown(int lane) const { return m_down[lane]; }

    // Told of every lane press and release that reaches the game (replays).
    std::function<void(int lane, bool down)> onLane;

    // Where a press of lane would touch now, in design points; false when
    // no tile field is running (the press then touches nothing).
    static bool touchPoint(int lane, engine::Vec2* point);

private:
    static int watch(void* self, SDL_Event* event);

    Bindings m_keys;
    bool m_listening = false;
    std::array<bool, kLanes> m_down{};
    std::array<engine::Vec2, kLanes> m_points{};  // where each held lane touched
    std::array<bool, kLanes> m_touching{};        // a touch of the lane is down
};
