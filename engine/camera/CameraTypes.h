#pragma once
#include <functional>

namespace rc {

class Engine;
class GameObject;
class TypeRegistry;
struct Ray;

// "Camera", "FollowCamera", "OrbitalFollow", "FreeLookCamera" and "CameraBrain" for content,
// with their fields (orbits as {"height": h, "radius": r}, bindingMode as an integer).
void RegisterCameraTypes(TypeRegistry& types);
// Adds the CameraSystem service. Install it before the renderer, so the camera is placed
// before the frame is drawn.
void InstallCamera(Engine& engine);
// Lets pointer 0 drag over colliders: the pixel goes through the main camera to a ray, and
// raycast (from the physics layer) names the object it hits. Needs the Input service.
void ConnectPointerPicking(Engine& engine, std::function<GameObject*(const Ray&)> raycast);

} // namespace rc
