// Texture2D: pixels until the device copy exists, device copies per renderer.
#include "engine/2d/Texture2D.h"

#include <cstddef>

#include "engine/2d/Image.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"

namespace engine {

// Holds a picture as a CPU surface, as an SDL texture, or as both, and moves between the two on
// demand. initWithSurface stores the pixels and size, getSDLTexture uploads them for one renderer
// and may then free them, and restorePixels decodes the file again when getSDLTexture or getTexel
// needs them back. The size outlives the pixels, so a zero width, not a null surface, marks an
// empty texture.
Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    dropDeviceTexture();
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        return false;
    }
    return initWithSurface(image->releaseSurface());
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
    dropDeviceTexture();
    if (m_surface) {
        SDL_FreeSurface(m_surface);
    }
    m_surface = nullptr;
    m_width = m_height = 0;
    if (!surface) {
        return false;
    }
    // Conversion makes a second surface, so the source is freed whether or not it succeeds.
    // getTexel relies on the four-byte RGBA layout.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            return false;
        }
    }
    m_surface = surface;
    m_width = surface->w;
    m_height = surface->h;
    return true;
}

bool Texture2D::restorePixels() const {
    if (m_surface) {
        return true;
    }
    if (m_width == 0 || m_path.empty()) {
        return false;
    }
    Data data = FileUtils::getInstance()->getDataFromFile(m_path);
    Image image;
    const char* why = nullptr;
    if (data.isNull() || data.getSize() == 0) {
        why = "the file is gone";
    } else if (!image.initWithData(data.getBytes(), static_cast<size_t>(data.getSize()), m_path)) {
        // An image of another size is refused because getTexel checks its bounds against the
        // stored width and height, not against the surface.
        why = image.getError().c_str();
    } else if (image.getWidth() != m_width || image.getHeight() != m_height) {
        why = "its size changed";
    }
    if (why) {
        ENGINE_LOG_WARN("texture", "cannot decode %s again: %s", m_path.c_str(), why);
        return false;
    }
    m_surface = image.releaseSurface();
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

SDL_Color Texture2D::getTexel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {0, 0, 0, 0};
    }
    // Set before the pixels are restored, so a later upload in getSDLTexture does not free them
    // again.
    m_keepPixels = true;  // read back: keep them from now on
    if (!restorePixels()) {
        return {0, 0, 0, 0};
    }
    // Rows are stepped by pitch because SDL may pad them. With a pitch of 64, texel (3, 2) starts
    // at byte 2 * 64 + 3 * 4 = 140.
    const auto* p = static_cast<const uint8_t*>(m_surface->pixels) +
                    static_cast<ptrdiff_t>(y) * m_surface->pitch + static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::setAntiAliasTexParameters() {
    m_smooth = true;
    if (m_device) {
        SDL_SetTextureScaleMode(m_device, SDL_ScaleModeLinear);
    }
}

void Texture2D::setAliasTexParameters() {
    m_smooth = false;
    if (m_device) {
        SDL_SetTextureScaleMode(m_device, SDL_ScaleModeNearest);
    }
}

SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
    if (m_width == 0 || !renderer || !renderer->getSDLRenderer()) {
        return nullptr;
    }
    // The serial tells which renderer made the copy. A different one means the copy cannot be
    // drawn here and is remade below.
    if (m_device && m_deviceSerial == renderer->getSerial()) {
        return m_device;
    }
    dropDeviceTexture();
    if (!restorePixels()) {
        return nullptr;
    }
    m_device = SDL_CreateTextureFromSurface(renderer->getSDLRenderer(), m_surface);
    if (!m_device) {
        ENGINE_LOG_WARN("texture", "cannot upload %s (%dx%d): %s", m_path.c_str(), m_width,
                        m_height, SDL_GetError());
        return nullptr;
    }
    m_deviceSerial = renderer->getSerial();
    // A new SDL texture knows nothing of earlier smoothing calls, so the remembered mode is
    // applied to each copy.
    SDL_SetTextureScaleMode(m_device, m_smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // The device copy is the one drawn; a file's pixels can be decoded again.
    if (!m_keepPixels && !m_path.empty()) {
        SDL_FreeSurface(m_surface);
        // The null makes restorePixels decode the file next time instead of using freed memory.
        m_surface = nullptr;
    }
    return m_device;
}

void Texture2D::dropDeviceTexture() {
    // The device copy dies with its renderer; destroy it only while that
    // renderer is alive.
    if (m_device && Renderer::findAlive(m_deviceSerial)) {
        SDL_DestroyTexture(m_device);
    }
    m_device = nullptr;
    m_deviceSerial = 0;
}

}  // namespace engine
