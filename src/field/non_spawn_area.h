#pragma once
// The guard zone at the spawner's drop point: counts the colliders overlapping its trigger, so
// the spawner holds its wave while balls still crowd the spot.
#include "engine/core/component.h"

class NonSpawnArea : public engine::Component {
public:
    int blocks = 0;  // colliders overlapping the zone now

    // True while anything overlaps the zone.
    [[nodiscard]] bool HasBlocks() const { return blocks > 0; }

    // Contact step: one more collider overlaps the zone.
    void OnTriggerEnter(engine::Collider& other) override;
    // Contact step: one collider fewer overlaps the zone.
    void OnTriggerExit(engine::Collider& other) override;
};
