#pragma once
// Reads the authored fields of templates without running any of their behaviour: each template is
// built under a hidden holder (objects under an inactive parent are never created, so no
// component steps run) and the copies go with the probe. The boss arena picks its boss template
// by its BossPrefab's name and the hero's laser by its Player's LaserName this way.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

class TemplateProbe {
public:
    // Makes the hidden holder under `parent` (nullptr: a root of the scene).
    TemplateProbe(engine::Engine& engine, engine::GameObject* parent);
    // Destroys the holder and every copy in it (at the end of the frame).
    ~TemplateProbe();
    TemplateProbe(const TemplateProbe&) = delete;
    TemplateProbe& operator=(const TemplateProbe&) = delete;

    // The first T in a never-created copy of `tmpl` (its root first, then depth first), or
    // nullptr. Valid until the probe is destroyed; read its authored fields only.
    template <class T>
    [[nodiscard]] const T* Find(const engine::Template& tmpl) {
        engine::GameObject& copy = engine_.Instantiate(tmpl, &Holder(), engine::Vec3{0.0f, 0.0f, 0.0f});
        return copy.GetComponentInChildren<T>();
    }

private:
    engine::GameObject& Holder() const;

    engine::Engine& engine_;
    engine::ObjectHandle holder_;
};
