#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/ExecutablePath.h"
#include "engine/platform/Log.h"

namespace rc {

class SceneManager;

struct EngineConfig {
    std::filesystem::path contentDir = ExecutablePath::Folder() / "content";
    uint64_t seed = 1;
    Log* log = nullptr;  // null: the engine keeps a log of its own
    // Tests and scenarios: an operation name that nothing has logs an error, once per name.
    // Play stays silent (an unknown name just runs nothing).
    bool reportUnknownOperations = false;
};

// Owns the objects, the clock, the routines and the subsystems, and runs the frame loop.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return *log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    TypeRegistry& types() { return types_; }
    Resources& resources() { return resources_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return routines_; }
    ObjectTable& objects() { return table_; }

    // Services by type: the store, physics, audio... A service that is also an EngineSystem
    // gets the frame hooks, in the order added.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& ref = *service;
        if constexpr (std::is_base_of_v<EngineSystem, T>) systems_.push_back(&ref);
        services_.push_back({typeid(T), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class T>
    T* Service() const {
        for (const auto& s : services_)
            if (s.type == typeid(T)) return static_cast<T*>(s.ptr.get());
        return nullptr;
    }

    // Objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // For content building: an object whose hooks wait for Activate.
    GameObject* CreateUnbuilt(std::string name, Transform* parent);
    // Builds a template under parent (its transform taken as local to the parent). Null, with
    // error lines, when the template is missing or broken.
    GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
    // Destroys now: handles read none at once, OnDisable/OnDestroy run, the memory goes at the
    // end of the frame. A second destroy of the same object does nothing.
    void Destroy(GameObject* go);
    void Destroy(GameObject* go, float delaySeconds);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* go);

    std::vector<GameObject*> Roots() const;
    // The same roots into a caller's list (cleared first), for per-frame walks that keep it.
    void CollectRoots(std::vector<GameObject*>& out) const;
    // "Canvas/PausePanel/Resume": the first root of that name, then children by name.
    GameObject* FindPath(std::string_view path) const;
    GameObject* Find(std::string_view name) const;  // any active object of that name, or a path
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& go : objects_)
            if (go->alive() && go->activeInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }

    // Frame loop
    void Frame(double unscaledSeconds);
    // Only the Update pass of a frame (benchmarks measure dispatch with it).
    void RunUpdatePass();
    bool inFrame() const { return inFrame_; }
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    void Quit(int exitCode = 0);
    // Runs OnApplicationQuit and the systems' quit hooks (the store's final flush) once.
    void Shutdown();
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // A fault that ends the program (a scene that cannot be built).
    void Fail(std::string message);
    // The first fault passed to Fail, for a window to show; empty when there was none.
    const std::string& failure() const { return failure_; }

    // Used by content building and the scene manager.
    void Activate(GameObject& root);
    void DestroyAllExceptPersistent();
    uint64_t currentSceneId() const { return sceneId_; }
    void SetCurrentSceneId(uint64_t id) { sceneId_ = id; }
    void DestroyUnbuilt(GameObject* root);  // discards a half-built template without hooks

    // Called by Behaviour and GameObject.
    void RegisterBehaviour(Behaviour& b);
    void RefreshRunnable(Behaviour& b);
    void AddInvoke(Behaviour& b, std::string_view op, float delay, float repeat);
    void CancelInvokes(const Behaviour& b, std::string_view op);
    bool HasInvoke(const Behaviour& b, std::string_view op) const;

    void SetReportUnknownOperations(bool on) { reportUnknownOperations_ = on; }
    bool reportsUnknownOperations() const { return reportUnknownOperations_; }
    // When reporting is on: "no operation 'NAME' on 'OBJECT PATH'", logged once per name.
    void UnknownOperation(std::string_view operation, const GameObject& where);
    RoutineScheduler::Now routineNow() const { return {time_.time, time_.realtimeSinceStartup, time_.frameCount}; }

private:
    struct ServiceEntry {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    struct Invocation {
        Ref<Behaviour> target;
        std::string op;
        double due = 0;
        float repeat = 0;  // 0: once
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<GameObject> target;
        double due = 0;
    };

    void RunStarts();
    void RunInvokes();
    void RunTimedDestroys();
    void FreeDestroyed();
    void DestroyTree(GameObject& go);
    // The one end of a component: a behaviour's routines and invokes stop, OnDisable (if it
    // ran) and OnDestroy (if it woke) are called, and its handles read none.
    void TearDown(Component& c);
    void Own(std::unique_ptr<GameObject> go);
    void Bury(GameObject& go);
    template <class Fn>
    void ForEachBehaviour(Fn&& fn);

    std::unique_ptr<Log> ownLog_;
    Log* log_;
    ObjectTable table_;
    Time time_;
    Random random_;
    TypeRegistry types_;
    Resources resources_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<ServiceEntry> services_;
    std::vector<EngineSystem*> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where one was destroyed
    bool behavioursHaveHoles_ = false;
    std::vector<Invocation> invokes_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<GameObject>> dueDestroys_;  // scratch of RunTimedDestroys
    std::string invokeOp_;                      // scratch of RunInvokes
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool quitHooksRun_ = false;
    int exitCode_ = 0;
    std::string failure_;
    uint64_t sceneId_ = 0;
    uint64_t nextCreationOrder_ = 0;
    bool reportUnknownOperations_ = false;
    std::vector<std::string> reportedOperations_;

    friend class GameObject;
};

} // namespace rc
