// The part of the shadow map that is drawn: where lit surfaces in the shadows' reach and the
// casters overlap as the sun sees them, and a texture size that does not change every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshFactory.h"
#include "engine/render/ShadowReceivers.h"

namespace rc {
namespace {

// Texels as "x,y wxh", so a failure says which.
std::string Str(const ShadowView::Texels& t) {
    return std::to_string(t.x) + "," + std::to_string(t.y) + " " + std::to_string(t.width) + "x" + std::to_string(t.height);
}

// The bounds are those of the mesh itself, before any model matrix; the instances carry the
// placing and scaling.
DrawBatch Batch(PrimitiveMesh mesh, std::initializer_list<Mat4> models, bool unlit = false) {
    DrawBatch b;
    b.mesh = mesh;
    b.unlit = unlit;
    b.bounds = MeshBounds::Of(MeshFactory::Create(mesh));
    for (const Mat4& m : models) b.instances.push_back({m, Color(1)});
    return b;
}

// Scales first and moves second, so the position is not scaled. At({0, -0.5f, 10}, {5, 1, 30})
// makes the unit box span x -2.5 to 2.5, y -1 to 0 and z -5 to 25.
Mat4 At(Vec3 position, Vec3 scale = Vec3(1)) { return glm::scale(glm::translate(Mat4(1), position), scale); }

class ShadowReceiversTest : public ::testing::Test {
protected:
    ShadowReceiversTest() {
        ShadowView::Lens lens;
        lens.cameraToWorld = glm::translate(Mat4(1), Vec3(0, 5, -7.5f));  // looking down +z
        lens.aspect = 540.f / 960.f;
        view = ShadowView::Fit(lens, Vec3(0, -1, 0), 40, 1024);
        // The dot product with (position, 1) is z + 7.5, since the camera stands at z -7.5. The
        // reach of 40 therefore ends at world z 32.5.
        reach.depthRow = Vec4(0, 0, 1, 7.5f);  // depth ahead of that camera
        reach.shadowEnd = 40;
    }
    ShadowView::Texels Covered(std::initializer_list<DrawBatch> receivers, std::initializer_list<DrawBatch> casters) {
        // The batches are copied into vectors that are complete before any address is taken, so
        // the pointers stay valid through the call.
        const std::vector<DrawBatch> opaque(receivers), cast(casters);
        std::vector<const DrawBatch*> pointers;
        for (const DrawBatch& b : cast) pointers.push_back(&b);
        return ShadowReceivers::Covered(opaque, {}, pointers, view, reach);
    }
    // The texels a ball of this radius covers, as the sun sees it.
    ShadowView::Texels BallTexels(Vec3 centre, float radius) const {
        // The sun's projection is parallel, so w stays 1 and needs no division. The face runs from
        // -1 to 1 over 2 * view.radius metres, so dividing by view.radius turns metres into clip
        // units.
        const Vec2 c(view.viewProj * Vec4(centre, 1));
        return view.Covering(c - Vec2(radius / view.radius), c + Vec2(radius / view.radius), ShadowReceivers::kMargin);
    }

    ShadowView view;
    ShadowReceivers::Reach reach;
};

TEST_F(ShadowReceiversTest, OnlyWhereACasterLiesOverALitSurfaceInReach) {
    const DrawBatch floor = Batch(PrimitiveMesh::Box, {At({0, -0.5f, 10}, {5, 1, 30})});
    // Seen from above, the ball covers x 0 to 1 and z 3.5 to 4.5, wholly over the floor, so the
    // overlap is the ball's full outline.
    const DrawBatch ball = Batch(PrimitiveMesh::Sphere, {At({0.5f, 0.5f, 4})});
    const ShadowView::Texels underBall = BallTexels({0.5f, 0.5f, 4}, 0.5f);
    EXPECT_EQ(Str(Covered({floor}, {ball})), Str(underBall)) << "the ball's outline over the floor";

    // Spans z 55 to 65, which is depth 62.5 to 72.5 and past the reach of 40.
    const DrawBatch far = Batch(PrimitiveMesh::Box, {At({0, -0.5f, 60}, {5, 1, 10})});
    const DrawBatch unlit = Batch(PrimitiveMesh::Box, {At({-6, -0.5f, 4}, {4, 1, 4})}, true);
    EXPECT_EQ(Str(Covered({floor, far, unlit}, {ball})), Str(underBall)) << "beyond the reach and unlit surfaces add nothing";

    // Its x runs from 11.5 to 12.5, while the floor ends at 2.5.
    const DrawBatch aside = Batch(PrimitiveMesh::Sphere, {At({12, 0.5f, 4})});
    EXPECT_TRUE(Covered({floor}, {aside}).empty()) << "a caster over nothing lit";
    EXPECT_TRUE(Covered({far}, {ball}).empty()) << "lit surfaces only past the reach";
    EXPECT_TRUE(Covered({}, {ball}).empty());
}

TEST_F(ShadowReceiversTest, ABoxIsBoundByItsCornersNotItsSphere) {
    // A long plank under a wide caster: its sphere would reach 15 m to each side.
    const DrawBatch plank = Batch(PrimitiveMesh::Box, {At({0, -0.5f, 10}, {1, 1, 30})});
    // Spans x -15 to 15 and z -5 to 25, so the plank alone limits the width of the result.
    const DrawBatch sky = Batch(PrimitiveMesh::Box, {At({0, 8, 10}, {30, 0.2f, 30})});
    const ShadowView::Texels part = Covered({plank}, {sky});
    // In metres: the plank's own width of 1, the margin on both sides, and two texels for rounding
    // outwards.
    EXPECT_LT(part.width * view.texelSize, 1.f + 2 * ShadowReceivers::kMargin * view.texelSize + 2 * view.texelSize);
}

TEST(ShadowReceiversSize, KeepsItsSizeWhileItFitsAndGrowsInSteps) {
    constexpr int kMap = 1024;  // steps of 64 texels
    struct Case {
        const char* name;
        int need, now, expected;
    };
    // A need of 300 rounds up to 5 * 64 = 320, and 330 to 6 * 64 = 384. A somewhat larger texture
    // (384, 428) is kept to avoid a change of size, but 512 is given up for 320. The face's 1024
    // is the upper limit, even for a texture already at 1100.
    const Case cases[] = {
        {"First", 300, 1, 320},        {"Fits", 300, 320, 320},        {"AStepLarger", 300, 384, 384},
        {"TwoStepsLarger", 300, 428, 428}, {"TooLarge", 300, 512, 320},  {"Grows", 330, 320, 384},
        {"TheWholeFace", 1000, 512, 1024}, {"NeverPastTheFace", 1024, 1100, 1024},
    };
    for (const Case& c : cases) {
        // Only the width varies. The height needs 10 and has 64, so it must stay 64 in each row.
        const ShadowView::Texels size = ShadowReceivers::Sized({0, 0, c.need, 10}, {0, 0, c.now, 64}, kMap);
        EXPECT_EQ(size.width, c.expected) << c.name;
        EXPECT_EQ(size.height, 64) << c.name;
    }
}

TEST(ShadowReceiversSize, ALargerTextureIsPlacedAboutThePartAndOnTheFace) {
    struct Case {
        const char* name;
        ShadowView::Texels needed, size, expected;
    };
    // Spare texels are split evenly: (192 - 100) / 2 = 46 puts x at 400 - 46 = 354, and (128 - 60)
    // / 2 = 34 puts y at 466. Near the start 10 - 46 would be negative and becomes 0; near the end
    // x stops at 1024 - 192 = 832 and y at 1024 - 128 = 896.
    const Case cases[] = {
        {"Centred", {400, 500, 100, 60}, {0, 0, 192, 128}, {354, 466, 192, 128}},
        {"AtTheFacesStart", {10, 0, 100, 60}, {0, 0, 192, 128}, {0, 0, 192, 128}},
        {"AtTheFacesEnd", {1000, 990, 24, 34}, {0, 0, 192, 128}, {832, 896, 192, 128}},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(ShadowReceivers::Placed(c.needed, c.size, 1024)), Str(c.expected)) << c.name;
}

} // namespace
} // namespace rc
