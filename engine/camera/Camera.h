#pragma once
#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace rc {

class Engine;

// A lens on its object's transform: it looks along the transform's +z with +y up. The renderer
// draws through Camera::main; a CameraBrain on the same object moves it.
class Camera : public Component {
public:
    float fieldOfView = 60;  // = 60     // vertical, degrees
    float nearClip = 0.3f;   // = 0.3    // world units
    float farClip = 1000;    // = 1000   // world units

    // The camera on the first active object tagged "MainCamera" (in creation order); null when none.
    static Camera* main(Engine& engine);

    Mat4 view() const;                   // world to camera space (left-handed: +z ahead)
    Mat4 projection(float aspect) const; // camera space to clip space, depth -1..1 (OpenGL)
    // The ray from the near plane through a pixel (origin bottom left, y up) of a screen that
    // size; the centre pixel gives the transform's forward.
    Ray ScreenPointToRay(Vec2 pixel, Vec2 screen) const;
    // Where a world point shows on a screen that size: x, y in pixels (origin bottom left, y up),
    // z its depth ahead of the lens in world units; z <= 0 lies behind the camera, off screen.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screen) const;
};

} // namespace rc
