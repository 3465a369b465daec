#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rc {

class Engine;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// Progress of an asynchronous load, shared between the scene manager and the caller.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

// The build list and the loading of scenes from content/scenes/<name>.json. A load asked for
// during a frame happens when the frame ends; an asynchronous load reads the file at the end
// of the frame it was asked in and swaps the scene at the end of the next.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(std::string_view name) const;

    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    const SceneInfo& GetActiveScene() const { return active_; }
    // Loads at once; false, with error lines, when the scene cannot be built (the old one stays).
    bool LoadNow(std::string_view name);
    // Called by the engine when a frame has ended.
    void ProcessPending();
    bool loadPending() const { return pending_.has_value(); }

    // Called at every scene load with the scene's "settings" object (may be null): settings
    // listeners once the old scene is gone and before any Awake of the new one, loaded
    // listeners after the new scene's Awake and OnEnable.
    using LoadedListener = std::function<void(const SceneInfo&, const nlohmann::json& settings)>;
    void OnSceneSettings(LoadedListener listener) { settingsListeners_.push_back(std::move(listener)); }
    void OnSceneLoaded(LoadedListener listener) { listeners_.push_back(std::move(listener)); }

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
        bool fileRead = false;
    };
    bool Request(std::string_view name, std::shared_ptr<AsyncOperation> op);
    bool Load(const std::string& name, AsyncOperation* op);

    Engine& engine_;
    std::vector<std::string> buildList_{"Startup", "Main Menu", "Level1"};
    SceneInfo active_;
    std::optional<Pending> pending_;
    std::vector<LoadedListener> settingsListeners_;
    std::vector<LoadedListener> listeners_;
};

} // namespace rc
