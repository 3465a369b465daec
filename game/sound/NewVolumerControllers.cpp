#include "game/sound/NewVolumerControllers.h"

namespace game {

void NewVolumerControllers::Start() { Instance = this; }

void NewVolumerControllers::OnDestroy() {
    // Reads as none once the player is gone, so no caller reaches a destroyed one.
    if (Instance.get() == this) Instance = nullptr;
}

void NewVolumerControllers::PlayOneShot(std::string_view x) {
    for (size_t i = 0; i < SFX_Names.size(); ++i) {
        if (SFX_Names[i] != x) continue;
        if (i < SFX_Clips.size() && SFX_Clips[i] && sfx) sfx->PlayOneShot(*SFX_Clips[i], 1.f);
        return;  // the first match wins, even when it has no clip
    }
}

void NewVolumerControllers::Play(std::string_view x) {
    if (NewVolumerControllers* player = Instance.get()) player->PlayOneShot(x);
}

void NewVolumerControllers::Register(rc::TypeRegistry& types) {
    types.Add<NewVolumerControllers>("NewVolumerControllers")
        .Field("sfx", &NewVolumerControllers::sfx)
        .Field("SFX_Names", &NewVolumerControllers::SFX_Names)
        .Field("SFX_Clips", &NewVolumerControllers::SFX_Clips)
        .Field("RollingSource", &NewVolumerControllers::RollingSource);
}

} // namespace game
