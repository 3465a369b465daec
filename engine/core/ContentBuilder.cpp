/*
 * Turns a JSON scene or template into game objects, all or nothing. The walk creates each object
 * and fills in its components and children, while path_ follows the place in the document for the
 * error lines. Most faults are logged and counted without ending the walk, so one run can report
 * several. Work that needs the whole tree is deferred to Finish, which runs it and then keeps the
 * roots or destroys them. The roots and the error count carry over between calls, so a builder
 * serves one build.
 */
#include "engine/core/ContentBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonReader.h"

namespace rc {

namespace {
// Appends one step to the JSON path being built and takes it off again at the end of the
// scope, so a path costs one growing string however deep the tree is.
class PathStep {
public:
    PathStep(std::string& path, std::string_view step) : path_(path), size_(path.size()) { path_ += step; }
    // Adds the slash itself, while the text form expects it in the step: "/components" and then 3
    // extend "/objects/0" to "/objects/0/components/3".
    PathStep(std::string& path, size_t index) : path_(path), size_(path.size()) {
        path_ += '/';
        path_ += std::to_string(index);
    }
    // Runs during an exception too, so a handler further out finds path_ back at the object it was
    // building and names the right place.
    ~PathStep() { path_.resize(size_); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    std::string& path_;
    size_t size_;
};

// Stops at the first unknown key, so of two misspelt keys in one object only one is reported. The
// callers make sure that j is an object first.
bool HasOnlyKeys(const Json& j, std::initializer_list<std::string_view> keys, std::string& unknown) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto k : keys) known = known || it.key() == k;
        if (!known) {
            unknown = it.key();
            return false;
        }
    }
    return true;
}
} // namespace

ContentBuilder::ContentBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

// The count is what makes Finish discard the build, so a fault logged in some other way would let
// a broken tree through.
void ContentBuilder::Fail(const std::string& jsonPath, const std::string& what) {
    ++errors_;
    engine_.log().Error(file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
}

// For "Ship/Hull/Gun" the root must be named "Ship", and its transform then looks for "Hull/Gun".
// A root of that name without the rest does not end the search, so a later root with the same name
// still gets its turn. A root enters roots_ only once its whole tree is built, which is why
// lookups belong in deferred work.
GameObject* ContentBuilder::FindPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    // Templates may also point at objects already in the scene.
    return engine_.FindPath(path);
}

std::shared_ptr<const void> ContentBuilder::LoadResource(std::type_index type, std::string_view path, std::string& error) {
    return engine_.resources().TryLoad(type, path, error);
}

// The fallback is a phrase that still reads well inside an error line when the type is not
// registered.
std::string ContentBuilder::TypeName(std::type_index type) const {
    const TypeInfo* info = engine_.types().Find(type);
    return info ? info->name : std::string("the referenced component");
}

std::optional<std::vector<GameObject*>> ContentBuilder::BuildScene(const Json& doc) {
    std::string unknown;
    if (!doc.is_object()) {
        Fail("", "a scene must be a JSON object");
        return std::nullopt;
    }
    // No return here: the build has already failed, but going on brings further errors to light in
    // the same run.
    if (!HasOnlyKeys(doc, {"objects", "settings"}, unknown)) Fail("/" + unknown, "unknown key");
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        Fail("/objects", "expected an array of objects");
        return std::nullopt;
    }
    const Json& objects = doc["objects"];
    path_ = "/objects";
    for (size_t i = 0; i < objects.size(); ++i) {
        PathStep step(path_, i);
        if (GameObject* go = GuardedBuildObject(objects[i], nullptr, 0)) roots_.push_back(go);
    }
    if (!Finish()) return std::nullopt;
    return roots_;
}

GameObject* ContentBuilder::BuildTemplate(const Json& doc, Transform* parent) {
    path_.clear();
    if (GameObject* go = GuardedBuildObject(doc, parent, 0)) roots_.push_back(go);
    if (!Finish()) return nullptr;
    // Finish succeeds only with at least one root, so front() is valid here.
    return roots_.front();
}

GameObject* ContentBuilder::GuardedBuildObject(const Json& j, Transform* parent, int depth) {
    // Decoders check what they read; anything they missed is still one error line at the
    // object being built, and the whole build is discarded.
    try {
        // What still throws out of this call comes from before the object existed, for example
        // from decoding its name; BuildObject catches later faults itself.
        return BuildObject(j, parent, depth);
    } catch (const std::exception& e) {
        Fail(path_, "cannot be read: " + JsonReader::Describe(e));
        return nullptr;
    }
}

bool ContentBuilder::Finish() {
    // References resolve once every object of the file exists, so order in the file is free.
    for (size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
    // Judged only after the deferred work, because that can fail as well, for instance on a
    // reference that finds nothing.
    if (errors_ == 0 && !roots_.empty()) return true;
    // An empty objects array causes no error of its own, so it gets one here and the failure does
    // not go unexplained.
    if (errors_ == 0) Fail("", "no objects");
    Discard();
    return false;
}

void ContentBuilder::Discard() {
    for (GameObject* root : roots_) engine_.DestroyUnbuilt(root);
    roots_.clear();
}

GameObject* ContentBuilder::BuildObject(const Json& j, Transform* parent, int depth) {
    if (!j.is_object()) {
        Fail(path_, "expected an object");
        return nullptr;
    }
    std::string unknown;
    if (!HasOnlyKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children", "note"}, unknown))
        Fail(path_ + "/" + unknown, "unknown key");

    std::string name = "GameObject";
    if (j.contains("name")) FieldCodec<std::string>::Decode(j["name"], name, *this, path_ + "/name");
    GameObject* go = engine_.CreateUnbuilt(name, parent);
    // From here on the object exists and is discarded with the build, so a fault is caught here.
    try {
        FillObject(*go, j, depth);
    } catch (const std::exception& e) {
        Fail(path_, "cannot be read: " + JsonReader::Describe(e));
    }
    // Returned even after a fault, since Discard destroys only what was put in roots_; a null here
    // would leave the object behind.
    return go;
}

void ContentBuilder::FillObject(GameObject& object, const Json& j, int depth) {
    GameObject* go = &object;
    if (j.contains("tag")) FieldCodec<std::string>::Decode(j["tag"], go->tag, *this, path_ + "/tag");
    if (j.contains("layer")) {
        FieldCodec<int32_t>::Decode(j["layer"], go->layer, *this, path_ + "/layer");
        if (go->layer < 0 || go->layer > 31) Fail(path_ + "/layer", "layer must be 0 to 31");
    }
    if (j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::Decode(j["active"], active, *this, path_ + "/active");
        go->activeSelf_ = active;
    }
    if (j.contains("transform")) {
        PathStep step(path_, "/transform");
        ReadTransform(*go, j["transform"]);
    }

    if (j.contains("components")) {
        PathStep step(path_, "/components");
        const Json& comps = j["components"];
        if (!comps.is_array())
            Fail(path_, "expected an array");
        else
            for (size_t i = 0; i < comps.size(); ++i) {
                PathStep item(path_, i);
                BuildComponent(*go, comps[i]);
            }
    }
    if (j.contains("children")) {
        PathStep step(path_, "/children");
        const Json& kids = j["children"];
        // The limit bounds the recursion between FillObject and BuildObject. Roots have depth 0,
        // so with a limit of 2 a grandchild would still be built but could have no children; an
        // empty array is accepted at any depth.
        if (!kids.is_array())
            Fail(path_, "expected an array");
        else if (!kids.empty() && depth >= kMaxChildDepth)
            Fail(path_, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
        else
            for (size_t i = 0; i < kids.size(); ++i) {
                PathStep item(path_, i);
                // The result is not needed: the child hangs under its parent's transform, and only
                // roots are collected.
                BuildObject(kids[i], &go->transform(), depth + 1);
            }
    }
}

void ContentBuilder::ReadTransform(GameObject& go, const Json& j) {
    const std::string& path = path_;
    if (!j.is_object()) return Fail(path, "expected an object");
    std::string unknown;
    if (!HasOnlyKeys(j, {"position", "rotation", "scale"}, unknown)) Fail(path + "/" + unknown, "unknown key");
    Transform& t = go.transform();
    Vec3 v;
    if (j.contains("position")) {
        // Starts from the current value, so any part the decoder leaves alone stays as it was.
        v = t.localPosition();
        FieldCodec<Vec3>::Decode(j["position"], v, *this, path + "/position");
        t.SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
        // v may still hold the position read above; without the reset, parts of it could end up as
        // angles.
        v = Vec3(0);
        FieldCodec<Vec3>::Decode(j["rotation"], v, *this, path + "/rotation");
        t.SetLocalEulerAngles(v);
    }
    if (j.contains("scale")) {
        v = t.localScale();
        FieldCodec<Vec3>::Decode(j["scale"], v, *this, path + "/scale");
        t.SetLocalScale(v);
    }
}

void ContentBuilder::BuildComponent(GameObject& go, const Json& j) {
    // This refers to path_ itself, so it names the component only while no further step is added
    // or removed.
    const std::string& path = path_;
    if (!j.is_object()) return Fail(path, "expected an object");
    std::string unknown;
    if (!HasOnlyKeys(j, {"type", "enabled", "fields"}, unknown)) Fail(path + "/" + unknown, "unknown key");
    if (!j.contains("type") || !j["type"].is_string()) return Fail(path + "/type", "expected a component type name");
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = engine_.types().Find(typeName);
    // A type that has no create function cannot be made from content and is reported like an
    // unknown name.
    if (!type || !type->create) return Fail(path + "/type", "unknown component type '" + typeName + "'");
    Component* c = go.AddComponentByType(*type);
    if (j.contains("enabled")) {
        bool enabled = true;
        FieldCodec<bool>::Decode(j["enabled"], enabled, *this, path + "/enabled");
        // Written directly because SetEnabled would have the engine refresh a behaviour whose
        // object is still being built. On a component that is no behaviour the value is decoded
        // but has no effect.
        if (auto* b = dynamic_cast<Behaviour*>(c)) b->enabled_ = enabled;
    }
    // Without fields the component keeps its defaults, and those have to pass the type's checks as
    // well.
    if (!j.contains("fields")) return RunChecksWhenBuilt(*c, *type, path);
    const Json& fields = j["fields"];
    if (!fields.is_object()) return Fail(path + "/fields", "expected an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        std::string fieldPath = path + "/fields/" + it.key();
        const FieldInfo* f = type->FindField(it.key());
        if (!f) {
            Fail(fieldPath, "unknown field of " + typeName);
            continue;
        }
        // Caught field by field, so one unreadable value does not hide faults in the fields after
        // it.
        try {
            f->decode(*c, it.value(), *this, fieldPath);
        } catch (const std::exception& e) {
            Fail(fieldPath, "cannot be read: " + JsonReader::Describe(e));
        }
    }
    // Comes after the fields, so that work deferred by their decoders is queued ahead of the
    // checks that may depend on it.
    RunChecksWhenBuilt(*c, *type, path);
}

void ContentBuilder::RunChecksWhenBuilt(Component& c, const TypeInfo& type, const std::string& path) {
    if (!checking_) return;
    // The check runs in Finish, when path_ has long moved on, so the path is captured as a copy.
    // The component and the check are held by reference and must still exist then; Finish discards
    // objects only after the deferred work is done.
    for (const ComponentCheck& check : type.checks) Defer([&c, &check, this, path] { check(c, *this, path); });
}

} // namespace rc
