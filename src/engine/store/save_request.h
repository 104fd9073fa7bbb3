#pragma once
// How the game asks for a save between the pause and quit steps, at a moment worth keeping at
// once (a new highest stage), without knowing the app: it asks the engine's extension,
//
//     GetEngine().Extension<engine::SaveRequest>().Ask("a new highest stage");
//
// and the app, once the frame has run, takes the request and saves the way its autosave does:
// every component's pause-step writes, one flush, and the game goes on without pausing
// (docs/saving.md). An engine without an app (a test) just keeps the request.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class SaveRequest {
public:
    // Asks for a save after the current frame, for `why` (told in the log); several asks before
    // the save make one save, told by the first reason.
    void Ask(std::string_view why) {
        if (!why_) why_ = std::string(why);
    }
    // The reason of the waiting request, which is cleared; nothing when none waits.
    std::optional<std::string> Take() { return std::exchange(why_, std::nullopt); }
    // True while a request waits.
    [[nodiscard]] bool Waiting() const { return why_.has_value(); }

private:
    std::optional<std::string> why_;
};

}  // namespace engine
