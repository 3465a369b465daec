#include "engine/ui/UiAction.h"

#include <vector>

#include "engine/core/Engine.h"

namespace rc {

bool Resolves(const UiAction& action) {
    const GameObject* go = action.target.get();
    if (!go) return false;
    for (const auto& c : go->components())
        if (c->alive() && c->typeInfo() && c->typeInfo()->FindOperation(action.operation)) return true;
    return false;
}

// A bound control calls its target's operation even while the target object is hidden: a
// "continue" button must reach a ball that the lose panel hid.
void InvokeActions(std::span<const UiAction> actions) {
    std::vector<UiAction> copy(actions.begin(), actions.end());
    for (const UiAction& a : copy) {
        GameObject* go = a.target.get();
        if (!go) continue;
        if (!go->HasOperation(a.operation)) go->engine().UnknownOperation(a.operation, *go);
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->components())
            if (c->alive() && c->typeInfo() && c->typeInfo()->FindOperation(a.operation)) targets.emplace_back(c.get());
        for (auto& c : targets)
            if (c) (*c->typeInfo()->FindOperation(a.operation))(*c);
    }
}

void FieldCodec<UiAction>::Decode(const Json& v, UiAction& out, FieldSink& sink, const std::string& path) {
    if (!v.is_object()) return sink.Fail(path, "expected {\"target\": object path, \"operation\": name}");
    for (const auto& [key, value] : v.items()) {
        if (key == "target") FieldCodec<Ref<GameObject>>::Decode(value, out.target, sink, path + "/target");
        else if (key == "operation") FieldCodec<std::string>::Decode(value, out.operation, sink, path + "/operation");
        else sink.Fail(path + "/" + key, "unknown field");
    }
    if (!v.contains("operation")) return sink.Fail(path, "missing \"operation\"");
    // Play runs nothing for an unknown name; a content check says so, once the target is found.
    if (sink.checking())
        sink.Defer([&out, &sink, path] {
            if (out.target && !out.target->HasOperation(out.operation))
                sink.Fail(path + "/operation", "no operation '" + out.operation + "' on '" + out.target->Path() + "'");
        });
}

} // namespace rc
