/*
 * Lets content start a scene change through the operation "Load", with both fields open to
 * content.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace rc {

void SceneLoader::Load() {
    // timeScale 0 freezes game time, so it goes back to 1.
    engine().time().timeScale = 1;
    if (async)
        engine().scenes().LoadSceneAsync(sceneName);
    else
        engine().scenes().LoadScene(sceneName);
}

void SceneLoader::Register(TypeRegistry& types) {
    types.Add<SceneLoader>("SceneLoader").Field("sceneName", &SceneLoader::sceneName).Field("async", &SceneLoader::async).Op("Load", &SceneLoader::Load);
}

} // namespace rc
