/*
 * Keeps a line's points in one vector that the resizing, moving and measuring methods share; the
 * count has to be set before points are moved, because moving a point never grows the vector.
 */
#include "engine/visual/line_renderer.h"

#include <cassert>

#include <glm/geometric.hpp>

namespace engine {

void LineRenderer::SetPositionCount(std::size_t count) {
    // Read before the resize: growing {A, B} to 4 gives {A, B, B, B}.
    const Vec3 fill = positions_.empty() ? Vec3{0, 0, 0} : positions_.back();
    positions_.resize(count, fill);
}

void LineRenderer::SetPosition(std::size_t index, Vec3 position) {
    assert(index < positions_.size() &&
           "LineRenderer::SetPosition: index past the last point; call SetPositionCount first");
    if (index < positions_.size()) positions_[index] = position;
}

Vec3 LineRenderer::GetPosition(std::size_t index) const {
    assert(index < positions_.size() && "LineRenderer::GetPosition: index past the last point");
    return index < positions_.size() ? positions_[index] : Vec3{0, 0, 0};
}

float LineRenderer::Length() const {
    float length = 0.0f;
    // Starts at 1, so an empty or one-point line measures 0.
    for (std::size_t i = 1; i < positions_.size(); ++i) length += glm::distance(positions_[i - 1], positions_[i]);
    return length;
}

}  // namespace engine
