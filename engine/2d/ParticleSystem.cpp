// Particle file reading, emission and the per-frame simulation.
#include "engine/2d/ParticleSystem.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

#include "engine/2d/Image.h"
#include "engine/2d/PropertyList.h"
#include "engine/2d/Texture2D.h"
#include "engine/2d/TextureCache.h"
#include "engine/base/Base64.h"
#include "engine/base/CheckedNumber.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/DrawHelpers.h"

namespace engine {

namespace {

// A colour channel held to 0 … 1; a channel that is not a number (a file's
// infinities can make one) is 0, so it converts to a byte safely.
float clampUnit(float v) {
    // The test comes before std::min because a NaN fails every comparison and so takes the 0
    // branch; std::min(v, 1.0f) alone would hand the NaN back.
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxParticlesCap = 10000;  // a bigger count in a file is a mistake

// base + var * U(-1, 1)
float vary(float base, float var) {
    // A zero variance returns the base exactly and draws no random number. Otherwise the result is
    // spread evenly around the base: base 10, var 3 and a draw of 0.5 give 11.5.
    if (var == 0) {
        return base;
    }
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    return base + var * u(random());
}

// Reduces the file's source and destination factors to the two modes used here. (770, 1) and (1,
// 1) become Additive; any other pair, such as (770, 771), falls through to Normal.
BlendMode blendFor(int src, int dst) {
    if (dst == 1 && (src == 770 || src == 1)) {
        return BlendMode::Additive;
    }
    // (1, 771) is premultiplied alpha; our pictures are straight, so plain
    // blending draws them right.
    return BlendMode::Normal;
}

// A soft white dot for systems whose file names no usable picture.
Texture2D* softDot() {
    // A fixed key means the dot is built once and then shared by the systems that fall back to it.
    const std::string key = "engine:particle-dot";
    auto* cache = TextureCache::getInstance();
    if (Texture2D* t = cache->getTextureForKey(key)) {
        return t;
    }
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        return nullptr;
    }
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, mapped to -1 … 1, so the dot is symmetric: column 15 gives
            // -0.03125 and column 16 gives +0.03125.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Rows are stepped by the surface's pitch, which may be larger than n * 4.
            uint8_t* p = px + static_cast<ptrdiff_t>(y) * s->pitch + static_cast<ptrdiff_t>(x) * 4;
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the edge fade faster than a straight ramp: halfway out a is 0.5,
            // which gives an alpha of 63 instead of 127.
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    }
    auto* texture = new Texture2D();
    texture->initWithSurface(s);
    cache->addTexture(texture, key);
    // Gives up the creating reference. The cache's own reference keeps the texture alive, so
    // callers get a borrowed pointer and must retain it to keep it.
    texture->release();
    return texture;
}

}  // namespace

// On false, the content of out must not be used: it keeps its old bytes if the base64 or zlib
// setup step fails, and may hold partial output if inflating fails.
bool decodeParticleTexture(const std::string& base64, std::vector<unsigned char>& out) {
    std::string packed = base64Decode(base64.data(), base64.size());
    if (packed.empty()) {
        return false;
    }
    z_stream z{};
    // 15 is zlib's largest window, and adding 32 makes it detect a zlib or gzip header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        return false;
    }
    out.clear();
    unsigned char buffer[16384];
    z.next_in = reinterpret_cast<unsigned char*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    // Each pass inflates into the fixed buffer until the stream ends. Truncated input cannot loop
    // forever: once inflate can make no progress it returns Z_BUF_ERROR, which leaves the loop.
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof(buffer);
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            break;
        }
        // Appends only what this pass produced; with 384 bytes of the buffer left unused, that is
        // 16000 bytes.
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - z.avail_out));
        // Bounds the memory a small but highly compressed input can claim. The check follows the
        // append, so out can pass 64 MiB by at most one buffer before it is rejected, even if the
        // stream had just ended.
        if (out.size() > (64u << 20)) {  // no particle picture is this large
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END && !out.empty();
}

// c is reset first, so nothing from an earlier parse survives. A false return can still leave it
// partly filled, because emitterType is checked last; callers should discard it then.
bool parseParticleConfig(const std::string& xml, ParticleConfig& c, std::string& error) {
    c = ParticleConfig();
    PlistValue root;
    if (!parsePropertyList(xml, root, error)) {
        return false;
    }
    if (!root.isDict()) {
        error = "the top level is not a dictionary";
        return false;
    }
    // Only the key's presence is required; a count of 0 is accepted and gives a system that never
    // emits.
    if (!root.find("maxParticles")) {
        error = "no maxParticles";
        return false;
    }
    // A missing key gives the fallback passed here, not the default member value of
    // ParticleConfig. A file without a duration therefore gets 0, not the -1 that means forever.
    auto f = [&](const char* key, float fallback = 0) {
        const PlistValue* v = root.find(key);
        return v ? v->asFloat(fallback) : fallback;
    };
    c.maxParticles = clampedInt(f("maxParticles"), 0, kMaxParticlesCap);
    c.duration = f("duration");
    // A missing key reads as 0, which is gravity mode. The -1 belongs to neither mode, so the
    // check at the end refuses it.
    c.emitterType = checkedInt(f("emitterType"), -1);
    // A negative lifespan becomes 0, which initWithConfig and update both treat as "do not emit";
    // this keeps update from dividing by it.
    c.life = std::max(0.0f, f("particleLifespan"));
    c.lifeVar = f("particleLifespanVariance");
    c.angle = f("angle");
    c.angleVar = f("angleVariance");
    c.sourceX = f("sourcePositionx");
    c.sourceY = f("sourcePositiony");
    c.sourceVarX = f("sourcePositionVariancex");
    c.sourceVarY = f("sourcePositionVariancey");
    c.startSize = f("startParticleSize");
    c.startSizeVar = f("startParticleSizeVariance");
    c.endSize = f("finishParticleSize");
    c.endSizeVar = f("finishParticleSizeVariance");
    c.startSpin = f("rotationStart");
    c.startSpinVar = f("rotationStartVariance");
    c.endSpin = f("rotationEnd");
    c.endSpinVar = f("rotationEndVariance");
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        // Builds keys such as startColorRed and startColorVarianceRed, with index 0 to 3 standing
        // for red, green, blue and alpha.
        std::string ch = channels[i];
        c.startColor[i] = f(("startColor" + ch).c_str());
        c.startColorVar[i] = f(("startColorVariance" + ch).c_str());
        c.endColor[i] = f(("finishColor" + ch).c_str());
        c.endColorVar[i] = f(("finishColorVariance" + ch).c_str());
    }
    c.blendSrc = checkedInt(f("blendFuncSource", 770), 770);
    c.blendDst = checkedInt(f("blendFuncDestination", 771), 771);
    c.gravityX = f("gravityx");
    c.gravityY = f("gravityy");
    c.speed = f("speed");
    c.speedVar = f("speedVariance");
    c.radialAccel = f("radialAcceleration");
    c.radialAccelVar = f("radialAccelVariance");
    c.tangentialAccel = f("tangentialAcceleration");
    c.tangentialAccelVar = f("tangentialAccelVariance");
    c.rotationIsDir = f("rotationIsDir") != 0;
    // Only the sign of the value counts: -1 or -5 flips, while 0, a positive number or a missing
    // key leaves y as it is.
    c.yFlip = root.find("yCoordFlipped") ? (f("yCoordFlipped") < 0 ? -1.0f : 1.0f) : 1.0f;
    // The start radius comes from maxRadius and the end radius from minRadius, so particles spiral
    // inwards when the maximum is the larger one.
    c.startRadius = f("maxRadius");
    c.startRadiusVar = f("maxRadiusVariance");
    c.endRadius = f("minRadius");
    c.endRadiusVar = f("minRadiusVariance");
    c.rotatePerSecond = f("rotatePerSecond");
    c.rotatePerSecondVar = f("rotatePerSecondVariance");
    if (const PlistValue* v = root.find("textureFileName")) {
        c.textureFileName = v->asString();
    }
    if (const PlistValue* v = root.find("textureImageData")) {
        c.textureImageData = v->asString();
    }
    if (c.emitterType != 0 && c.emitterType != 1) {
        error = "emitterType must be 0 or 1";
        return false;
    }
    return true;
}

ParticleSystem::~ParticleSystem() {
    if (m_texture) {
        m_texture->release();
    }
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& directory,
                                    const std::string& cacheKey) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_config = config;
    // These sizes are the bounds that spawn and draw rely on: slot i owns vertices 4i to 4i+3 and
    // indices 6i to 6i+5.
    m_particles.assign(static_cast<size_t>(m_config.maxParticles), Particle{});
    m_vertices.assign(static_cast<size_t>(m_config.maxParticles) * 4, Vertex{});
    m_indices.resize(static_cast<size_t>(m_config.maxParticles) * 6);
    for (int i = 0; i < m_config.maxParticles; ++i) {
        // Two triangles per quad, in the corner order that draw writes. Particle 2, for example,
        // gets 8, 9, 10 and 10, 9, 11. The indices depend only on the slot, so they never need
        // rebuilding.
        const int q[6] = {0, 1, 2, 2, 1, 3};
        for (int k = 0; k < 6; ++k) {
            m_indices[i * 6 + k] = i * 4 + q[k];
        }
    }
    m_blend = blendFor(m_config.blendSrc, m_config.blendDst);
    setPosition(m_config.sourceX, m_config.sourceY);  // callers usually move it

    Texture2D* texture = nullptr;
    auto* cache = TextureCache::getInstance();
    // Pictures are tried in order: the embedded one, the named file beside the particle file, the
    // same name as given, and last the soft dot. A failure at one step only moves on to the next.
    if (!m_config.textureImageData.empty()) {
        // The suffix keeps the decoded picture's key apart from the plain path, and a later system
        // with the same cacheKey finds it without decoding again.
        std::string key = cacheKey + "#embedded";
        texture = cache->getTextureForKey(key);
        std::vector<unsigned char> bytes;
        if (!texture && decodeParticleTexture(m_config.textureImageData, bytes)) {
            Image image;
            if (image.initWithData(bytes.data(), bytes.size(), key)) {
                auto* made = new Texture2D();
                made->initWithImage(&image);
                cache->addTexture(made, key);
                made->release();
                texture = made;
            }
        }
        if (!texture) {
            ENGINE_LOG_WARN("particles", "%s: the embedded picture cannot be read",
                            cacheKey.c_str());
        }
    }
    if (!texture && !m_config.textureFileName.empty()) {
        texture = cache->addImage(directory + m_config.textureFileName);
        if (!texture) {
            texture = cache->addImage(m_config.textureFileName);
        }
    }
    if (!texture) {
        texture = softDot();
    }
    setTexture(texture);
    m_active = m_config.maxParticles > 0 && m_config.life > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_count = 0;
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    Texture2D::holdForUse(m_texture, texture);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// m_count is left alone, so update keeps ageing and moving the living particles until they run
// out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

// Dropping the count to 0 is enough to clear the particles, since spawn overwrites slots as it
// reuses them. The emission conditions are the same as in initWithConfig.
void ParticleSystem::resetSystem() {
    m_active = m_config.maxParticles > 0 && m_config.life > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_count = 0;
}

// The caller must make sure m_count is below maxParticles, as there is no check here. Slots are
// reused without clearing, so every field that step reads in the current mode has to be set;
// fields of the other mode keep stale values.
void ParticleSystem::spawn() {
    Particle& p = m_particles[m_count++];
    const ParticleConfig& c = m_config;
    // A large variance could make the life zero or negative. The small floor keeps the divisions
    // by timeToLive below finite.
    p.timeToLive = std::max(0.0001f, vary(c.life, c.lifeVar));
    // The file's source position places the node; particles start around it.
    p.x = vary(0, c.sourceVarX);
    p.y = vary(0, c.sourceVarY);
    float start[4], end[4];
    for (int i = 0; i < 4; ++i) {
        // Both ends are clamped before the rate is taken, so the fade runs between displayable
        // values: from 1 to 0 over 2 seconds gives -0.5 per second.
        start[i] = clampUnit(vary(c.startColor[i], c.startColorVar[i]));
        end[i] = clampUnit(vary(c.endColor[i], c.endColorVar[i]));
        p.color[i] = start[i];
        p.deltaColor[i] = (end[i] - start[i]) / p.timeToLive;
    }
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    // An end size of -1 reuses this particle's own randomised start size, which makes deltaSize 0.
    float endSize = c.endSize == -1 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) / p.timeToLive;
    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) / p.timeToLive;
    float a = vary(c.angle, c.angleVar) * kPi / 180;
    if (c.emitterType == 0) {
        float speed = vary(c.speed, c.speedVar);
        p.vx = std::cos(a) * speed;
        p.vy = std::sin(a) * speed * c.yFlip;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
        if (c.rotationIsDir) {
            // atan2 gives counter-clockwise degrees, while draw reads rotation as clockwise, hence
            // the minus: a velocity of (0, 1) gives -90.
            p.rotation = -std::atan2(p.vy, p.vx) * 180 / kPi;
        }
    } else {
        p.radius = vary(c.startRadius, c.startRadiusVar);
        float endRadius = c.endRadius == -1 ? p.radius : vary(c.endRadius, c.endRadiusVar);
        p.deltaRadius = (endRadius - p.radius) / p.timeToLive;
        p.angle = a;
        // Despite its name the field holds radians per second from here on, since step adds it
        // straight to angle, which is in radians.
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kPi / 180;
        // The minus signs put the particle opposite its angle: angle 0 with radius 50 starts at
        // (-50, 0). step uses the same formula, so there is no jump on the first frame.
        p.x = -std::cos(p.angle) * p.radius;
        p.y = -std::sin(p.angle) * p.radius;
    }
}

void ParticleSystem::step(Particle& p, float dt) {
    if (m_config.emitterType == 0) {
        float len = std::sqrt(p.x * p.x + p.y * p.y);
        float rx = 0, ry = 0;
        // A particle exactly on the emitter has no outward direction; leaving it at zero avoids
        // dividing by zero, and only gravity acts.
        if (len > 0) {
            rx = p.x / len;
            ry = p.y / len;
        }
        // The tangent is the outward direction turned a quarter. At (3, 4) the length is 5, the
        // outward direction (0.6, 0.8) and the tangent (-0.8, 0.6).
        float tx = -ry, ty = rx;
        float ax = rx * p.radialAccel + tx * p.tangentialAccel + m_config.gravityX;
        float ay = ry * p.radialAccel + ty * p.tangentialAccel + m_config.gravityY * m_config.yFlip;
        // Velocity is updated before position, so this frame's acceleration already affects this
        // frame's move.
        p.vx += ax * dt;
        p.vy += ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        if (m_config.rotationIsDir) {
            p.rotation = -std::atan2(p.vy, p.vx) * 180 / kPi;
        }
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.x = -std::cos(p.angle) * p.radius;
        p.y = -std::sin(p.angle) * p.radius;
    }
    for (int i = 0; i < 4; ++i) {
        p.color[i] = clampUnit(p.color[i] + p.deltaColor[i] * dt);
    }
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (!m_config.rotationIsDir) {
        p.rotation += p.deltaRotation * dt;
    }
}

// Emission runs first and ageing second, so a particle spawned in this call is also aged and moved
// by the full dt.
void ParticleSystem::update(float dt) {
    if (m_active && m_config.life > 0) {
        float rate = m_config.maxParticles / m_config.life;  // particles per second
        m_emitCounter += dt;
        float interval = 1.0f / rate;
        // Emits one particle per interval and carries the remainder over. With 100 particles and a
        // life of 2 the interval is 0.02; a dt of 0.05 emits two and leaves 0.01.
        while (m_count < m_config.maxParticles && m_emitCounter > interval) {
            spawn();
            m_emitCounter -= interval;
        }
        // While the pool is full, waiting time would pile up and be released as a burst once slots
        // free up; the carry is held to one interval.
        if (m_count >= m_config.maxParticles) {
            m_emitCounter = std::min(m_emitCounter, interval);
        }
        m_elapsed += dt;
        if (m_config.duration != -1 && m_elapsed > m_config.duration) {
            stopSystem();
        }
    }
    // i advances only when the particle survives. A dead one is replaced by the last living one,
    // which must then be processed at the same index.
    for (int i = 0; i < m_count;) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            step(p, dt);
            ++i;
        } else {
            m_particles[i] = m_particles[--m_count];  // order does not matter
        }
    }
    if (!m_active && m_count == 0 && m_autoRemove && getParent()) {
        unscheduleUpdate();
        retain();  // the parent may hold the last reference; live to the frame's end
        removeFromParentAndCleanup(true);
        autorelease();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (m_count == 0) {
        return;
    }
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[i];
        uint8_t rgba[4] = {
            static_cast<uint8_t>(p.color[0] * tint.r),
            static_cast<uint8_t>(p.color[1] * tint.g),
            static_cast<uint8_t>(p.color[2] * tint.b),
            static_cast<uint8_t>(p.color[3] * 255 * opacity),
        };
        float half = p.size / 2;
        float r = -p.rotation * kPi / 180;  // clockwise degrees
        float cr = std::cos(r), sr = std::sin(r);
        // The order is bottom left, bottom right, top left, top right, matching the index pattern.
        // v is 1 at the bottom because picture rows run downwards.
        const float corners[4][4] = {
            {-half, -half, 0, 1}, {half, -half, 1, 1}, {-half, half, 0, 0}, {half, half, 1, 0}};
        for (int k = 0; k < 4; ++k) {
            // Turns the corner about the particle's centre, then moves it into place. With size 8
            // and rotation 90, the corner (-4, -4) goes to (-4, 4), a clockwise quarter turn.
            float lx = p.x + corners[k][0] * cr - corners[k][1] * sr;
            float ly = p.y + corners[k][0] * sr + corners[k][1] * cr;
            setVertex(m_vertices[i * 4 + k], transform, lx, ly, corners[k][2], corners[k][3], rgba);
        }
    }
    // Only the living particles' share of the buffers is passed; what lies beyond it is left over
    // from earlier frames.
    renderer->drawTriangles(m_texture, m_vertices.data(), m_count * 4, m_indices.data(),
                            m_count * 6, m_blend);
}

// Returns a system even when the file fails: the default config has maxParticles 0, so
// initWithConfig leaves it inactive.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* system = new ParticleSystemQuad();
    ParticleConfig config;
    std::string xml = FileUtils::getInstance()->getStringFromFile(plist);
    std::string error;
    if (xml.empty()) {
        ENGINE_LOG_WARN("particles", "%s: missing or empty; nothing is emitted", plist.c_str());
        config = ParticleConfig();
    } else if (!parseParticleConfig(xml, config, error)) {
        ENGINE_LOG_WARN("particles", "%s: %s; nothing is emitted", plist.c_str(), error.c_str());
        // Parsing can fail after most fields are filled in, so the config is reset to make sure
        // nothing is emitted.
        config = ParticleConfig();
    }
    // Keeps the trailing slash so a picture name can be appended directly: "fx/fire.plist" gives
    // "fx/", and a path without a slash gives an empty directory.
    size_t slash = plist.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    system->initWithConfig(config, dir, plist);
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystemQuad();
    system->initWithConfig(config, "", "");
    system->autorelease();
    return system;
}

}  // namespace engine
