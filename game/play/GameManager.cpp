#include "game/play/GameManager.h"

#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderSettings.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/lvlLocUnlock.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"

namespace game {

void GameManager::Awake() {
    ChangeSkybox();
    PlaceLevel();
}

void GameManager::Start() {
    instance = this;
    Tutorial();
    if (PlayerHolder::_isRestarting) PlayerHolder::_isRestarting = false;
}

void GameManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void GameManager::ChangeSkybox() {
    // An empty list would index past the end; keep the scene's own sky instead.
    if (skyboxes.empty()) {
        engine().log().Error("GameManager: no skyboxes to choose from");
        return;
    }
    int index = engine().random().Range(0, static_cast<int>(skyboxes.size()));
    if (auto* settings = engine().Service<rc::RenderSettings>()) settings->SetSkybox(skyboxes[index].get());
}

void GameManager::PlaceLevel() {
    int number = ChooseTemplate();
    placed_ = number;
    std::string path = TemplatePath(number);
    auto prefab = engine().resources().Load<rc::Prefab>(path);
    currentlvl = engine().Instantiate(prefab.get(), position.get());
    // A run without its course cannot be played: the fault ends the program (a window shows
    // it) instead of leaving an empty world that looks like a game.
    if (!currentlvl) engine().Fail("GameManager: level template '" + path + "' cannot be built");
}

int GameManager::ChooseTemplate() {
    int& chosen = PlayerHolder::chosenLevel;
    if (PlayerHolder::levelAfterWin >= 0 && !PlayerHolder::_isRestarting)
        chosen = PlayerHolder::levelAfterWin + 1 < totalLevels ? PlayerHolder::levelAfterWin : -1;
    PlayerHolder::levelAfterWin = -1;
    if (chosen >= 0) {
        // Level index i plays template i + 1.
        if (chosen + 1 < totalLevels) return chosen + 1;
        engine().log().Error("GameManager: chosen level " + std::to_string(chosen) + " has no course (templates 1.." +
                             std::to_string(totalLevels - 1) + "); drawing one at random");
        chosen = -1;
    }
    return engine().random().Range(1, totalLevels);
}

void GameManager::LevelWon() {
    Prefs prefs(engine());
    if (placed_ > 0) lvlLocUnlock::RecordWin(prefs, placed_ - 1);
    if (PlayerHolder::chosenLevel >= 0) PlayerHolder::levelAfterWin = PlayerHolder::chosenLevel + 1;
}

void GameManager::Tutorial() {
    Prefs prefs(engine());
    if (prefs.GetInt(StoredKeys::firstuse) == 1) {
        if (player) {
            rc::Transform& t = player->transform();
            t.SetPosition(t.position() + rc::Vec3(0, 5, 0));
        }
    } else if (prefs.GetInt(StoredKeys::level) == 0) {
        prefs.SetInt(StoredKeys::firstuse, 1);
    }
}

void GameManager::nextLevel() {
    engine().time().timeScale = 1;
    NewVolumerControllers::Play(Audio::BUTTON);
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().buildIndex);
}

// From a paused run the clock is stopped; the menu must not open frozen (its play control
// waits 5 s of game time).
void GameManager::ResetGame() {
    engine().time().timeScale = 1;
    engine().scenes().LoadSceneAsync("Main Menu");
}

void GameManager::RateMe() {
    if (!links) {
        engine().log().Error("GameManager: no app links set, so the store page cannot be opened");
        return;
    }
    if (auto* opener = engine().Service<rc::UrlOpener>()) opener->Open(links->storePage);
}

void GameManager::Register(rc::TypeRegistry& types) {
    types.Add<GameManager>("GameManager")
        .Field("totalLevels", &GameManager::totalLevels, rc::FieldRange::Between(1, kMaxLevels))
        .Field("player", &GameManager::player)
        .Field("position", &GameManager::position)
        .Field("currentlvl", &GameManager::currentlvl)
        .Field("skyboxes", &GameManager::skyboxes)
        .Field("links", &GameManager::links)
        .Op("nextLevel", &GameManager::nextLevel)
        .Op("ResetGame", &GameManager::ResetGame)
        .Op("RateMe", &GameManager::RateMe)
        .Op("ChangeSkybox", &GameManager::ChangeSkybox)
        .Op("Tutorial", &GameManager::Tutorial)
        .Op("LevelWon", &GameManager::LevelWon)
        .Check([](GameManager& m, rc::FieldSink& sink, const std::string& path) {
            // Every template PlaceLevel may pick must be there and build. A count out of range
            // is a fault of its own, not a list to walk.
            if (m.totalLevels > kMaxLevels) return;
            for (int number = 1; number < m.totalLevels; ++number) {
                std::string error;
                if (!sink.LoadResource(typeid(rc::Prefab), TemplatePath(number), error))
                    sink.Fail(path + "/fields/totalLevels", "level template " + std::to_string(number) + ": " + error);
            }
        });
}

} // namespace game
