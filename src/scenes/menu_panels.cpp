// The idle screen's menu: a row of buttons along the bottom of the screen, under the field's
// funnel, each showing one panel over the lower field (MenuPanelManager keeps at most one
// shown). A panel joins the menu with one entry in kPanels: its name, its button and its builder.

#include <array>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "scenes/interface_parts.h"
#include "ui/menu_panel_manager.h"
#include "ui/panel_box.h"

namespace scenes {

namespace {

// ---- measures (canvas units) ----
constexpr float kMargin = 24.0f;
constexpr float kButtonWidth = 250.0f;
constexpr float kButtonHeight = 108.0f;
constexpr float kButtonGap = 20.0f;
constexpr float kRim = 7.0f;
constexpr float kPanelGap = 18.0f;  // between the menu row and a shown panel

const Color kRimBlue{0.36f, 0.47f, 0.98f, 1.0f};

struct PanelEntry {
    const char* name;     // the panel's name, which its button toggles
    const char* caption;  // the button's
    const char* icon;     // a look, beside the caption
    GameObject& (*build)(GameObject& parent, float bottomSpace);
};

// The panels in button order. The boss roster and the laser chooser join here.
constexpr std::array kPanels{
    PanelEntry{"upgrades", "UPGRADES", "chart", BuildUpgradePanel},
};

GameObject& MenuButton(GameObject& row, const PanelEntry& entry, int index, MenuPanelManager& menu) {
    GameObject& button = CreateElement(
        row, entry.name,
        RectDef::Box({static_cast<float>(index) * (kButtonWidth + kButtonGap), 0}, {kButtonWidth, kButtonHeight}));
    AddImage(button, "pill", kRimBlue);
    engine::Button& press = button.AddComponent<engine::Button>();
    press.AddListener([menu = engine::RefTo(menu), name = std::string(entry.name)] {
        if (MenuPanelManager* shown = menu.Get()) shown->Toggle(name);
    });
    GameObject& face = CreateElement(button, "Face", RectDef::Fill());
    face.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * kRim, -2 * kRim};
    AddImage(face, "pill", kPanel, false);
    GameObject& icon = CreateElement(button, "Icon", RectDef{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {26, 0}, {56, 56}});
    AddImage(icon, entry.icon, kGold, false);
    GameObject& caption = CreateElement(button, "Label", RectDef{{0, 0}, {1, 1}, {0, 0.5f}, {90, 0}, {-104, 0}});
    AddText(caption, entry.caption, 36, kWhite, engine::TextAlignment::Left);
    return button;
}

}  // namespace

void BuildMenuPanels(GameObject& safeArea) {
    GameObject& row = CreateElement(
        safeArea, "Menu", RectDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kMargin}, {-2 * kMargin, kButtonHeight}});
    MenuPanelManager& menu = row.AddComponent<MenuPanelManager>();
    const float bottomSpace = kMargin + kButtonHeight + kPanelGap;
    int index = 0;
    for (const PanelEntry& entry : kPanels) {
        GameObject& panel = entry.build(safeArea, bottomSpace);
        // Last on the panel, so the panel's own parts start before it hides the panel.
        PanelBox& box = panel.AddComponent<PanelBox>();
        box.name = entry.name;
        menu.panels.push_back(engine::RefTo(box));
        MenuButton(row, entry, index++, menu);
    }
}

}  // namespace scenes
