// A picture the renderer can draw: the decoded RGBA32 pixels plus, made on
// first use, the device texture of whichever renderer draws it. Keeping the
// pixels lets a texture outlive its renderer (tests make several) and lets
// tests read texels. An empty texture (missing or corrupt picture) is valid
// and draws nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Image;
class Renderer;

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Takes the image's pixels; false leaves the texture empty.
    bool initWithImage(Image* image);
    // Takes ownership of an SDL surface (any format).
    bool initWithSurface(SDL_Surface* surface);

    // Width/height in pixels (0 for an empty texture).
    int getPixelsWide() const { return m_surface ? m_surface->w : 0; }
    int getPixelsHigh() const { return m_surface ? m_surface->h : 0; }
    // Size in points (1 point = 1 pixel of the picture).
    Size getContentSize() const;
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPixels() const { return m_surface != nullptr; }
    // The texel at (x, y), y down from the top of the picture; zero outside.
    SDL_Color getTexel(int x, int y) const;

    // Smooth (linear) or pixel-exact (nearest) sampling when scaled.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // The path it was loaded from (empty for made textures).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    // The device copy for `renderer`, made (or remade) on demand; null when
    // the texture is empty or SDL cannot make it.
    SDL_Texture* getSDLTexture(Renderer* renderer);

private:
    void dropDeviceTexture();

    SDL_Surface* m_surface = nullptr;  // RGBA32, straight alpha; null = empty
    SDL_Texture* m_device = nullptr;   // belongs to the renderer with m_deviceSerial
    uint64_t m_deviceSerial = 0;       // 0 = no device copy
    bool m_smooth = true;
    std::string m_path;
};

}  // namespace engine
