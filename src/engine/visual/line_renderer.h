#pragma once
// A line through two or more points in world space, drawn as a strip of `widthMultiplier` world
// units, coloured along its length by a gradient (t = 0 at the first point, 1 at the last) and
// drawn with its first material's look.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/visual/gradient.h"
#include "engine/visual/material.h"
#include "engine/visual/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float widthMultiplier = 1.0f;  // world width of the strip (0: nothing to see)
    Gradient colorGradient;        // colour along the line
    std::vector<Material> materials;  // the looks; the drawing layer uses the first

    // A line of two points at the world origin.
    LineRenderer() : positions_(2, Vec3{0, 0, 0}) {}

    // Number of points.
    [[nodiscard]] std::size_t PositionCount() const { return positions_.size(); }
    // Sets the number of points; new points start at the last existing one (or the origin).
    void SetPositionCount(std::size_t count);
    // Moves point `index` (< PositionCount(); asserts otherwise, a release build ignores it).
    void SetPosition(std::size_t index, Vec3 position);
    // Point `index` (< PositionCount(); asserts otherwise, and a release build returns the origin).
    [[nodiscard]] Vec3 GetPosition(std::size_t index) const;
    // Every point, first to last.
    [[nodiscard]] const std::vector<Vec3>& Positions() const { return positions_; }
    // Replaces every point at once.
    void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
    // Sum of the segments' lengths in world units.
    [[nodiscard]] float Length() const;

    // The first material, or nullptr when the list is empty (it then draws in a default look).
    [[nodiscard]] Material* FirstMaterial() { return materials.empty() ? nullptr : &materials.front(); }
    // The same, read-only.
    [[nodiscard]] const Material* FirstMaterial() const { return materials.empty() ? nullptr : &materials.front(); }

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
