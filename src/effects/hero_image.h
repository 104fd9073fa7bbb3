#pragma once
// The spinning hero picture (menus and cards): turns in the picture plane about the object's
// forward (local z) axis. The camera looks along +z, so a negative speed turns it clockwise on
// screen; the default -200 is a brisk clockwise spin.
#include "engine/core/component.h"

class HeroImage : public engine::Component {
public:
    bool canRotate = true;   // authored: false holds the picture still
    float speed = -200.0f;   // authored: degrees per second about local z (negative: clockwise on screen)

    // While canRotate, turns the object by speed x frame time about its local z axis.
    void OnUpdate() override;
};
