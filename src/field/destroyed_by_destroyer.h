#pragma once
// What a Destroyer tells an object tagged "Rock" before it removes it: the boss fight's thrown
// ball reports its escape this way. The ball implements this on its own component, so the field's
// zones never depend on the boss fight (the way laser_target.h lets beams hit the boss).

class DestroyedByDestroyer {
public:
    virtual ~DestroyedByDestroyer() = default;
    // Called once, right before the destroyer removes this component's object.
    virtual void DestroyByDestroyer() = 0;
};
