#pragma once
// One entry of the laser chooser, for one laser kind (Setup). While the kind is owned (level > 0)
// its `container` shows the damage of one hit ("Damage: D") and a press makes the kind the one
// the hero takes into boss fights (Global::activeLaser, announced by the bus's SetActiveLaser);
// while it is not, `locked` shows in its place and a press does nothing. `isActive` marks the
// entry of Global::activeLaser.
//
// From Setup to its destruction step the entry follows the bus's onLevelUpLaser (a kind bought,
// levelled or reset) and onSetActiveLaser (another entry chosen), and reads the kind again each
// time it is shown (a boost may have changed the damage meanwhile).

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
class SpriteRenderer;
}  // namespace engine

class ChooseLaserBox : public engine::Component {
public:
    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> laserName;  // the kind's name
    engine::Ref<engine::Text> dps;        // "Damage: " + the damage of one hit
    engine::Ref<engine::Image> image;     // the kind's icon
    engine::ObjectHandle isActive;        // shown on the entry of the active laser
    engine::ObjectHandle container;       // shown only while the kind is owned
    engine::ObjectHandle locked;          // shown only while it is not

    // Makes the entry for `name` with the sprite and colour of `icon` (the kind's hero; may be
    // null): shows the name and damage, the kind's state, and follows the bus.
    void Setup(const std::string& name, const engine::SpriteRenderer* icon);
    // Reads the kind again (after Setup) each time the entry is shown.
    void OnEnabled() override;

    // Bus handler of onLevelUpLaser and onSetActiveLaser (the argument is not used): reads the
    // kind's level, marks the entry when its kind is the active laser, and shows the damage or
    // the locked block.
    void UpdateData(const std::string& laserName);
    // Bus handler of onNotationChanged: UpdateData, so the damage shows in the new notation.
    void onNotationChanged();
    // The entry's press: makes the kind the active laser when it is owned; otherwise nothing.
    void OnClick();

    // ---- what the entry holds ----
    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] int Level() const { return level; }

private:
    std::string name;
    int level = 0;
    bool subscribed_ = false;
};
