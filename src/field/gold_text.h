#pragma once
// A floating number: banked income, a damage number, a boss's heal. Made from a template right
// before Setup; it grows for 0.28 s, then shrinks, rises all the while, and after 0.7 s fades out
// and destroys its object. Everything runs on frame time, so it freezes at time scale 0.
//
// It writes to the interface text (engine::Text) on its object when there is one, else to the
// world text (engine::TextMesh); both are looked up in OnCreate.
#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Text;
class TextMesh;
}  // namespace engine

class GoldText : public engine::Component {
public:
    bool isCrit = false;                  // authored: this template is the critical-hit number
    engine::Text* textMesh = nullptr;     // the interface text, found on creation
    engine::TextMesh* textMesh2 = nullptr;  // the world text, used when there is no interface text
    static constexpr float DT = 0.7f;     // seconds shown before fading starts
    float scale = 2.0f;                   // growth of the scale per second (randomised on creation)
    float disappearingTimer = 0.7f;       // seconds left before fading
    float disappearingSpeed = 2.0f;       // alpha lost per second while fading
    float moveYSpeed = 1.0f;              // rise in world units per second
    engine::Color textColor;              // the text's colour captured by Setup; its alpha fades

    // Shows `income` in the short big-number form and captures the text's colour; call once,
    // right after instantiating the template.
    void Setup(const BigInteger& income);

    // Finds the texts and draws the growth rate (crit numbers grow and rise faster).
    void OnCreate() override;
    // Rises, grows or shrinks, and fades once the display time is over.
    void OnUpdate() override;

private:
    void ApplyColor();
};
