// Steady: a screen point followed over the player's looks, true once it has stayed within a
// few pixels for a while, as a person waits for a view or a sliding panel to settle before
// touching it.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace autoplay {

struct Steady {
    static constexpr float kPixels = 3;  // a point that moves less stands still

    glm::vec2 at{-1e9f};
    float since = 0;

    // True once POINT has stood still for SECONDS up to TIME.
    bool Update(glm::vec2 point, float time, float seconds) {
        if (glm::distance(point, at) > kPixels) {
            at = point;
            since = time;
            return false;
        }
        return time - since >= seconds;
    }
    void Reset() { at = glm::vec2(-1e9f); }
};

}  // namespace autoplay
