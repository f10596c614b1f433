// Pieces shared by the desktop tests that run the whole game in one process:
// the song list's row for a song; the host and the returning player's start
// are tests-wide (tests/PlayerTestSupport.h).
#pragma once

#include <functional>
#include <vector>

#include "../PlayerTestSupport.h"
#include "engine/2d/Node.h"
#include "screens/SongSelectItem.h"

namespace desktop_test {

// The first song row below `root` for which `matches` holds, or null.
inline SongSelectItem* findSongRow(engine::Node* root,
                                   const std::function<bool(const SongSelectItem&)>& matches) {
    std::vector<engine::Node*> stack{root};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (auto* row = dynamic_cast<SongSelectItem*>(node); row != nullptr && matches(*row)) {
            return row;
        }
        for (engine::Node* child : node->getChildren()) {
            stack.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace desktop_test
