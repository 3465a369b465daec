#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "game/progress/AppLinks.h"

namespace game {

// One per gameplay scene: gives the sky a random look, places a random level template, lifts
// the ball on first use, and carries the scene's play-on, home and rate operations.
class GameManager : public rc::Behaviour {
public:
    static inline rc::Ref<GameManager> instance;  // the current run's manager, from its start
    // Far past any course list; a larger count is a typo, and checking it would try every number.
    static constexpr int kMaxLevels = 1000;

    int totalLevels = 2;                    // = 2     one more than the highest template number, at most kMaxLevels
    rc::Ref<rc::GameObject> player;         // = none  the ball's root object
    rc::Ref<rc::Transform> position;        // = none  parent of the placed template
    rc::Ref<rc::GameObject> currentlvl;     // = none  the placed template, set at placement
    std::vector<std::shared_ptr<const rc::Material>> skyboxes;  // sky candidates; at least one
    std::shared_ptr<const AppLinks> links;  // = none  the app's addresses ("Settings/App"); RateMe opens its store page

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ChangeSkybox();
    void Tutorial();
    void nextLevel();
    void ResetGame();
    void RateMe();
    // The win of this run: its level is marked for the level select, and a chosen level's next
    // level is lined up for the next run.
    void LevelWon();
    int placedTemplate() const { return placed_; }

    static std::string TemplatePath(int number) { return "Levels/Level" + std::to_string(number); }
    static void Register(rc::TypeRegistry& types);

private:
    void PlaceLevel();
    int ChooseTemplate();
    int placed_ = 0;  // the template number placed, 0 before placement
};

} // namespace game
