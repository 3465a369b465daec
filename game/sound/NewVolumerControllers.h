#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

namespace game {

// The scene's one effect player: plays the named effects on one shared source.
class NewVolumerControllers : public rc::Behaviour {
public:
    static inline rc::Ref<NewVolumerControllers> Instance;  // the player that started last

    rc::Ref<rc::AudioSource> sfx;                            // = none  the source of every effect
    std::vector<std::string> SFX_Names;                      // effect names, parallel to SFX_Clips
    std::vector<std::shared_ptr<const rc::AudioClip>> SFX_Clips;
    rc::Ref<rc::AudioSource> RollingSource;                  // = none  the ball's rolling noise

    void Start() override;
    void OnDestroy() override;

    // Plays the effect once over what sfx already sounds. A name not in SFX_Names, or one
    // without a clip, plays nothing.
    void PlayOneShot(std::string_view x);
    // PlayOneShot on Instance; nothing when no player has started or its scene is gone.
    static void Play(std::string_view x);

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
