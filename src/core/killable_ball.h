#pragma once
// What the game state asks of every ball in the scene when a stage changes.

class KillableBall {
public:
    virtual ~KillableBall() = default;
    // The ball dies at its next frame and pays out as if killed (it does not split).
    virtual void InstantDeath() = 0;
    // The ball is removed at the end of the frame: no effect, no coin, no split.
    virtual void InstantDeathWithoutReward() = 0;
};
