#pragma once
// The public header of the animation models: what a behaviour file includes.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"

namespace rc {

class Engine;
class TypeRegistry;

// "ParticleSystem", "Animator" and "PlayableDirector" with their editable fields and operations.
void RegisterAnimTypes(TypeRegistry& types);
// The "animator" and "timeline" resource loaders.
void InstallAnim(Engine& engine);

} // namespace rc
