/*
 * Describes three animation components to the type registry: their fields with permitted ranges,
 * the operations that can be called by name, and for two of them a check that looks beyond the
 * component itself. The checks compare the operation names and object paths in an asset with the
 * scene around the component, and report each mismatch under the field that refers to the asset. A
 * separate function adds the loaders for the two asset kinds to the engine's resources.
 */
#include "engine/anim/Anim.h"

#include "engine/core/Engine.h"

namespace rc {

namespace {

// Events are sent to the animator's own object: one of its components must have the operation.
void CheckAnimatorEvents(Animator& animator, FieldSink& sink, const std::string& path) {
    const AnimatorController* controller = animator.controller.get();
    // An animator without a controller passes; there is nothing to compare.
    if (!controller) return;
    GameObject& go = animator.gameObject();
    // Covers each state, whether or not a transition leads to it, and goes on after a miss, so one
    // pass reports all missing operations.
    for (const AnimatorState& state : controller->states)
        for (const AnimationEvent& event : state.events)
            if (!go.HasOperation(event.operation))
                sink.Fail(path + "/fields/controller", "event of state '" + state.name + "' in '" + controller->name + "': no operation '" +
                                                           event.operation + "' on '" + go.Path() + "'");
}

// Track targets as the director finds them: from its object, or from the scene root with "/".
GameObject* FindTrackTarget(GameObject& director, const std::string& target, FieldSink& sink) {
    if (target.empty()) return &director;
    // The slash is cut off before the lookup: "/UI/Banner" is sought as "UI/Banner", through the
    // sink and not from the director's transform.
    if (target.front() == '/') return sink.FindPath(std::string_view(target).substr(1));
    Transform* t = director.transform().Find(target);
    return t ? &t->gameObject() : nullptr;
}

// Each track names its own target, so the object is looked up track by track. Only Signal tracks
// also need an operation on it.
void CheckTimelineTargets(PlayableDirector& director, FieldSink& sink, const std::string& path) {
    const TimelineAsset* asset = director.playableAsset.get();
    if (!asset) return;
    for (size_t i = 0; i < asset->tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        // Tracks have no name of their own in the message; they are counted from 0, so the third
        // one reads "track 2".
        const std::string where = "track " + std::to_string(i) + " of '" + asset->name + "': ";
        GameObject* target = FindTrackTarget(director.gameObject(), track.target, sink);
        if (!target)
            sink.Fail(path + "/fields/playableAsset", where + "no object at path '" + track.target + "'");
        else if (track.type == TimelineTrackType::Signal && !target->HasOperation(track.operation))
            sink.Fail(path + "/fields/playableAsset", where + "no operation '" + track.operation + "' on '" + target->Path() + "'");
    }
}

} // namespace

// The quoted names are what content is matched against. The checks above spell out
// "/fields/controller" and "/fields/playableAsset", so renaming either field here means changing
// those paths too.
void RegisterAnimTypes(TypeRegistry& types) {
    // Fields without a range, such as startSpeed and gravityModifier, also take negative values.
    // The limit of burstCount follows the component's own constant, while that of maxParticles is
    // set here.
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
        .Field("additive", &ParticleSystem::additive)
        .Field("velocityStretch", &ParticleSystem::velocityStretch, FieldRange::AtLeast(0))
        .Op("Play", &ParticleSystem::PlayOperation)
        .Op("Stop", &ParticleSystem::StopOperation)
        .Op("Clear", &ParticleSystem::Clear);
    // Speed has no range: a negative value is accepted, and Animator::LateUpdate counts it as 0.
    types.Add<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Check(CheckAnimatorEvents);
    types.Add<PlayableDirector>("PlayableDirector")
        .Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("unscaledTime", &PlayableDirector::unscaledTime)
        .Op("Play", &PlayableDirector::Play)
        .Op("Pause", &PlayableDirector::Pause)
        .Op("Resume", &PlayableDirector::Resume)
        .Op("Stop", &PlayableDirector::Stop)
        .Check(CheckTimelineTargets);
}

// Needs an engine, where RegisterAnimTypes needs only a registry. Neither calls the other, so a
// program that wants both the components and their assets must call both.
void InstallAnim(Engine& engine) {
    AnimatorController::RegisterLoader(engine.resources());
    TimelineAsset::RegisterLoader(engine.resources());
}

} // namespace rc
