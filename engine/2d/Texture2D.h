// A picture the renderer can draw: the decoded RGBA32 pixels until, made on
// first use, the device texture of whichever renderer draws it exists. A
// picture loaded from a file then drops its pixels (the device copy is the
// one drawn; the file can give them again): a texture outliving its renderer
// (tests make several) decodes its file again for the next renderer, and
// reading a texel decodes it again once and keeps the pixels from then on.
// Made textures (no file) keep their pixels. An empty texture (missing or
// corrupt picture) is valid and draws nothing.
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
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    // Size in points (1 point = 1 pixel of the picture).
    Size getContentSize() const;
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasPixels() const { return m_width > 0; }
    // Whether the decoded pixels are in memory now (false once only the
    // device copy holds them).
    bool hasCpuCopy() const { return m_surface != nullptr; }
    // The texel at (x, y), y down from the top of the picture; zero outside
    // (or when the file can no longer be decoded).
    SDL_Color getTexel(int x, int y) const;
    // Keeps the pixels in memory beside the device copy (pixels read back).
    void setKeepPixels(bool keep) { m_keepPixels = keep; }
    // Takes a reference for something that draws the picture (a sprite,
    // frame, atlas label or particle system) and remembers that it was used:
    // once nothing holds it any more the cache may drop it, while a picture
    // loaded ahead and never used yet stays.
    void retainForUse() {
        retain();
        m_held = true;
    }
    bool wasHeld() const { return m_held; }
    // Points `slot`, the texture something draws, at `texture`: takes the
    // new one for use and releases the one it held (either may be null).
    static void holdForUse(Texture2D*& slot, Texture2D* texture) {
        if (texture == slot) {
            return;
        }
        if (texture) {
            texture->retainForUse();
        }
        if (slot) {
            slot->release();
        }
        slot = texture;
    }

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
    // Decodes the file again when the pixels were dropped; false when they
    // cannot be had.
    bool restorePixels() const;

    mutable SDL_Surface* m_surface = nullptr;  // RGBA32, straight alpha; null once dropped
    int m_width = 0;                           // 0 = empty
    int m_height = 0;
    mutable bool m_keepPixels = false;
    SDL_Texture* m_device = nullptr;  // belongs to the renderer with m_deviceSerial
    uint64_t m_deviceSerial = 0;      // 0 = no device copy
    bool m_smooth = true;
    bool m_held = false;  // something that draws it has held it
    std::string m_path;
};

}  // namespace engine
