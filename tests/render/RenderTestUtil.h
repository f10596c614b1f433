// Helpers shared by the drawing tests: solid and patterned pictures made in
// memory or written as PNG files into a scratch folder, and pixel checks.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/testing/TestApp.h"

namespace render_test {

// An RGBA32 surface whose pixel (x, y) (y down) is colour(x, y).
inline SDL_Surface* makeSurface(int w, int h, const std::function<SDL_Color(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            SDL_Color c = colour(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch +
                      static_cast<ptrdiff_t>(x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return s;
}

// A texture registered in the cache under `key`, so sprites can use it by name.
inline engine::Texture2D* makeTexture(const std::string& key, int w, int h,
                                      const std::function<SDL_Color(int, int)>& colour) {
    auto* texture = new engine::Texture2D();
    texture->initWithSurface(makeSurface(w, h, colour));
    engine::TextureCache::getInstance()->addTexture(texture, key);
    texture->release();
    return texture;
}

inline engine::Texture2D* solidTexture(const std::string& key, int w, int h, SDL_Color c) {
    return makeTexture(key, w, h, [c](int, int) { return c; });
}

// A scratch folder under the build tree, emptied for each test that asks.
// It is the running test's own (suite and test name in the path), so tests
// run in parallel processes never share one.
inline std::string scratchDir(const std::string& name) {
    std::string owner = "no-test";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        owner = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : owner) {
            if (c == '/') {
                c = '_';  // parameterised names
            }
        }
    }
    std::filesystem::path dir =
        std::filesystem::path(CORVELLE_BINARY_DIR) / "test-scratch" / owner / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void writePng(const std::string& path, SDL_Surface* surface) {
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

inline bool near(SDL_Color a, SDL_Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string str(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

// A driver drawing every frame offscreen at 1 pixel per point, with a
// scene whose background is `clear` (black by default).
struct PixelScene {
    explicit PixelScene(float w = 100, float h = 100, float frameW = 0, float frameH = 0)
        : app(options(w, h, frameW, frameH)) {
        scene = engine::Scene::create();
        app.runScene(scene);
    }
    static engine::testing::TestApp::Options options(float w, float h, float fw, float fh) {
        engine::testing::TestApp::Options o;
        o.designSize = engine::Size(w, h);
        o.frameSize = engine::Size(fw > 0 ? fw : w, fh > 0 ? fh : h);
        o.drawFrames = true;
        return o;
    }
    // Steps one frame and reads the pixel under a design point.
    SDL_Color at(float x, float y) {
        return app.offscreenView()->readDesignPixel(engine::Vec2(x, y));
    }
    SDL_Color frame(int x, int y) { return app.offscreenView()->readPixel(x, y); }
    void draw() { app.step(1); }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
};

}  // namespace render_test
