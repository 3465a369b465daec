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

    Mat4 viewProj{1};       // world to the map's clip space (depth -1..1)
    float texelSize = 0;    // world metres a map texel spans
    Vec3 centre{0};         // of the box's sphere, in the world
    float radius = 0;

    // sunDirection: the way the light travels. A zero or non-finite input gives the light
    // straight down.
    static ShadowView Fit(const Lens& lens, Vec3 sunDirection, float distance, int mapSize);
};

} // namespace rc
