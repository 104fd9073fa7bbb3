#include "engine/app/run_mode.h"

#include "engine/app/headless_run.h"
#include "engine/app/options.h"
#include "engine/app/windowed_run.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/browser_run.h"
#endif

namespace engine {

// A port adds its way here, chosen by its platform (a browser build always runs in its page).
std::unique_ptr<RunMode> MakeRunMode(const AppOptions& options) {
    if (options.headless) return std::make_unique<HeadlessRun>();
#ifdef __EMSCRIPTEN__
    return std::make_unique<BrowserRun>();
#else
    return std::make_unique<WindowedRun>();
#endif
}

}  // namespace engine
