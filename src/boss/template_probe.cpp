/*
 * Keeps one inactive holder from constructor to destructor, and Find parents its copies to it.
 */
#include "boss/template_probe.h"

TemplateProbe::TemplateProbe(engine::Engine& engine, engine::GameObject* parent) : engine_(engine) {
    engine::GameObject& holder = engine.CreateObject("TemplateProbe", parent);
    holder.SetActive(false);
    holder_ = holder.Handle();
}

TemplateProbe::~TemplateProbe() {
    // The holder may already be gone, so the handle is checked first.
    if (engine::GameObject* holder = holder_.Get()) engine_.Destroy(*holder);
}

engine::GameObject& TemplateProbe::Holder() const { return *holder_.Get(); }
