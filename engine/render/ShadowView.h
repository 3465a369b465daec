#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

// The sun's view for the shadow map: an orthographic box around the part of the camera's
// view where the play happens (its first `distance` metres). The box is a sphere's cube, so it
// keeps its size as the camera turns, and it moves in whole texels of the map, so a texel
// covers the same ground from frame to frame and shadow edges do not crawl as the camera rolls.
struct ShadowView {
    struct Lens {
        Mat4 cameraToWorld{1};  // the camera's transform: +z ahead, +y up
        float fieldOfView = 60;  // vertical, degrees
        float aspect = 1;
        float nearClip = 0.3f;
        float farClip = 1000;
    };

    // A part of the box's face, in the map's texels from its lower left corner.
    struct Texels {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const Texels&) const = default;
    };

    Mat4 viewProj{1};       // world to the map's clip space (depth -1..1)
    float texelSize = 0;    // world metres a map texel spans
    Vec3 centre{0};         // of the box's sphere, in the world
    float radius = 0;
    int mapSize = 0;        // texels along a side of the box's face
    Texels drawn;           // the part of the face the map holds: all of it until Cropped

    // sunDirection: the way the light travels. A zero or non-finite input gives the light
    // straight down.
    static ShadowView Fit(const Lens& lens, Vec3 sunDirection, float distance, int mapSize);

    // The texels that points within ndcLo..ndcHi (x, y of the map's clip space) can be looked
    // up in, widened by `margin` texels and cut to the face.
    Texels Covering(Vec2 ndcLo, Vec2 ndcHi, int margin) const;
    // The same grid of texels, holding only `part` of the face: a map of part's size. Every
    // point keeps the place within its texel that it has in the whole face, so shadow edges
    // stay where they were; what lies outside the part is outside the map.
    ShadowView Cropped(Texels part) const;
};

} // namespace rc
