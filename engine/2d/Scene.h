// Scene: the root of a screen's node tree, run by the director. Its content
// size is the window size (the design resolution) and it ignores its anchor
// for positioning.
#pragma once

#include "engine/2d/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene();
};

}  // namespace engine
