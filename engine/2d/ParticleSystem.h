// Particle systems read from the particle property-list format: gravity
// mode (speed, gravity, radial and tangential acceleration) and radius mode
// (particles circling the emitter while their radius moves from start to
// end), colours, sizes and spins interpolated over each particle's life.
// Particles live relative to the emitter. The simulation is allocation-free
// per frame: particles and vertices sit in buffers sized once to the
// maximum count. A file that cannot be read gives an inert system that
// emits nothing (and one log line).
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/Renderer.h"

namespace engine {

class Texture2D;
struct PlistValue;

// Everything a particle file says, in its own units (points, seconds,
// degrees, colours 0-1). Missing keys are 0, as the format wants.
struct ParticleConfig {
    int maxParticles = 0;
    float duration = -1;  // seconds of emission; -1 = forever
    int emitterType = 0;  // 0 gravity, 1 radius
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float sourceX = 0, sourceY = 0, sourceVarX = 0, sourceVarY = 0;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;  // -1 = same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {0, 0, 0, 0}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {0, 0, 0, 0}, endColorVar[4] = {0, 0, 0, 0};
    int blendSrc = 770, blendDst = 771;
    // gravity mode
    float gravityX = 0, gravityY = 0;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    float yFlip = 1;  // y sign for gravity-mode motion
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;  // -1 = same
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    std::string textureFileName;   // relative to the particle file
    std::string textureImageData;  // base64 of a gzip/zlib-compressed picture
};

// Reads a particle document; false with `error` set when it is malformed.
bool parseParticleConfig(const std::string& xml, ParticleConfig& out, std::string& error);
// Base64 -> inflate (gzip or zlib) -> bytes; false when either step fails.
bool decodeParticleTexture(const std::string& base64, std::vector<unsigned char>& out);

class ParticleSystem : public Node {
public:
    ~ParticleSystem() override;

    // Starts from a config (the texture is loaded or decoded here).
    bool initWithConfig(const ParticleConfig& config, const std::string& directory,
                        const std::string& cacheKey);
    // Emission stops; living particles finish their lives.
    void stopSystem();
    // Emission restarts from scratch (particles cleared).
    void resetSystem();
    bool isActive() const { return m_active; }
    int getParticleCount() const { return m_count; }
    int getTotalParticles() const { return m_config.maxParticles; }
    float getDuration() const { return m_config.duration; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    // Removed from the parent once emission stopped and no particle is alive.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    const ParticleConfig& getConfig() const { return m_config; }
    BlendMode getBlendMode() const { return m_blend; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        float x, y;    // relative to the emitter, points
        float vx, vy;  // gravity mode, points/s
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;  // radius mode
        float size, deltaSize;
        float rotation, deltaRotation;
        float color[4], deltaColor[4];
        float timeToLive;
    };
    void spawn();
    void step(Particle& p, float dt);

    ParticleConfig m_config;
    std::vector<Particle> m_particles;  // sized to maxParticles once
    std::vector<Vertex> m_vertices;     // 4 per particle
    std::vector<int> m_indices;         // 6 per particle, fixed
    int m_count = 0;
    bool m_active = false;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    bool m_autoRemove = false;
    Texture2D* m_texture = nullptr;  // retained; may be null (then a soft dot)
    BlendMode m_blend = BlendMode::Normal;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    // From a particle file; an inert system (and one log line) when the file
    // is missing or malformed.
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
};

}  // namespace engine
