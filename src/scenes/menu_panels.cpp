// The idle screen's menu: a row of buttons along the bottom of the screen, two in each corner
// under the field's funnel (the middle is the collector's, where the coins roll in), each showing
// one panel over the lower field (MenuPanelManager keeps at most one shown). A panel joins the
// menu with one entry in kPanels: its name, its button's corner slot, its look and its builder.

#include <array>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "panels/menu_panel_manager.h"
#include "panels/panel_box.h"
#include "scenes/interface_parts.h"

namespace scenes {

namespace {

// ---- measures (canvas units) ----
constexpr float kMargin = 20.0f;
constexpr float kButtonWidth = 150.0f;
constexpr float kButtonHeight = 100.0f;
constexpr float kButtonGap = 16.0f;
constexpr float kRim = 6.0f;
constexpr float kCaptionPad = 10.0f;  // between the rim and the caption
constexpr float kPanelGap = 18.0f;  // between the menu row and a shown panel

const Color kRimBlue{0.36f, 0.47f, 0.98f, 1.0f};

// Where a menu button sits: the outer or the inner place of the bottom-left or bottom-right corner.
enum class Slot { LeftOuter, LeftInner, RightInner, RightOuter };

struct PanelEntry {
    const char* name;     // the panel's name, which its button toggles
    Slot slot;
    const char* caption;  // the button's
    const char* icon;     // a look, beside the caption
    GameObject& (*build)(GameObject& parent, float bottomSpace);
};

// The panels in button order: the upgrades, the statistics, the laser chooser and the boss roster.
constexpr std::array kPanels{
    PanelEntry{"upgrades", Slot::LeftOuter, "UPGRADES", "chart", BuildUpgradePanel},
    PanelEntry{"stats", Slot::LeftInner, "STATS", "graph", BuildStatisticsPanel},
    PanelEntry{"lasers", Slot::RightInner, "LASERS", "crosshair", BuildLaserChooser},
    PanelEntry{"bosses", Slot::RightOuter, "BOSSES", "skull", BuildBossRoster},
};

RectDef SlotRect(Slot slot) {
    const bool left = slot == Slot::LeftOuter || slot == Slot::LeftInner;
    const bool inner = slot == Slot::LeftInner || slot == Slot::RightInner;
    const float x = inner ? kButtonWidth + kButtonGap : 0.0f;
    return left ? RectDef{{0, 0}, {0, 0}, {0, 0}, {x, 0}, {kButtonWidth, kButtonHeight}}
                : RectDef{{1, 0}, {1, 0}, {1, 0}, {-x, 0}, {kButtonWidth, kButtonHeight}};
}

// A menu button: the entry's icon over its caption, in a blue-rimmed pill.
GameObject& MenuButton(GameObject& row, const PanelEntry& entry, MenuPanelManager& menu) {
    GameObject& button = CreateElement(row, entry.name, SlotRect(entry.slot));
    AddImage(button, "rounded", kRimBlue);
    engine::Button& press = button.AddComponent<engine::Button>();
    press.AddListener([menu = engine::RefTo(menu), name = std::string(entry.name)] {
        if (MenuPanelManager* shown = menu.Get()) shown->Toggle(name);
    });
    GameObject& face = CreateElement(button, "Face", RectDef::Fill());
    face.GetComponent<engine::RectTransform>()->sizeDelta = Vec2{-2 * kRim, -2 * kRim};
    AddImage(face, "rounded", kPanel, false);
    GameObject& icon = CreateElement(button, "Icon", RectDef{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12}, {48, 48}});
    AddImage(icon, entry.icon, kGold, false);
    // The caption keeps clear of the rim: a long one ("UPGRADES") shrinks to fit inside it.
    GameObject& caption = CreateElement(button, "Label",
                                        RectDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-2 * (kRim + kCaptionPad), 30}});
    AddText(caption, entry.caption, 24, kWhite);
    return button;
}

}  // namespace

void BuildMenuPanels(GameObject& safeArea) {
    GameObject& row = CreateElement(
        safeArea, "Menu", RectDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kMargin}, {-2 * kMargin, kButtonHeight}});
    MenuPanelManager& menu = row.AddComponent<MenuPanelManager>();
    const float bottomSpace = kMargin + kButtonHeight + kPanelGap;
    for (const PanelEntry& entry : kPanels) {
        GameObject& panel = entry.build(safeArea, bottomSpace);
        // Last on the panel, so the panel's own parts start before it hides the panel.
        PanelBox& box = panel.AddComponent<PanelBox>();
        box.name = entry.name;
        menu.panels.push_back(engine::RefTo(box));
        GameObject& button = MenuButton(row, entry, menu);
        if (entry.build == BuildUpgradePanel) BuildUpgradeGuide(button, panel);
    }
}

}  // namespace scenes
