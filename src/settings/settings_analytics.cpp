/*
 * Flips collecting in the analytics service, stores the choice and redraws the switch from the
 * service's own answer, since no copy of the state is kept here.
 */
#include "settings/settings_analytics.h"

#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "engine/store/analytics_choice.h"
#include "settings/settings_switch.h"

void SettingsAnalytics::ToggleAnalytics() {
    const engine::Services& services = GetServices();
    if (services.analytics == nullptr) return;
    const bool collecting = !services.analytics->IsCollecting();
    services.analytics->SetCollecting(collecting);
    // Without a store the switch still works, but the choice is not written.
    if (services.store != nullptr) engine::SaveAnalyticsChoice(*services.store, collecting);
    Refresh();
}

void SettingsAnalytics::Refresh() {
    const engine::Analytics* analytics = GetServices().analytics;
    settings_switch::Show(text, background, kLabel, analytics == nullptr || analytics->IsCollecting());
}

void SettingsAnalytics::OnEnabled() { Refresh(); }
