/*
 * Passes the press on to Global; without an instance nothing happens.
 */
#include "settings/debug_button.h"

#include "core/global.h"

void DebugButton::onClick() {
    if (Global* global = Global::instance) global->AddDebugMoney();
}
