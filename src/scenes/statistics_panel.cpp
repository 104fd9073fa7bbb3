// The statistics panel of the idle screen's menu: the shared sheet with a header band, and one
// line per statistic under it, its label at the left and its value at the right
// (StatisticsView writes the values while the panel shows).

#include <cstddef>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "panels/statistics_view.h"
#include "scenes/interface_parts.h"
#include "scenes/panel_parts.h"

namespace scenes {

namespace {

using engine::TextAlignment;

using namespace panel;

// ---- measures (canvas units): the lines fill the list's height exactly ----
constexpr float kLineHeight = 54.0f;
constexpr float kLineGap =
    (kListHeight - static_cast<float>(StatisticsView::kLines.size()) * kLineHeight) / (StatisticsView::kLines.size() - 1);
constexpr float kLinePad = 28.0f;
constexpr float kValueWidth = 420.0f;

}  // namespace

GameObject& BuildStatisticsPanel(GameObject& parent, float bottomSpace) {
    GameObject& sheet = HeaderSheet(parent, "StatsPanel", bottomSpace, "STATISTICS", "Everything this game has seen", "graph");
    GameObject& list = List(sheet, "List");
    // On the sheet, so it runs only while the panel shows.
    StatisticsView& view = sheet.AddComponent<StatisticsView>();
    for (std::size_t i = 0; i < StatisticsView::kLines.size(); ++i) {
        const StatisticsView::Line& line = StatisticsView::kLines[i];
        const float top = static_cast<float>(i) * (kLineHeight + kLineGap);
        GameObject& row = CreateElement(list, line.key, RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, top}, {0, kLineHeight}});
        AddImage(row, "rounded", kPanelInner, false);
        Line(row, "Label", {kLinePad, 0}, {560, kLineHeight}, 32, kFigures).text = line.label;
        GameObject& value = CreateElement(
            row, "Value", RectDef{{1, 0}, {1, 0}, {1, 0}, {-kLinePad, 0}, {kValueWidth, kLineHeight}});
        view.values[i] = engine::RefTo(AddText(value, "", 34, kWhite, TextAlignment::Right));
    }
    return sheet;
}

}  // namespace scenes
