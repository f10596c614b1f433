// Base action behaviour.
#include "engine/2d/Action.h"

namespace engine {

// Keeps the target while an action runs; stepping and updating do nothing by default.
void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
