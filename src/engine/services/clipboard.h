#pragma once
// The system clipboard: one text the player can paste elsewhere, or paste from elsewhere into the
// game (the save's export and import).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The clipboard's text now; std::nullopt when it holds none or cannot be read.
    [[nodiscard]] virtual std::optional<std::string> Text() = 0;
    // Puts `text` on the clipboard in place of what it held. True when it is there.
    virtual bool SetText(std::string_view text) = 0;
};

// SDL's clipboard, the system's while a window is open (it needs SDL's video subsystem, which the
// window's run has started); without one, reads give std::nullopt and writes fail.
class SdlClipboard final : public Clipboard {
public:
    std::optional<std::string> Text() override;
    bool SetText(std::string_view text) override;
};

// A clipboard of the run's own, for headless runs and tests: holds the last text set (or put).
class MemoryClipboard final : public Clipboard {
public:
    std::optional<std::string> Text() override { return text_; }
    bool SetText(std::string_view text) override {
        if (!writable_) return false;
        text_ = std::string(text);
        return true;
    }
    // Makes writes fail (false) or work (true, the default), as a system clipboard may.
    void SetWritable(bool writable) { writable_ = writable; }
    // Empties the clipboard: Text() gives std::nullopt.
    void Clear() { text_.reset(); }

private:
    std::optional<std::string> text_;
    bool writable_ = true;
};

}  // namespace engine
