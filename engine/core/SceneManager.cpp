/*
 * Turns scene names and build indices into one pending request, and that request into a running
 * scene. The LoadScene and LoadSceneAsync calls go through Request, which checks the build list
 * and replaces an earlier request. ProcessPending hands the stored request to Load, while LoadNow
 * goes there directly. Load builds the new objects first, then removes the old scene, calls the
 * settings listeners, activates the new roots and calls the loaded listeners.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/ContentBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"

namespace rc {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    // The position in the build list is the index; with a duplicate name the first one counts.
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool SceneManager::Request(std::string_view name, std::shared_ptr<AsyncOperation> op) {
    if (BuildIndexOf(name) < 0) {
        engine_.log().Error("SceneManager: scene '" + std::string(name) + "' is not in the build list");
        // The operation ends here as done and failed, so a caller polling isDone does not wait for
        // a load that was not queued.
        if (op) {
            op->failed = true;
            op->isDone = true;
        }
        return false;
    }
    // The latest request wins; an earlier asynchronous one is reported as done without loading.
    if (pending_ && pending_->op) pending_->op->isDone = true;
    pending_ = Pending{std::string(name), std::move(op), false};
    // Outside a frame a synchronous load runs before this call returns. An asynchronous one stays
    // pending for ProcessPending in either case.
    if (!engine_.inFrame() && !pending_->op) ProcessPending();
    return true;
}

void SceneManager::LoadScene(std::string_view name) { Request(name, nullptr); }

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        engine_.log().Error("SceneManager: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(buildList_[buildIndex]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    Request(name, op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        engine_.log().Error("SceneManager: no scene at build index " + std::to_string(buildIndex));
        // The caller gets an operation that is already finished rather than null, so it can poll
        // the result in the same way.
        auto op = std::make_shared<AsyncOperation>();
        op->failed = op->isDone = true;
        return op;
    }
    return LoadSceneAsync(buildList_[buildIndex]);
}

void SceneManager::ProcessPending() {
    if (!pending_) return;
    if (pending_->op && !pending_->fileRead) {
        // First end of frame: the file is read; the swap waits for the next one.
        pending_->fileRead = true;
        pending_->op->progress = 0.9f;
        return;
    }
    // The request is moved out and cleared before loading, so a scene asked for by a listener or
    // an activated object during Load becomes a new pending request that this call does not wipe.
    Pending p = std::move(*pending_);
    pending_.reset();
    bool ok = Load(p.name, p.op.get());
    if (p.op) {
        p.op->failed = !ok;
        // A failed load leaves progress at the 0.9 set by the earlier call; success moves it to 1.
        p.op->progress = ok ? 1.f : p.op->progress;
        p.op->isDone = true;
    }
}

bool SceneManager::LoadNow(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        engine_.log().Error("SceneManager: scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    // A request already pending is left alone and still runs at its own time.
    return Load(std::string(name), nullptr);
}

bool SceneManager::Load(const std::string& name, AsyncOperation*) {
    auto file = engine_.resources().contentDir() / "scenes" / (name + ".json");
    std::string error;
    auto doc = Resources::ReadJson(file, error);
    if (!doc) {
        engine_.log().Error(error);
        engine_.Fail("scene '" + name + "' cannot be built");
        return false;
    }
    ContentBuilder builder(engine_, file.string());
    auto roots = builder.BuildScene(*doc);
    if (!roots) {
        engine_.Fail("scene '" + name + "' cannot be built");
        return false;
    }
    // Both ways to fail lie above this line, so a scene that cannot be read or built leaves
    // active_ and the old objects in place.
    engine_.DestroyAllExceptPersistent();
    active_ = {name, BuildIndexOf(name)};
    engine_.SetCurrentSceneId(engine_.currentSceneId() + 1);
    static const nlohmann::json kNoSettings;
    const nlohmann::json& settings = doc->contains("settings") ? (*doc)["settings"] : kNoSettings;
    for (auto& l : settingsListeners_) {
        // A listener that meets a value it did not expect costs its settings, not the program.
        try {
            l(active_, settings);
        } catch (const std::exception& e) {
            engine_.log().Error(file.string() + ": /settings: cannot be read: " + JsonReader::Describe(e));
        }
    }
    // A root destroyed by a settings listener or by an earlier root's activation is skipped.
    for (GameObject* root : *roots)
        if (root->alive()) engine_.Activate(*root);
    for (auto& l : listeners_) l(active_, settings);
    return true;
}

} // namespace rc
