/*
 * Takes one run from command line to exit code, where planning, a save command, the event trace or
 * the services can each end it early. The plan, services, session and mode are locals of RunApp
 * created in that order, so they are destroyed in reverse and the session goes while the plan and
 * services handed to it still exist.
 */
#include "engine/app/app.h"

#include <memory>
#include <variant>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/app/exit_codes.h"
#include "engine/app/program_name.h"
#include "engine/app/quit_request.h"
#include "engine/app/run_mode.h"
#include "engine/app/run_plan.h"
#include "engine/app/run_services.h"
#include "engine/app/run_session.h"
#include "engine/app/save_commands.h"

namespace engine {

namespace {

// Diagnostics go to stderr; stdout carries only what the program is asked for (help, summary).
// A logger someone already installed (a test capturing warnings) is kept.
void LogToStderr(const std::string& program) {
    // An empty name marks spdlog's built-in default logger; a named one was installed by someone.
    if (spdlog::default_logger()->name().empty())
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>(program, std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
}

}  // namespace

int RunApp(const std::vector<std::string>& args, const GameHooks& game) {
    StartTimes start;
    start.began = SteadyClock::now();
    WatchForQuit();
    const GameNames names = ResolvedNames(game, args);
    NameProgram(names.program);
    LogToStderr(names.program);

    std::variant<RunPlan, int> planned = PlanRun(args, game);
    // An int here is the exit code; past this line the variant holds a plan, so std::get cannot
    // throw.
    if (const int* exit = std::get_if<int>(&planned)) return *exit;
    RunPlan& plan = std::get<RunPlan>(planned);
    if (plan.MovesSave()) return RunSaveCommand(plan, game);

    RunServices run;
    if (!OpenEventTrace(run, plan)) return kExitUsage;
    if (!OpenServices(run, plan)) return kExitSaveInUse;

    RunSession session(plan, run, game, names, start);
    const std::unique_ptr<RunMode> mode = MakeRunMode(plan.options);
    return session.Play(*mode);
}

}  // namespace engine
