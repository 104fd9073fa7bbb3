#pragma once
// One end of the hero line. A patrolling hero that enters it reads which end it is and turns.
#include "engine/core/component.h"

class Border : public engine::Component {
public:
    bool isLeftBorder = true;  // authored: true on the left end, false on the right one
};
