#pragma once
// What the game's look files share (looks_field.cpp, looks_interface.cpp, looks_miniboss.cpp,
// looks_boss.cpp): the ink of outlines, the icon painter, and each file's registration, which
// RegisterLooks (looks.h) calls in order.

#include <functional>

#include "engine/render/painter.h"

namespace engine {
class LookRegistry;
}

namespace scenes {

// The outlines of icons and heroes.
inline const engine::paint::Rgba kInk{0.06f, 0.07f, 0.15f, 1.0f};

// Paints an icon: white (the tint colours it) with a dark rim `rim` wide, so it reads on any ball.
void Icon(engine::paint::Painter& paint, const std::function<float(engine::paint::Point)>& shape, float rim = 0.07f);

// Each adds its group's looks to `looks` (looks.h lists the names).
void RegisterFieldLooks(engine::LookRegistry& looks);
void RegisterInterfaceLooks(engine::LookRegistry& looks);
void RegisterMiniBossLooks(engine::LookRegistry& looks);
void RegisterBossLooks(engine::LookRegistry& looks);

}  // namespace scenes
