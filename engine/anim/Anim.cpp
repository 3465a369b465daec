#include "engine/anim/Anim.h"

#include "engine/core/Engine.h"

namespace rc {

void RegisterAnimTypes(TypeRegistry& types) {
    types.Add<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration, FieldRange::AtLeast(0))
        .Field("startLifetime", &ParticleSystem::startLifetime, FieldRange::AtLeast(0))
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize, FieldRange::AtLeast(0))
        .Field("rateOverTime", &ParticleSystem::rateOverTime, FieldRange::AtLeast(0))
        .Field("burstCount", &ParticleSystem::burstCount, FieldRange::Between(0, ParticleSystem::kMaxEmitsPerStep))
        .Field("maxParticles", &ParticleSystem::maxParticles, FieldRange::Between(0, 100000))
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeAngle", &ParticleSystem::shapeAngle, FieldRange::Between(0, 180))
        .Field("shapeRadius", &ParticleSystem::shapeRadius, FieldRange::AtLeast(0))
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("lifetimeStartColor", &ParticleSystem::lifetimeStartColor)
        .Field("lifetimeEndColor", &ParticleSystem::lifetimeEndColor)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("seed", &ParticleSystem::seed)
        .Field("unscaledTime", &ParticleSystem::unscaledTime)
        .Op("Play", &ParticleSystem::PlayOperation)
        .Op("Stop", &ParticleSystem::StopOperation)
        .Op("Clear", &ParticleSystem::Clear);
    types.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    types.Add<PlayableDirector>("PlayableDirector")
        .Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("unscaledTime", &PlayableDirector::unscaledTime)
        .Op("Play", &PlayableDirector::Play)
        .Op("Pause", &PlayableDirector::Pause)
        .Op("Resume", &PlayableDirector::Resume)
        .Op("Stop", &PlayableDirector::Stop);
}

void InstallAnim(Engine& engine) {
    AnimatorController::RegisterLoader(engine.resources());
    TimelineAsset::RegisterLoader(engine.resources());
}

} // namespace rc
