#pragma once
// A dropped coin (tagged "Gold" or "Diamond" on its template). It falls as a trigger, passing
// through everything, until it touches a surface tagged "Golder"; from then on its collider is
// solid, so it lands and rolls on the surfaces below into the collector.
#include "engine/core/component.h"

class Gold : public engine::Component {
public:
    // Contact step: a "Golder" surface makes this coin's own collider solid (once).
    void OnTriggerEnter(engine::Collider& other) override;
};
