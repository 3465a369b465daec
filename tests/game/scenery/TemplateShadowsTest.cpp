// A shadow on the track must have its caster in sight beside it: nothing high over a course
// (a cloud drifting past) drops a hard dark blot on the lane that no visible thing explains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GameEngine.h"
#include "tests/support/ShippedTemplates.h"

using namespace rc;

namespace {

// Metres above the highest solid part of the course: the tallest props that stand on it (a
// gate, a lift, a windmill beside the lane) stay below.
constexpr float kHighestCaster = 6;

template <class Visit>
void EachObject(Transform& t, const Visit& visit) {
    visit(t.gameObject());
    for (Transform* child : t.children()) EachObject(*child, visit);
}

} // namespace

class TemplateShadows : public ::testing::TestWithParam<std::string> {};

TEST_P(TemplateShadows, NothingHighOverTheCourseCastsAShadow) {
    test::GameEngine g;
    Engine& e = *g.engine;
    GameObject* level = e.Instantiate("Levels/" + GetParam());
    ASSERT_NE(level, nullptr) << g.FirstLine();
    e.Frame(1.0 / 60);
    float top = -std::numeric_limits<float>::infinity();
    EachObject(level->transform(), [&](GameObject& go) {
        if (go.GetComponent<Collider>()) top = std::max(top, go.transform().position().y);
    });
    ASSERT_TRUE(std::isfinite(top)) << "the course has solid parts";
    EachObject(level->transform(), [&](GameObject& go) {
        const auto* look = go.GetComponent<MeshRenderer>();
        const float height = go.transform().position().y - top;
        if (look && look->castShadows && height > kHighestCaster)
            ADD_FAILURE() << go.name << " casts a shadow from " << height << " m over the course";
    });
}

INSTANTIATE_TEST_SUITE_P(Content, TemplateShadows, ::testing::ValuesIn(test::ShippedTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
