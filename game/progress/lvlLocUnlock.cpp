#include "game/progress/lvlLocUnlock.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/PlayerHolder.h"
#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

namespace {

std::string LevelKey(int index) { return Prefs::Composite(StoredKeys::LevelPrefix, index); }

rc::Image* StateImage(rc::Button& button) {
    rc::Transform* img = button.transform().Find("img");
    return img ? img->gameObject().GetComponent<rc::Image>() : nullptr;
}

rc::Text* Caption(rc::Button& button) {
    rc::Transform* caption = button.transform().Find("2");
    return caption ? caption->gameObject().GetComponent<rc::Text>() : nullptr;
}

} // namespace

void lvlLocUnlock::Awake() {
    if (instance && instance.get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void lvlLocUnlock::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void lvlLocUnlock::Start() {
    // Back in the menu nothing is chosen any more: its play control starts a run of a course
    // drawn at random, and only a level button chooses one.
    PlayerHolder::chosenLevel = -1;
    PlayerHolder::levelAfterWin = -1;
    lockLevels();
}

void lvlLocUnlock::Update() {
    if (Prefs(engine()).GetInt(StoredKeys::_levelCompleted) == 1) completedLevel();
}

void lvlLocUnlock::lockLevels() {
    Prefs prefs(engine());
    if (prefs.GetInt(StoredKeys::NotFirstRun, 0) == 0) {
        // A state already there (a win recorded before the level select ever opened) is
        // progress: the fill only adds the states that are missing.
        for (int j = 0; j < static_cast<int>(levelButons.size()); ++j)
            if (!prefs.HasKey(LevelKey(j))) prefs.SetInt(LevelKey(j), j == 0 ? kUnlocked : kLocked);
        prefs.SetInt(StoredKeys::NotFirstRun, 1);
    }
    DrawButtons();
}

void lvlLocUnlock::DrawButtons() {
    Prefs prefs(engine());
    for (int i = 0; i < static_cast<int>(levelButons.size()); ++i) {
        rc::Button* button = levelButons[i].get();
        if (!button) continue;
        if (i == prefs.GetInt(StoredKeys::SelectedLevel)) {
            Draw(*button, lvlSelected, true);
            continue;
        }
        switch (prefs.GetInt(LevelKey(i))) {
            case kCompleted: Draw(*button, lvlCompleted, true); break;
            case kUnlocked: Draw(*button, lvlUnlocked, true); break;
            case kLocked: Draw(*button, lvlLocked, false); break;
            default: break;  // a state this game never writes: the button stays as laid out
        }
    }
}

void lvlLocUnlock::Draw(rc::Button& button, const std::string& image, bool open) {
    button.interactable = open;
    if (rc::Image* state = StateImage(button)) state->sprite = image;
    if (auto* own = button.gameObject().GetComponent<rc::Image>()) own->enabled = open;
    if (rc::Text* caption = Caption(button)) caption->enabled = open;
}

void lvlLocUnlock::completedLevel() {
    Prefs prefs(engine());
    const int s = prefs.GetInt(StoredKeys::SelectedLevel);
    const int buttons = static_cast<int>(levelButons.size());
    if (s < 0 || s >= buttons) {
        // No such level: nothing to mark. The flag is cleared so the error is told once.
        engine().log().Error("lvlLocUnlock: SelectedLevel " + std::to_string(s) + " is not a level (0.." + std::to_string(buttons - 1) +
                             "); its completion is not recorded");
        prefs.SetInt(StoredKeys::_levelCompleted, 0);
        return;
    }
    RecordCompletion(prefs, s);
    // The new states show at once, not only the next time the menu opens.
    DrawButtons();
}

void lvlLocUnlock::RecordCompletion(Prefs& prefs, int level) {
    if (level >= 0) {
        prefs.SetInt(LevelKey(level), kCompleted);
        if (prefs.GetInt(LevelKey(level + 1)) == kLocked) prefs.SetInt(LevelKey(level + 1), kUnlocked);
    }
    prefs.SetInt(StoredKeys::_levelCompleted, 0);
}

void lvlLocUnlock::RecordWin(Prefs& prefs, int level) {
    if (prefs.GetInt(StoredKeys::_levelCompleted) == 1) RecordCompletion(prefs, prefs.GetInt(StoredKeys::SelectedLevel));
    prefs.SetInt(StoredKeys::SelectedLevel, level);
    prefs.SetInt(StoredKeys::_levelCompleted, 1);
}

void lvlLocUnlock::Register(rc::TypeRegistry& types) {
    types.Add<lvlLocUnlock>("lvlLocUnlock")
        .Field("levelButons", &lvlLocUnlock::levelButons)
        .Field("lvlLocked", &lvlLocUnlock::lvlLocked)
        .Field("lvlUnlocked", &lvlLocUnlock::lvlUnlocked)
        .Field("lvlSelected", &lvlLocUnlock::lvlSelected)
        .Field("lvlCompleted", &lvlLocUnlock::lvlCompleted)
        .Op("lockLevels", &lvlLocUnlock::lockLevels)
        .Op("completedLevel", &lvlLocUnlock::completedLevel)
        .Check([](lvlLocUnlock& l, rc::FieldSink& sink, const std::string& path) {
            // Every button needs what drawing it touches, and every state image must load.
            for (size_t i = 0; i < l.levelButons.size(); ++i) {
                const std::string at = path + "/fields/levelButons/" + std::to_string(i);
                rc::Button* button = l.levelButons[i].get();
                if (!button) continue;
                if (!StateImage(*button)) sink.Fail(at, "the button has no child 'img' with an Image");
                if (!Caption(*button)) sink.Fail(at, "the button has no child '2' with a Text");
                if (!button->gameObject().GetComponent<rc::Image>()) sink.Fail(at, "the button has no Image of its own");
            }
            const std::pair<const char*, const std::string*> images[] = {
                {"lvlLocked", &l.lvlLocked}, {"lvlUnlocked", &l.lvlUnlocked}, {"lvlSelected", &l.lvlSelected}, {"lvlCompleted", &l.lvlCompleted}};
            for (const auto& [field, sprite] : images) {
                std::string error;
                if (sprite->empty()) sink.Fail(path + "/fields/" + field, "no state image");
                else if (!sink.LoadResource(typeid(rc::Sprite), *sprite, error)) sink.Fail(path + "/fields/" + field, error);
            }
        });
}

} // namespace game
