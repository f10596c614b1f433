// The headless test driver: sets up the director with a view of a given
// frame size and design resolution (no window, dummy SDL drivers), a fresh
// data folder for the settings store, and the packaged resources; then
// steps frames with a fixed dt, injects touches (design points, by id) and
// keys, and finds nodes by a path of names from the running scene.
// A drawing backend plugs in through Options (view, renderer, frame saver).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine::testing {

class TestApp {
public:
    struct Options {
        Size frameSize{360, 640};   // pixels
        Size designSize{360, 640};  // points
        ResolutionPolicy policy = ResolutionPolicy::SHOW_ALL;
        // A view to use instead of the headless one (retained); may be null.
        GLView* view = nullptr;
        // The renderer frames are drawn with; null draws nothing.
        Renderer* renderer = nullptr;
        // Writes the last drawn frame as PNG; set by a drawing backend.
        std::function<bool(const std::string& path)> frameSaver;
        // Data folder for the settings store; "" makes a fresh temporary one,
        // removed again when the driver ends.
        std::string dataFolder;
        // Resource root; "" takes $CORVELLE_RESOURCES when set.
        std::string resourceRoot;
        uint32_t randomSeed = 12345;
        // Draw every stepped frame into the offscreen view (pixel tests).
        // Otherwise a frame is drawn only by drawFrame() and saveFrame(),
        // which keeps long scene tests fast.
        bool drawFrames = false;
    };

    TestApp();
    explicit TestApp(const Options& options);
    TestApp(float frameWidth, float frameHeight, float designWidth, float designHeight);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // Launches an application delegate (as the platform would).
    bool launch(Application& app);
    // Runs scene: the first scene, or a replacement; takes effect at the next step.
    void runScene(Scene* scene);
    // Steps frames of dt seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until pred() holds or maxFrames have run; returns pred().
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = 1.0f / 60.0f);

    // Touches at design points.
    void touchDown(int id, const Vec2& point);
    void touchMove(int id, const Vec2& point);
    void touchUp(int id, const Vec2& point);
    void touchCancel(int id, const Vec2& point);
    // Down and up at one point (touch id 0 unless given).
    void tap(const Vec2& point, int id = 0);
    // Keys by code (back = 6, menu = 15).
    void keyPress(int keyCode);
    void keyRelease(int keyCode);
    void key(int keyCode);

    // The node at "a/b/c": names of successive children from the running
    // scene (a leading component naming the scene itself, or "Scene", is
    // skipped). Null when any step is missing.
    Node* find(const std::string& path) const;
    // The first node named name anywhere below the running scene (depth first).
    Node* findDeep(const std::string& name) const;
    // The first node named name anywhere below root (depth first); null when
    // root is null or has none.
    static Node* findBelow(const Node* root, const std::string& name);
    // The same, as a T (null when the node found is not one).
    template <typename T>
    static T* findBelow(const Node* root, const std::string& name) {
        return dynamic_cast<T*>(findBelow(root, name));
    }
    // Centre of a node's bounding box in world (design) coordinates.
    static Vec2 worldCenter(const Node* node);

    // Saves the last frame as PNG; false without a drawing backend.
    bool saveFrame(const std::string& path);
    // Draws the running scene once into the offscreen view (no step);
    // false when the driver has no offscreen view.
    bool drawFrame();
    // The offscreen view frames are drawn into (null when a custom view or
    // renderer was given, or none could be made).
    GLViewOffscreen* offscreenView() const { return m_offscreen; }
    // Installs the frame saver (drawing backends).
    void setFrameSaver(std::function<bool(const std::string&)> saver) {
        m_frameSaver = std::move(saver);
    }
    void setRenderer(Renderer* renderer);

    Director* director() const { return Director::getInstance(); }
    GLView* view() const { return m_view; }
    Scene* runningScene() const { return Director::getInstance()->getRunningScene(); }
    const std::string& dataFolder() const { return m_dataFolder; }

private:
    void setUp(const Options& options);

    GLView* m_view = nullptr;                // retained
    GLViewOffscreen* m_offscreen = nullptr;  // = m_view when the driver made an offscreen view
    std::function<bool(const std::string&)> m_frameSaver;
    std::string m_dataFolder;
    bool m_ownsDataFolder = false;
};

}  // namespace engine::testing
