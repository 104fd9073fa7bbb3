/*
 * Builds the common skeleton of the menu's panels from the measures in the header. A sheet comes
 * first, with or without a header band, then a list area inside it, and rows are framed separately
 * on roots the caller supplies. Nothing is kept here between calls, so callers fill in texts and
 * icons through the references and pointers they get back.
 */
#include "scenes/panel_parts.h"

#include "engine/ui/rect_transform.h"

namespace scenes::panel {

GameObject& Box(GameObject& parent, const char* name, Vec2 topLeft, Vec2 size) {
    return CreateElement(parent, name, RectDef::Box(topLeft, size));
}

engine::Text& Line(GameObject& parent, const char* name, Vec2 topLeft, Vec2 size, float fontSize, Color color,
                   engine::TextAlignment alignment) {
    return AddText(Box(parent, name, topLeft, size), "", fontSize, color, alignment);
}

GameObject& Sheet(GameObject& parent, const char* name, float bottomSpace) {
    // Y grows downward, so the negative offset lifts the bottom edge: the menu passes 20 + 100 +
    // 18 = 138.
    GameObject& sheet = CreateElement(
        parent, name, RectDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, -bottomSpace}, {-2 * kListMargin, kSheetHeight}});
    AddImage(sheet, "rounded", kSheetRimBlue);
    AddImage(Inset(sheet, "Body", kSheetRim), "rounded", kSheetBody, false);
    return sheet;
}

GameObject& HeaderSheet(GameObject& parent, const char* name, float bottomSpace, const char* title, const char* sub,
                        const char* icon) {
    GameObject& sheet = Sheet(parent, name, bottomSpace);
    GameObject& header = CreateElement(
        sheet, "Header", RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, kBandTop}, {-2 * kListMargin, kBandHeight}});
    AddImage(header, "pill", kHeaderBlue, false);
    // The 240 taken off the width leaves 120 at each end, clear of the marks, which reach 56 + 32
    // = 88 inward.
    AddText(CreateElement(header, "Title", RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-240, 56}}), title, 46, kWhite);
    AddText(CreateElement(header, "Sub", RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-240, 32}}), sub, 26,
            Color{1, 1, 1, 0.82f});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side < 0 ? 56.0f : -56.0f;
        const float anchor = side < 0 ? 0.0f : 1.0f;
        GameObject& mark = CreateElement(header, side < 0 ? "IconLeft" : "IconRight",
                                         RectDef{{anchor, 0.5f}, {anchor, 0.5f}, {0.5f, 0.5f}, {x, 0}, {64, 64}});
        AddImage(mark, icon, kGold, false);
    }
    return sheet;
}

GameObject& List(GameObject& sheet, const char* name) {
    // The height is the sheet's 942 less 150 above and 24 below: 768, exactly four 180-tall rows
    // with three 16 gaps.
    return CreateElement(sheet, name,
                         RectDef{{0, 0}, {1, 1}, {0.5f, 0}, {0, kListTop}, {-2 * kListMargin, -(kListTop + kListMargin)}});
}

RowFrame BuildRowFrame(GameObject& root) {
    // Every row starts at the top of its parent, so the caller must set its vertical place.
    root.AddComponent<engine::RectTransform>(RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kRowHeight}});
    AddImage(root, "rounded", kPanelInner);
    GameObject& plate = CreateElement(root, "IconPlate", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {kIconPlate, kIconPlate}});
    AddImage(plate, "pill", kPanel, false);
    RowFrame frame;
    // The look stays empty until the caller sets it through the returned pointer.
    frame.icon = &AddImage(Inset(plate, "Icon", kIconInset), "", kWhite, false);
    frame.title = &Line(root, "Title", {kTextLeft, 16}, {420, 62}, 46, kWhite);
    return frame;
}

}  // namespace scenes::panel
