#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerContrtoller.h"
#include "tests/support/GameEngine.h"
#include "tests/support/ShippedTemplates.h"

namespace rc::test {

// In the shipped gameplay scene: puts the named level template ("Level3") in place of the one
// the manager drew, as the manager places it, and returns it (null when it cannot be built).
inline GameObject* PlaceTemplate(Engine& e, const std::string& level) {
    GameObject* holder = e.FindPath("GameManager");
    auto* gm = holder ? holder->GetComponent<game::GameManager>() : nullptr;
    if (!gm || !gm->currentlvl) return nullptr;
    e.Destroy(gm->currentlvl.get());
    e.Frame(1.0 / 60);
    gm->currentlvl = e.Instantiate("Levels/" + level, gm->position.get());
    e.Frame(1.0 / 60);
    return gm->currentlvl.get();
}

// The shipped gameplay scene with the named template in place: the course, its finish line
// ("Finish") and the ball's controller, each null when missing.
struct CourseFinish {
    GameObject* level = nullptr;
    Transform* line = nullptr;
    game::PlayerContrtoller* ball = nullptr;
};

inline CourseFinish LoadCourseAtItsFinish(Engine& e, const std::string& level) {
    CourseFinish f;
    if (!e.scenes().LoadNow("Level1")) return f;
    e.Frame(1.0 / 60);
    f.level = PlaceTemplate(e, level);
    if (!f.level) return f;
    f.line = f.level->transform().Find("Finish");
    f.ball = game::PlayerContrtoller::instance.get();
    return f;
}

// How a ball reaches the finish line, for the tests of what follows.
struct Approach {
    const char* name;
    float speed;      // along the course, units per second, as the ball reaches the line
    float x;          // across the track, where it crosses
    float sideSpeed;  // across the track
};

struct FinishCase {
    std::string level;
    Approach approach;
};

inline void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.level << " " << c.approach.name; }

// Every shipped template with every approach.
inline std::vector<FinishCase> FinishCases(std::span<const Approach> approaches) {
    std::vector<FinishCase> cases;
    for (const auto& level : ShippedTemplates())
        for (const Approach& a : approaches) cases.push_back({level, a});
    return cases;
}

inline std::string FinishCaseName(const ::testing::TestParamInfo<FinishCase>& info) { return info.param.level + "_" + info.param.approach.name; }

// A test at the finish of the case's template: the shipped gameplay scene with the template in
// place, its finish line and the ball's controller found, and where the line stands.
class AtTheFinish : public ::testing::TestWithParam<FinishCase> {
protected:
    void SetUp() override {
        course = LoadCourseAtItsFinish(e, GetParam().level);
        ASSERT_NE(course.level, nullptr);
        ASSERT_NE(course.line, nullptr) << GetParam().level << " has no finish line";
        ASSERT_TRUE(course.ball && course.ball->rb);
        line = course.line->position();
        floorTop = line.y - 1.5f;  // the line stands 1.5 above the floor it crosses
    }

    GameEngine g;
    Engine& e = *g.engine;
    CourseFinish course;
    Vec3 line{0};
    float floorTop = 0;
};

} // namespace rc::test
