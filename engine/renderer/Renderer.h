// The renderer the director draws the running scene with. Nodes emit
// textured, coloured triangles into it from their draw(); the backends (a
// window and an offscreen surface) turn them into pixels with SDL2.
#pragma once

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame: clears the target (letterbox bars included).
    virtual void beginFrame() = 0;
    // Ends a frame: flushes what was emitted and presents it.
    virtual void endFrame() = 0;
};

}  // namespace engine
