/*
 * Flushes the event trace on pause and quit; without a trace both steps do nothing.
 */
#include "core/game_event.h"

#include "engine/core/services.h"

GameEvent* GameEvent::current = nullptr;

engine::EventTrace* GameEvent::Trace() const { return GetServices().eventTrace; }

void GameEvent::OnAppPause(bool paused) {
    // Resuming flushes nothing.
    if (engine::EventTrace* trace = Trace(); paused && trace != nullptr) trace->Flush();
}

void GameEvent::OnAppQuit() {
    if (engine::EventTrace* trace = Trace()) trace->Flush();
}
