#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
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
