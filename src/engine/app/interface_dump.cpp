#include "engine/app/interface_dump.h"

#include <charconv>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/app/options.h"
#include "engine/app/program_name.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/files/output_file.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// A float widened to double as its shortest decimal: 0.1f reads 0.1 in the file, not
// 0.10000000149011612, and still reads back as the very float the routing compares with.
double Shortest(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    if (written.ec == std::errc()) std::from_chars(text, written.ptr, widened);
    return widened;
}

}  // namespace

std::vector<InterfaceElement> ListInterface(const Engine& engine) {
    std::vector<InterfaceElement> elements;
    for (const GameObject* object : engine.AllObjects()) {
        if (object->IsDestroying()) continue;
        const RectTransform* rectTransform = object->GetComponent<RectTransform>();
        if (rectTransform == nullptr) continue;
        // The routing's own placement (ui_detail::Place, also behind Canvas::ForEachShown).
        const std::optional<Rect> rect = rectTransform->ScreenRect();
        if (!rect) continue;  // not on a canvas
        InterfaceElement element{object->Path(), *rect, object->ActiveInHierarchy(), std::nullopt};
        if (const Button* button = object->GetComponent<Button>()) element.interactable = button->IsInteractable();
        elements.push_back(std::move(element));
    }
    return elements;
}

std::string InterfaceElementJson(const InterfaceElement& element) {
    nlohmann::ordered_json rect = nlohmann::ordered_json::object();
    rect["x"] = Shortest(element.rect.x);
    rect["y"] = Shortest(element.rect.y);
    rect["width"] = Shortest(element.rect.width);
    rect["height"] = Shortest(element.rect.height);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["path"] = element.path;
    line["rect"] = std::move(rect);
    line["shown"] = element.shown;
    if (element.interactable) line["interactable"] = *element.interactable;
    // Names are the game's own, but a stray byte must not stop the dump.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::size_t> WriteInterfaceDump(const Engine& engine, const std::filesystem::path& file, std::string& error) {
    const std::vector<InterfaceElement> elements = ListInterface(engine);
    // Written whole beside the file and put in its place, only over a regular file or nothing.
    std::string text;
    for (const InterfaceElement& element : elements) text += InterfaceElementJson(element) + "\n";
    if (!WriteFileWhole(file, text, error)) return std::nullopt;
    return elements.size();
}

std::string InterfaceDump::SummaryWords() const {
    if (!file) return {};
    if (failed) return "interface NOT written";
    return fmt::format("interface ({} element{}) written to {}", elements, elements == 1 ? "" : "s", file->string());
}

InterfaceDump DumpInterface(const Engine& engine, const AppOptions& options) {
    InterfaceDump dump;
    if (!options.interfaceDumpPath) return dump;
    dump.file = *options.interfaceDumpPath;
    std::string error;
    const std::optional<std::size_t> written = WriteInterfaceDump(engine, *dump.file, error);
    if (!written) {
        dump.failed = true;
        TellProblem("cannot write the interface dump " + dump.file->string() + " (--dump-interface): " + error);
        return dump;
    }
    dump.elements = *written;
    spdlog::info("[app] interface written to {} ({} elements)", dump.file->string(), dump.elements);
    return dump;
}

}  // namespace engine
