#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/GameEngine.h"

// Pieces carry the prop's look, so the renderer has something to draw, and go with the piece.
TEST(MeshExplosion, PiecesShowTheirLookAndGoWithIt) {
    rc::test::GameEngine g;
    rc::Engine& e = *g.engine;
    rc::GameObject* prop = e.CreateObject("Glass");
    auto* boom = prop->AddComponent<rc::MeshExplosion>();
    boom->pieces = 4;
    boom->lifetime = 1;
    boom->pieceLook = e.resources().Load<rc::Prefab>("Effects/GlassPiece");
    ASSERT_NE(boom->pieceLook, nullptr);
    boom->Explode();
    std::vector<rc::Ref<rc::GameObject>> looks;
    for (rc::GameObject* root : e.Roots())
        if (root->name == "Glass piece") {
            ASSERT_EQ(root->transform().childCount(), 1u);
            looks.emplace_back(&root->transform().GetChild(0)->gameObject());
        }
    EXPECT_EQ(looks.size(), 4u);
    rc::test::Frames(e, 70);
    for (auto& l : looks) EXPECT_FALSE(l);
}

namespace {

// Where the prop's look sits and what the pieces are given, and what each piece must wear.
struct PieceLookCase {
    const char* name;
    bool lookOnChild;      // the prop's MeshRenderer sits on a child (a model under a collider)
    bool withMaterial;     // the prop wears a material rather than a plain colour
    bool withPieceLook;    // pieces instance the glass template (its own, other colour)
    bool propLook;
    bool expectPropColour;
};

const PieceLookCase kPieceLooks[] = {
    {"PlainColourOverTheTemplate", false, false, true, true, true},
    {"MaterialOverTheTemplate", false, true, true, true, true},
    {"LookOnAChild", true, false, true, true, true},
    {"NoTemplateGivesABoxOfTheProp", false, false, false, true, true},
    {"TurnedOffKeepsTheTemplate", false, false, true, false, false},
};

class MeshExplosionPieceLook : public ::testing::TestWithParam<PieceLookCase> {};

TEST_P(MeshExplosionPieceLook, PiecesWearTheProp) {
    const PieceLookCase& c = GetParam();
    rc::test::GameEngine g;
    rc::Engine& e = *g.engine;
    rc::GameObject* prop = e.CreateObject("Crate");
    rc::GameObject* holder = c.lookOnChild ? e.CreateObject("Model", &prop->transform()) : prop;
    auto* look = holder->AddComponent<rc::MeshRenderer>();
    const rc::Color propColour(0.3f, 0.8f, 0.2f, 1);
    look->color = propColour;
    auto material = std::make_shared<rc::Material>();
    material->color = rc::Color(0.1f, 0.2f, 0.9f, 1);
    if (c.withMaterial) look->material = material;
    auto* boom = prop->AddComponent<rc::MeshExplosion>();
    boom->pieces = 3;
    boom->propLook = c.propLook;
    if (c.withPieceLook) boom->pieceLook = e.resources().Load<rc::Prefab>("Effects/GlassPiece");
    boom->Explode();
    ASSERT_EQ(boom->spawned().size(), 3u);
    for (const auto& piece : boom->spawned()) {
        ASSERT_TRUE(piece);
        rc::MeshRenderer* shown = piece->GetComponentInChildren<rc::MeshRenderer>(true);
        ASSERT_NE(shown, nullptr) << "every piece shows something";
        if (!c.expectPropColour) {
            EXPECT_NE(shown->drawColor(), propColour);
            continue;
        }
        EXPECT_EQ(shown->drawColor(), look->drawColor());
        EXPECT_EQ(shown->color, propColour) << "the prop's tint too";
        EXPECT_EQ(shown->material.get(), c.withMaterial ? material.get() : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, MeshExplosionPieceLook, ::testing::ValuesIn(kPieceLooks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
