/*
 * Owns the game objects, takes them through their lifecycle and drives the frame. A destroy runs
 * its hooks at once but only moves the object from objects_ to graveyard_; FreeDestroyed releases
 * the memory late in the frame, so raw pointers held by a running pass stay readable until then.
 * Behaviours sit in behaviours_ by slot, RefreshRunnable decides when they wake, enable and
 * disable, and the passes of Frame call the runnable ones. Content is built with hooks held back,
 * then handed to Activate, or to DestroyUnbuilt when it is not wanted. Frame advances time_ first,
 * because invokes, timed destroys and fixed steps are all measured against it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/ContentBuilder.h"
#include "engine/core/SceneManager.h"

namespace rc {

namespace {
// Fixed steps are counted in doubles; this keeps 0.02 s steps from slipping against 1/60 s frames.
constexpr double kStepSlack = 1e-9;
} // namespace

Engine::Engine(EngineConfig config)
    : ownLog_(config.log ? nullptr : std::make_unique<Log>()),
      log_(config.log ? config.log : ownLog_.get()),
      random_(config.seed),
      resources_(*log_, config.contentDir),
      routines_(*log_),
      scenes_(std::make_unique<SceneManager>(*this)),
      reportUnknownOperations_(config.reportUnknownOperations) {
    // Must be in place before the path form of Instantiate can load a Prefab.
    Prefab::RegisterLoader(resources_);
    // A type or field registered twice is a program fault: loud, and the run fails.
    types_.OnFault([this](const std::string& what) { Fail(what); });
}

Engine::~Engine() {
    inFrame_ = false;
    // Destroyed one by one while services, systems and routines still exist, since OnDisable and
    // OnDestroy run here and may use them.
    for (GameObject* root : Roots()) Destroy(root);
    routines_.StopAll();
    FreeDestroyed();
    objects_.clear();
    systems_.clear();
    // Services go in reverse order of adding: later ones may use earlier ones.
    while (!services_.empty()) services_.pop_back();
}

// ---- objects ----

void Engine::Own(std::unique_ptr<GameObject> go) {
    // ownerIndex_ must equal the object's position in objects_; Bury relies on it to remove
    // without a search.
    go->ownerIndex_ = objects_.size();
    // Numbers only grow and are not reused, so they still give the order of creation after Bury
    // has shuffled objects_.
    go->creationOrder_ = nextCreationOrder_++;
    go->scene_ = sceneId_;
    objects_.push_back(std::move(go));
    // A frame may destroy every object; the graveyard has room for that, so a destroy never allocates.
    if (graveyard_.capacity() < objects_.capacity()) graveyard_.reserve(objects_.capacity());
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    Own(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    raw->built_ = true;
    return raw;
}

// With built_ false, RefreshRunnable returns before Awake, so components can be attached and
// filled in first. The state ends with Activate, or with DestroyUnbuilt if the tree is dropped.
GameObject* Engine::CreateUnbuilt(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    go->built_ = false;
    GameObject* raw = go.get();
    Own(std::move(go));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Engine::Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    ContentBuilder builder(*this, prefab->file);
    GameObject* root = builder.BuildTemplate(prefab->doc, parent);
    if (!root) return nullptr;
    Activate(*root);
    // An Awake or OnEnable run by Activate may have destroyed the root. Its memory waits in the
    // graveyard, so it can still be asked, and the caller gets null instead of a dead object.
    return root->alive() ? root : nullptr;
}

GameObject* Engine::Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, Transform* parent) {
    if (!prefab) return nullptr;
    ContentBuilder builder(*this, prefab->file);
    GameObject* root = builder.BuildTemplate(prefab->doc, parent);
    if (!root) return nullptr;
    // Placed before Activate, so the first Awake already sees the final position and rotation.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    Activate(*root);
    return root->alive() ? root : nullptr;
}

GameObject* Engine::Instantiate(std::string_view resourcePath, Transform* parent) {
    // The temporary returned by Load lives until the whole return expression is done, which keeps
    // the prefab there while it is being built from.
    return Instantiate(resources_.Load<Prefab>(resourcePath).get(), parent);
}

// Works in separate passes: mark the tree built, settle the active flags, list the behaviours,
// then run hooks. Parents come before children, and one behaviour gets both Awake and OnEnable
// before the next gets its Awake.
void Engine::Activate(GameObject& root) {
    std::vector<GameObject*> order;
    auto collect = [&](auto& self, GameObject& go) -> void {
        go.built_ = true;
        order.push_back(&go);
        for (Transform* t : go.transform().children()) self(self, t->gameObject());
    };
    collect(collect, root);
    Transform* p = root.transform().parent();
    bool parentActive = !p || p->gameObject().activeInHierarchy();
    // activeInHierarchy is settled for the whole tree before any Awake runs.
    auto settle = [&](auto& self, GameObject& go, bool parentOn) -> void {
        // An object that is off switches off everything below it: with activeSelf_ true on a child
        // and false on its parent, the child ends up inactive and its Awake waits.
        go.activeInHierarchy_ = parentOn && go.activeSelf_;
        for (Transform* t : go.transform().children()) self(self, t->gameObject(), go.activeInHierarchy_);
    };
    settle(settle, root, parentActive);
    // Listed before the first hook runs, because an Awake may add or destroy components and upset
    // a walk over components_. The Ref lets a behaviour destroyed by an earlier hook be skipped.
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* go : order)
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (auto& b : behaviours)
        if (b) RefreshRunnable(*b);
}

// For trees that were never activated: no OnDisable, OnDestroy or OnDetached is called, as no
// Awake came before them. The tree is listed first, then marked, then buried.
void Engine::DestroyUnbuilt(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> all;
    auto collect = [&](auto& self, GameObject& go) -> void {
        all.push_back(&go);
        for (Transform* t : go.transform().children()) self(self, t->gameObject());
    };
    collect(collect, *root);
    root->transform().DetachFromParent();
    for (GameObject* go : all) {
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->destroyed_ = true;
                // Leaves a hole instead of erasing, so the slots of the other behaviours stay
                // right until FreeDestroyed closes the gaps.
                behaviours_[b->slot_] = nullptr;
                behavioursHaveHoles_ = true;
            }
        go->destroying_ = true;
    }
    for (GameObject* go : all) Bury(*go);
}

// Goes depth first: the hooks of all descendants run before those of the object itself.
// destroying_ is set before anything else so that a Destroy from one of those hooks returns early
// and RefreshRunnable wakes nothing here.
void Engine::DestroyTree(GameObject& go) {
    go.destroying_ = true;
    // By index and again until none is left, instead of walking a copy of the list: a hook
    // run below may move or add children, and a copy would be allocated for every object.
    for (bool again = true; again;) {
        // A destroyed child may stay in the list and is told apart by destroying_. With three
        // children the first pass destroys all three and the second finds nothing left and ends; a
        // child skipped because a hook shifted the indexes is caught by the next pass.
        again = false;
        const Transform& t = go.transform();
        for (size_t i = 0; i < t.childCount(); ++i)
            if (GameObject& child = t.GetChild(i)->gameObject(); !child.destroying_) {
                DestroyTree(child);
                again = true;
            }
    }
    // The size is read again each time round, so a component appended by a hook is torn down too.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->alive()) TearDown(*c);
    }
    table_.Remove(go.transform());
    table_.Remove(go);
    Bury(go);
}

void Engine::Bury(GameObject& go) {
    // Swap-remove from the owner list; the memory lives on in the graveyard until the frame ends.
    size_t i = go.ownerIndex_;
    RC_ASSERT(i < objects_.size() && objects_[i].get() == &go, "an object was buried twice");
    std::unique_ptr<GameObject> owned = std::move(objects_[i]);
    // Burying index 1 of 4 moves the object at 3 into place 1 and sets its ownerIndex_ to 1, then
    // drops the tail. The last object needs no move, only the pop.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->ownerIndex_ = i;
    }
    objects_.pop_back();
    graveyard_.push_back(std::move(owned));
}

void Engine::Destroy(GameObject* go) {
    if (!go || !go->alive() || go->destroying_) return;
    // Only the top of the tree is detached; descendants stay linked to it and go down with it.
    go->transform().DetachFromParent();
    DestroyTree(*go);
}

void Engine::Destroy(GameObject* go, float delaySeconds) {
    if (!go || !go->alive()) return;
    if (delaySeconds <= 0) return Destroy(go);
    // Counted in scaled game time: a delay of 2 asked for at time 10 is due at 12, and with
    // timeScale at 0 it does not come closer.
    timedDestroys_.push_back({go, time_.time + delaySeconds});
}

void Engine::Destroy(Component* c) {
    if (!c || !c->alive()) return;
    TearDown(*c);
    // The memory stays with its object until the end of the frame (see FreeDestroyed).
}

// Ends one component, its memory left in place. A behaviour is flagged first, so passes skip it
// and RefreshRunnable refuses it while its own hooks run. OnDisable is called only if it was
// runnable and OnDestroy only if it ever woke, which keeps the hooks paired.
void Engine::TearDown(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // A destroy from inside the behaviour's own OnDisable or OnDestroy: the teardown under
        // way finishes the job.
        if (b->destroyed_) return;
        bool wasRunnable = b->runnable_;
        b->runnable_ = false;
        b->destroyed_ = true;
        routines_.StopOwnedBy(b);
        // An empty name cancels every pending invoke of this behaviour.
        CancelInvokes(*b, {});
        if (wasRunnable) b->OnDisable();
        if (b->awoken_) b->OnDestroy();
        RC_ASSERT(b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b, "a behaviour's slot was cleared twice");
        behaviours_[b->slot_] = nullptr;
        behavioursHaveHoles_ = true;
    }
    c.OnDetached();
    table_.Remove(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    Transform& root = go->transform().root();
    // The mark goes on the root because DestroyAllExceptPersistent looks at roots alone; marking a
    // child therefore keeps its whole tree.
    root.gameObject().persistent_ = true;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    CollectRoots(out);
    return out;
}

void Engine::CollectRoots(std::vector<GameObject*>& out) const {
    out.clear();
    for (auto& go : objects_)
        if (go->alive() && !go->transform().parent()) out.push_back(go.get());
    // Creation order is not kept by the swap-removal of objects_; sort by id for stable lookups.
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->creationOrder_ < b->creationOrder_; });
}

// For "A/B/C" the head is "A" and the root's transform is asked for "B/C". Where several roots
// share the name, the next is tried if the first lacks the rest. Inactive roots are matched too.
GameObject* Engine::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : Roots()) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// A plain name matches only objects active in the hierarchy, searched depth first from the oldest
// root; a name with a slash goes to FindPath, which makes no such test on the root.
GameObject* Engine::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) return FindPath(name);
    for (GameObject* root : Roots()) {
        GameObject* found = nullptr;
        auto walk = [&](auto& self, GameObject& go) -> void {
            if (found) return;
            if (go.activeInHierarchy() && go.name == name) {
                found = &go;
                return;
            }
            for (Transform* t : go.transform().children()) self(self, t->gameObject());
        };
        walk(walk, *root);
        if (found) return found;
    }
    return nullptr;
}

// Returns the object that would come first in FindGameObjectsWithTag: the oldest active one with
// the tag.
GameObject* Engine::FindWithTag(std::string_view tag) const {
    // One pass without a list or a sort: the renderer asks for the main camera every frame.
    GameObject* first = nullptr;
    for (auto& go : objects_)
        if (go->alive() && go->activeInHierarchy() && go->tag == tag && (!first || go->creationOrder_ < first->creationOrder_))
            first = go.get();
    return first;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (go->alive() && go->activeInHierarchy() && go->tag == tag) out.push_back(go.get());
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->creationOrder_ < b->creationOrder_; });
    return out;
}

void Engine::DestroyAllExceptPersistent() {
    // Walks a snapshot, so Bury may reorder objects_ meanwhile, and a root created by a hook is
    // not touched. Trees still being built are passed over as well.
    for (GameObject* root : Roots())
        if (!root->persistent_ && root->built_) Destroy(root);
}

// ---- behaviours ----

void Engine::RegisterBehaviour(Behaviour& b) {
    b.slot_ = static_cast<uint32_t>(behaviours_.size());
    behaviours_.push_back(&b);
}

// Brings a behaviour in line with its flags and its object; calling it with nothing changed does
// nothing. Awake comes once, when the object is first active, even if the behaviour itself is
// disabled.
void Engine::RefreshRunnable(Behaviour& b) {
    GameObject& go = b.gameObject();
    if (b.destroyed_ || !go.built_ || go.destroying_) return;
    if (go.activeInHierarchy_ && !b.awoken_) {
        b.awoken_ = true;
        b.Awake();
        // Awake may have destroyed its own behaviour or object, and OnEnable must not follow then.
        if (b.destroyed_ || go.destroying_) return;
    }
    bool run = b.enabled_ && go.activeInHierarchy_ && b.awoken_;
    if (run == b.runnable_) return;
    // Stored before the hook, so a nested call from inside it sees the new state and does not run
    // the hook twice.
    b.runnable_ = run;
    if (run) {
        b.OnEnable();
    } else {
        // Disabling stops the routines but leaves pending invokes alone; RunInvokes calls them
        // whether or not the behaviour is runnable.
        routines_.StopOwnedBy(&b);
        b.OnDisable();
    }
}

template <class Fn>
void Engine::ForEachBehaviour(Fn&& fn) {
    // Behaviours added during the pass wait for the next one; destroyed ones leave a null.
    size_t n = behaviours_.size();
    // Goes by index because a call may append to behaviours_ and move its storage. The flags are
    // tested at the moment of each call, so a behaviour disabled by an earlier one is skipped in
    // the same pass.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->runnable_ && b->started_) fn(*b);
    }
}

// Run twice a frame, before the fixed steps and before Update, so a behaviour has its Start before
// either. One added during the first run starts in the second; one added during the second waits
// for the next frame.
void Engine::RunStarts() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->runnable_ && !b->started_) {
            b->started_ = true;
            b->Start();
        }
    }
}

void Engine::AddInvoke(Behaviour& b, std::string_view op, float delay, float repeat) {
    // An unknown name is reported, yet the invoke is still queued.
    if (reportUnknownOperations_ && !(b.typeInfo() && b.typeInfo()->FindOperation(op))) UnknownOperation(op, b.gameObject());
    invokes_.push_back({&b, std::string(op), time_.time + std::max(0.f, delay), repeat, false});
}

void Engine::CancelInvokes(const Behaviour& b, std::string_view op) {
    // Only marks the entries: RunInvokes may be walking the list by index, and erases them when
    // its walk is over.
    for (auto& inv : invokes_)
        if (inv.target.get() == &b && (op.empty() || inv.op == op)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour& b, std::string_view op) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.target.get() == &b && (op.empty() || inv.op == op);
    });
}

void Engine::UnknownOperation(std::string_view operation, const GameObject& where) {
    if (!reportUnknownOperations_) return;
    // Reported once per operation name, whichever object it was asked of, so a repeating invoke
    // does not flood the log.
    if (std::find(reportedOperations_.begin(), reportedOperations_.end(), operation) != reportedOperations_.end()) return;
    reportedOperations_.emplace_back(operation);
    log_->Error("no operation '" + std::string(operation) + "' on '" + where.Path() + "'");
}

void Engine::RunInvokes() {
    // Invokes added by the calls below lie beyond n and wait for the next frame, even with no
    // delay.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        Behaviour* target = invokes_[i].target.get();
        if (!target) {
            invokes_[i].cancelled = true;
            continue;
        }
        // The slack lets a call through when rounding leaves the clock a hair short. With due at
        // 1.00 and time at 1.05, a repeat of 0.5 is next due at 1.5, while a repeat of 0.01 is
        // pulled up to 1.05 and the missed calls are dropped.
        if (time_.time + kStepSlack < invokes_[i].due) continue;
        // At most one call per frame, also for a repeat shorter than the frame.
        if (invokes_[i].repeat > 0)
            invokes_[i].due = std::max(invokes_[i].due + invokes_[i].repeat, time_.time);
        else
            invokes_[i].cancelled = true;
        // The call may add invokes and move the vector; the scratch keeps its room, so a
        // repeated call does not allocate for its name.
        invokeOp_.assign(invokes_[i].op);
        // The entry was rescheduled or marked before this call, so a CancelInvokes from inside the
        // operation sticks and is not overwritten afterwards.
        target->CallOperation(invokeOp_);
    }
    std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
}

void Engine::RunTimedDestroys() {
    std::vector<Ref<GameObject>>& due = dueDestroys_;
    due.clear();
    // Due targets are gathered first and destroyed after, because a hook may ask for another
    // delayed destroy and grow timedDestroys_ during the erase. They are held as Refs since
    // destroying one may take others with it.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
        if (!d.target) return true;
        if (time_.time + kStepSlack < d.due) return false;
        due.push_back(d.target);
        return true;
    });
    for (size_t i = 0; i < due.size(); ++i) Destroy(due[i].get());
    due.clear();
}

// Must run when no pass is walking behaviours_ or using raw pointers to destroyed objects, as it
// frees the memory and renumbers the slots.
void Engine::FreeDestroyed() {
    for (auto& go : objects_) {
        auto& comps = go->components_;
        if (std::any_of(comps.begin(), comps.end(), [](const auto& c) { return !c->alive(); }))
            std::erase_if(comps, [](const auto& c) { return !c->alive(); });
    }
    graveyard_.clear();
    if (behavioursHaveHoles_) {
        std::erase(behaviours_, nullptr);
        // After the holes close, [a, null, c] becomes [a, c], and c must learn that its slot is
        // now 1, or TearDown would clear the wrong entry.
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<uint32_t>(i);
        behavioursHaveHoles_ = false;
    }
}

// ---- frame loop ----

void Engine::Frame(double unscaledSeconds) {
    RC_ASSERT(!inFrame_, "a frame was started from inside a frame");
    inFrame_ = true;
    // Sums stay in double so that long runs of 1/60 s frames add up exactly enough.
    double real = std::max(0.0, unscaledSeconds);
    // Only the scaled clock is capped: a 0.5 s hitch with a maximum of 0.1 and a timeScale of 2
    // moves game time by 0.2, while the unscaled clocks take the full 0.5. A negative timeScale
    // counts as 0.
    double scaledD = std::min(real, double(time_.maximumDeltaTime)) * std::max(0.f, time_.timeScale);
    float scaled = static_cast<float>(scaledD);
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(real);
    time_.unscaledTime += real;
    time_.realtimeSinceStartup += real;
    time_.deltaTime = scaled;
    time_.time += scaledD;

    for (EngineSystem* s : systems_) s->BeginFrame(*this);
    RunStarts();

    fixedAccumulator_ += scaledD;
    const double step = time_.fixedDeltaTime;
    // A remainder carries over: 0.05 s of frame time at a step of 0.02 runs two steps and keeps
    // 0.01. A step of zero or less runs none, where the loop would otherwise not end.
    while (step > 0 && fixedAccumulator_ + kStepSlack >= step) {
        fixedAccumulator_ -= step;
        time_.inFixedStep = true;
        // Code run in a fixed step reads the step length from deltaTime; the frame's own value is
        // put back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = scaled;
    }

    RunStarts();
    RunUpdatePass();
    RunInvokes();
    routines_.ResumeAfterUpdate(routineNow());
    ForEachBehaviour([](Behaviour& b) { b.LateUpdate(); });
    for (EngineSystem* s : systems_) s->Render(*this);
    routines_.ResumeEndOfFrame(routineNow());
    // Placed just ahead of FreeDestroyed, so objects whose time is up are freed in the same frame.
    RunTimedDestroys();
    FreeDestroyed();
    for (EngineSystem* s : systems_) s->EndFrame(*this);
    inFrame_ = false;
    // Runs with inFrame_ cleared, when none of the passes above is under way.
    scenes_->ProcessPending();
}

void Engine::RunUpdatePass() {
    ForEachBehaviour([](Behaviour& b) { b.Update(); });
}

void Engine::SetApplicationPaused(bool paused) {
    // Taken as Refs, since a hook may destroy other behaviours or add new ones. Unlike the frame
    // passes, this also reaches behaviours that have not had their Start.
    std::vector<Ref<Behaviour>> all(behaviours_.begin(), behaviours_.end());
    for (auto& b : all)
        if (b && b->runnable_) b->OnApplicationPause(paused);
    for (EngineSystem* s : systems_) s->ApplicationPause(*this, paused);
}

void Engine::SetApplicationFocus(bool focused) {
    std::vector<Ref<Behaviour>> all(behaviours_.begin(), behaviours_.end());
    for (auto& b : all)
        if (b && b->runnable_) b->OnApplicationFocus(focused);
}

void Engine::Quit(int exitCode) {
    // The first request decides the exit code; it only sets flags and lets the current frame
    // finish.
    if (quitRequested_) return;
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Engine::Shutdown() {
    if (quitHooksRun_) return;
    // Set before the hooks, so a Shutdown called from one of them returns at once. Objects are not
    // destroyed here; the destructor does that.
    quitHooksRun_ = true;
    std::vector<Ref<Behaviour>> all(behaviours_.begin(), behaviours_.end());
    for (auto& b : all)
        if (b && b->runnable_) b->OnApplicationQuit();
    for (EngineSystem* s : systems_) s->ApplicationQuit(*this);
}

void Engine::Fail(std::string message) {
    log_->Error(message);
    // Keeps the first failure, with later ones only logged. The exit code becomes 1 even after an
    // earlier Quit(0), and a later Quit cannot change it back.
    if (failure_.empty()) failure_ = message;
    quitRequested_ = true;
    exitCode_ = 1;
}

} // namespace rc
