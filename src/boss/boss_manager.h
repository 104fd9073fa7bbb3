#pragma once
// The boss fight's scene controller: it places the boss of Global::activeBoss, stops and resumes
// time, and ends the fight.
//
// Start step: follows the bus's onRestorePause and onReturnToIdle (until its destruction), then
// places the first template of `bossPrefabs` whose BossPrefab names Global::activeBoss under
// `gameArea` and hands its BossGeneral the bar and the two texts. With no such template no boss
// is placed, and the fight can only be lost or left.
//
// Time: the pause button (onPause) stops it and asks for the "menu" popup; closing the menu
// (onRestorePause) and ExtraLive give it back; the hero going down stops it (SetStatus(false)).
//
// Leaving (ReturnToIdle, raised by the result popups): reports "level_finish" ("level_number" the
// boss's level, raised already after a win; "level_name" boss + "_boss"; "level_type" "boss";
// "result" "win" or "lose"; "time" the whole seconds since the fight started; "continue" 1 when
// the extra life was taken), sends it at once, gives time back and loads "Idle". A fight leaves
// once: a second request while the load is under way is ignored.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class BossGeneral;
namespace engine {
struct Template;
class Image;
class Text;
}  // namespace engine

class BossManager : public engine::Component {
public:
    // ---- authored ----
    engine::Ref<engine::Image> BossHp;                // the bar, handed to the boss
    engine::Ref<engine::Text> BossHpText;             // its current hit points
    engine::Ref<engine::Text> BossHpAllText;          // its full hit points
    std::vector<const engine::Template*> bossPrefabs;  // the boss templates, each with a BossPrefab
    engine::ObjectHandle gameArea;                    // where the boss is placed

    // ---- state ----
    bool isWin = false;  // the boss is beaten; the thrown balls watch it

    // Follows the bus and places the boss.
    void OnStart() override;

    // Bus handler of onRestorePause: time runs again.
    void onRestorePause();
    // The pause button: stops time, then asks for the "menu" popup.
    void onPause();
    // Time runs (true) or stands still (false).
    void SetStatus(bool status);
    // A control's extra life: time runs again.
    void ExtraLive();
    // Bus handler of onReturnToIdle: "level_finish", then back to "Idle" (see the top of this file).
    void ReturnToIdle();

    // The placed boss, or nullptr (none placed, or beaten and gone).
    [[nodiscard]] BossGeneral* Boss() const;

private:
    void PlaceBoss();

    engine::Ref<BossGeneral> boss_;
    bool leaving_ = false;
};
