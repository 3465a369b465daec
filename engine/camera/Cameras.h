#pragma once
// The public header of the camera layer: what a game file includes.
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTypes.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/OrbitalFollow.h"
#include "engine/camera/Ray.h"
