/*
 * Keeps one entry of the laser chooser in step with Global. UpdateData is the single place that
 * reads the kind's level, mark and damage; Setup, the bus handlers and showing the entry all lead
 * to it. A press writes Global::activeLaser and announces it, and the marks move because the
 * subscribed entries redraw on that announcement.
 */
#include "boss/choose_laser_box.h"

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/visual/sprite_renderer.h"

namespace {

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& element, const std::string& text) {
    if (engine::Text* shown = element.Get(); shown != nullptr && shown->text != text) shown->text = text;
}

}  // namespace

void ChooseLaserBox::Setup(const std::string& kind, const engine::SpriteRenderer* icon) {
    name = kind;
    if (engine::Image* picture = image.Get(); picture != nullptr && icon != nullptr) {
        picture->sprite = icon->sprite;
        picture->color = icon->color;
    }
    SetText(laserName, name);
    // A second Setup may change the kind but must not subscribe the handlers twice. Without a bus
    // the flag stays false, so a later Setup can still subscribe.
    if (GameEvent* bus = GameEvent::current; bus != nullptr && !subscribed_) {
        bus->onLevelUpLaser.Subscribe(this, &ChooseLaserBox::UpdateData);
        bus->onSetActiveLaser.Subscribe(this, &ChooseLaserBox::UpdateData);
        bus->onNotationChanged.Subscribe(this, &ChooseLaserBox::onNotationChanged);
        subscribed_ = true;
    }
    UpdateData(name);
}

// An entry can be enabled before Setup has named it; then there is no kind to read.
void ChooseLaserBox::OnEnabled() {
    if (!name.empty()) UpdateData(name);
}

// The entry rereads its own kind whichever kind the event names, since it must drop its mark when
// another becomes active.
void ChooseLaserBox::UpdateData(const std::string&) {
    const Global* global = Global::instance;
    if (global == nullptr) return;
    level = global->GetLaserLevel(name);
    SetShown(isActive, global->activeLaser == name);
    SetShown(container, level > 0);
    SetShown(locked, level <= 0);
    if (level > 0) SetText(dps, "Damage: " + BigIntegerFormatter::FormatWithSuffix(global->GetLaserDamage(name), false));
}

void ChooseLaserBox::onNotationChanged() { UpdateData(name); }

void ChooseLaserBox::OnClick() {
    Global* global = Global::instance;
    if (global == nullptr || name.empty()) return;
    level = global->GetLaserLevel(name);
    if (level <= 0) return;
    // Written before the announcement, because the handlers compare their kind with this value.
    global->activeLaser = name;
    if (GameEvent* bus = GameEvent::current) bus->SetActiveLaser(name);
}
