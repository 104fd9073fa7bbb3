/*
 * Runs a number's whole life off one countdown, which picks growing, then shrinking, then fading.
 * Creation has to come before Setup, because Setup writes to the text found there and captures the
 * colour whose alpha the fade later lowers.
 */
#include "field/gold_text.h"

#include "base/big_integer_formatter.h"
#include "engine/core/engine.h"
#include "engine/services/random.h"
#include "engine/ui/text.h"
#include "engine/visual/text_mesh.h"

void GoldText::OnCreate() {
    textMesh = Object().GetComponentInChildren<engine::Text>();
    textMesh2 = Object().GetComponentInChildren<engine::TextMesh>();
    if (isCrit) scale = 5.0f;
    // With the default scale of 2 a plain number draws between 1 and 5; a crit starts from 5 and
    // draws between 4 and 8.
    scale = GetServices().random->Range(scale - 1.0f, scale + 3.0f);
    if (isCrit) moveYSpeed = 2.0f;
}

void GoldText::Setup(const BigInteger& income) {
    std::string shown = BigIntegerFormatter::FormatWithSuffix(income, false);
    if (textMesh != nullptr) {
        textMesh->text = std::move(shown);
        textColor = textMesh->color;
    } else if (textMesh2 != nullptr) {
        textMesh2->text = std::move(shown);
        textColor = textMesh2->color;
    }
}

void GoldText::OnUpdate() {
    const float dt = GetTime().DeltaTime();
    Object().Translate(engine::Vec3{0.0f, moveYSpeed * dt, 0.0f});

    const float step = dt * scale;
    const engine::Vec3 current = Object().LocalScale();
    if (disappearingTimer > 0.6f * DT) {
        Object().SetLocalScale(current + engine::Vec3{step, step, step});
    } else if (current.x > 0.0f) {
        Object().SetLocalScale(current - engine::Vec3{step, step, step});
    }

    disappearingTimer -= dt;
    if (disappearingTimer < 0.0f) {
        // From alpha 1 at 2 per second the fade takes about half a second, and any shrinking left
        // over goes on during it.
        textColor.a -= disappearingSpeed * dt;
        ApplyColor();
        if (textColor.a < 0.0f) Destroy(Object());
    }
}

void GoldText::ApplyColor() {
    if (textMesh != nullptr) {
        textMesh->color = textColor;
    } else if (textMesh2 != nullptr) {
        textMesh2->color = textColor;
    }
}
