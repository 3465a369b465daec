#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace rc {

class Engine;
class GameObject;
class Transform;

// Builds objects from content JSON (a scene's object list or one template) without running
// any lifecycle hook. Every fault is one error line "<file>: <JSON path>: <what>"; a build with
// faults is discarded whole, so nothing half-made ever runs.
class ContentBuilder final : public FieldSink {
public:
    // Objects nested deeper than this under one root are a content error: building them
    // recurses, and no real scene comes near it.
    static constexpr int kMaxChildDepth = 64;

    ContentBuilder(Engine& engine, std::string file);

    // {"objects": [...], "settings": {...}}: the roots, or nothing when the scene has faults.
    std::optional<std::vector<GameObject*>> BuildScene(const Json& doc);
    // One object tree under parent, its transform local to the parent; null on faults.
    GameObject* BuildTemplate(const Json& doc, Transform* parent);
    int errorCount() const { return errors_; }
    // Content checks: also verify operation names and resource paths held in strings, which
    // play finds wrong only when they are used.
    void SetChecking(bool on) { checking_ = on; }
    bool checking() const override { return checking_; }

    void Fail(const std::string& jsonPath, const std::string& what) override;
    void Defer(std::function<void()> resolve) override { deferred_.push_back(std::move(resolve)); }
    GameObject* FindPath(std::string_view path) override;
    std::shared_ptr<const void> LoadResource(std::type_index type, std::string_view path, std::string& error) override;
    std::string TypeName(std::type_index type) const override;

private:
    // Each reads the value at path_ (the JSON path of j).
    GameObject* GuardedBuildObject(const Json& j, Transform* parent, int depth);
    GameObject* BuildObject(const Json& j, Transform* parent, int depth);
    void FillObject(GameObject& go, const Json& j, int depth);
    void ReadTransform(GameObject& go, const Json& j);
    void BuildComponent(GameObject& go, const Json& j);
    void RunChecksWhenBuilt(Component& c, const TypeInfo& type, const std::string& path);
    bool Finish();
    void Discard();

    Engine& engine_;
    std::string file_;
    std::string path_;  // JSON path of the value being read
    std::vector<GameObject*> roots_;
    std::vector<std::function<void()>> deferred_;
    int errors_ = 0;
    bool checking_ = false;
};

} // namespace rc
