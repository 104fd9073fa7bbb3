/*
 * Defines the shared bus pointer, null until OnCreate claims it.
 */
#include "core/game_event.h"

GameEvent* GameEvent::current = nullptr;
