// The headless test driver.
#include "engine/testing/TestApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Log.h"

namespace engine::testing {

// Builds a repeatable environment around the process-wide Director. Each constructor ends in
// setUp(), which resets the director and then installs view, renderer, settings folder, file paths
// and random seed. After that step() advances frames, input is handed straight to m_view, and
// lookups start at the running scene. Since the director is shared, the destructor resets it
// again, and two drivers alive at once would disturb each other.
TestApp::TestApp() : TestApp(Options{}) {}

TestApp::TestApp(const Options& options) {
    setUp(options);
}

TestApp::TestApp(float frameWidth, float frameHeight, float designWidth, float designHeight) {
    Options options;
    options.frameSize = Size(frameWidth, frameHeight);
    options.designSize = Size(designWidth, designHeight);
    setUp(options);
}

void TestApp::setUp(const Options& options) {
    // The final 0 leaves a value already in the environment alone, so another driver can be chosen
    // from outside.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Director* director = Director::getInstance();
    // A view handed in may be autoreleased; the reset drains the pool.
    if (options.view) {
        options.view->retain();
    }
    director->reset();

    m_offscreen = nullptr;
    // An offscreen view is tried only when neither a view nor a renderer was given. If it cannot
    // be made, the plain GLView below takes its place and drawFrame() returns false.
    if (!options.view && !options.renderer) {
        m_offscreen = GLViewOffscreen::create(static_cast<int>(options.frameSize.width),
                                              static_cast<int>(options.frameSize.height));
    }
    m_view = options.view  ? options.view
             : m_offscreen ? m_offscreen
                           : GLView::create(options.frameSize.width, options.frameSize.height);
    if (!options.view) {
        m_view->retain();  // a given view was retained above
    }
    // A view passed in keeps its own resolution; designSize and policy are not applied to it.
    if (!options.view) {
        m_view->setDesignResolutionSize(options.designSize.width, options.designSize.height,
                                        options.policy);
    }
    director->setOpenGLView(m_view);
    // By default this is null even with an offscreen view. drawFrame() still works then, because
    // it takes the renderer from m_offscreen and not from the director.
    director->setRenderer(options.renderer                    ? options.renderer
                          : m_offscreen && options.drawFrames ? m_offscreen->getRenderer()
                                                              : nullptr);
    m_frameSaver = options.frameSaver;
    if (!m_frameSaver && m_offscreen) {
        // Draws afresh before saving, so the picture shows the scene as it is at the call even if
        // the steps before it drew nothing.
        m_frameSaver = [this](const std::string& path) {
            return drawFrame() && m_offscreen->saveFrame(path);
        };
    }

    if (options.dataFolder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "corvelle-test-XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable,
        // null-terminated copy.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) {
            m_dataFolder = buf.data();
            // The destructor deletes an owned folder with all its contents, so this must stay
            // false for a folder the caller supplied.
            m_ownsDataFolder = true;
        } else {
            m_dataFolder = pattern.substr(0, pattern.size() - 6) + "fallback";
        }
    } else {
        m_dataFolder = options.dataFolder;
    }
    // The old store is dropped before the folder changes, so that settings held in memory by an
    // earlier test do not carry over.
    UserDefault::destroyInstance();
    UserDefault::setDataFolder(m_dataFolder);

    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->setDecodeHook(nullptr);
    files->clearDecodeKeys();
    files->setWritablePath("");
    std::string root = options.resourceRoot;
    if (root.empty()) {
        if (const char* env = std::getenv("CORVELLE_RESOURCES")) {
            root = env;
        }
    }
    files->setDefaultResourceRootPath(root);
    seedRandom(options.randomSeed);
}

// Visits the scene outside the director's loop, so no time passes. Without a running scene the
// frame is still begun and ended, which leaves a cleared picture and returns true.
bool TestApp::drawFrame() {
    if (!m_offscreen) {
        return false;
    }
    Renderer* renderer = m_offscreen->getRenderer();
    renderer->beginFrame();
    if (Scene* scene = runningScene()) {
        scene->visit(renderer, AffineTransform::IDENTITY, 0);
    }
    renderer->endFrame();
    return true;
}

TestApp::~TestApp() {
    // The reset runs while this object still holds its reference to m_view, so the view cannot be
    // freed before the director is done with it.
    Director::getInstance()->reset();
    NotificationCenter::destroyInstance();
    UserDefault::destroyInstance();
    if (m_view) {
        m_view->release();
    }
    m_view = nullptr;
    if (m_ownsDataFolder) {
        // With an error_code a failed delete is ignored instead of throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dataFolder, ec);
    }
}

bool TestApp::launch(Application& app) {
    app.initGLContextAttrs();
    return app.applicationDidFinishLaunching();
}

void TestApp::runScene(Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getSceneCount() == 0) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
}

void TestApp::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        if (m_view) {
            m_view->pollEvents();
        }
        director->mainLoop(dt);
    }
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last step. With maxFrames 3, pred() runs at most four times.
bool TestApp::stepUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) {
            return true;
        }
        step(1, dt);
    }
    return pred();
}

void TestApp::touchDown(int id, const Vec2& p) {
    m_view->handleTouch(EventTouch::EventCode::BEGAN, id, p);
}
void TestApp::touchMove(int id, const Vec2& p) {
    m_view->handleTouch(EventTouch::EventCode::MOVED, id, p);
}
void TestApp::touchUp(int id, const Vec2& p) {
    m_view->handleTouch(EventTouch::EventCode::ENDED, id, p);
}
void TestApp::touchCancel(int id, const Vec2& p) {
    m_view->handleTouch(EventTouch::EventCode::CANCELLED, id, p);
}

void TestApp::tap(const Vec2& point, int id) {
    touchDown(id, point);
    touchUp(id, point);
}

void TestApp::keyPress(int keyCode) {
    m_view->handleKey(static_cast<EventKeyboard::KeyCode>(keyCode), true);
}
void TestApp::keyRelease(int keyCode) {
    m_view->handleKey(static_cast<EventKeyboard::KeyCode>(keyCode), false);
}

void TestApp::key(int keyCode) {
    keyPress(keyCode);
    keyRelease(keyCode);
}

Node* TestApp::find(const std::string& path) const {
    Node* node = runningScene();
    if (!node) {
        return nullptr;
    }
    std::stringstream parts(path);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, '/')) {
        // Empty parts are skipped: "/a//b" finds the same node as "a/b", and "" gives the scene
        // itself.
        if (part.empty()) {
            continue;
        }
        // Only the first part may name the scene, and a real child of that name wins. "Scene/menu"
        // looks for "menu" directly below the scene unless the scene has a child called "Scene".
        if (first && (part == "Scene" || part == node->getName()) && !node->getChildByName(part)) {
            first = false;
            continue;
        }
        first = false;
        node = node->getChildByName(part);
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

// Tests a child, then its whole subtree, before the next sibling, so a match deep under the first
// child beats a direct second child. The starting node itself is not tested.
Node* TestApp::findBelow(const Node* node, const std::string& name) {
    if (node == nullptr) {
        return nullptr;
    }
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (Node* found = findBelow(child, name)) {
            return found;
        }
    }
    return nullptr;
}

Node* TestApp::findDeep(const std::string& name) const {
    Node* scene = runningScene();
    return scene ? findBelow(scene, name) : nullptr;
}

Vec2 TestApp::worldCenter(const Node* node) {
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2.0f, s.height / 2.0f));
}

bool TestApp::saveFrame(const std::string& path) {
    if (!m_frameSaver) {
        ENGINE_LOG_WARN("TestApp", "saveFrame(%s): no drawing backend is plugged in", path.c_str());
        return false;
    }
    return m_frameSaver(path);
}

void TestApp::setRenderer(Renderer* renderer) {
    Director::getInstance()->setRenderer(renderer);
}

}  // namespace engine::testing
