#pragma once
#include <span>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

// A control's binding: run `operation` on the behaviours of `target` (by the operation table,
// see GameObject::SendMessage). A gone or inactive target, or an unknown name, runs nothing.
// Content: {"target": "Canvas/GamePlayPanel", "operation": "PauseBtn"}.
struct UiAction {
    Ref<GameObject> target;
    std::string operation;
};

// True when the target is there and one of its components has the operation: for content
// checks (a binding that does not resolve runs nothing, silently).
bool Resolves(const UiAction& action);

// Runs every binding in order. The list is copied first: an operation may change it.
void InvokeActions(std::span<const UiAction> actions);

template <>
struct FieldCodec<UiAction> {
    static void Decode(const Json& v, UiAction& out, FieldSink& sink, const std::string& path);
};

} // namespace rc
