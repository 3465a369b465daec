/*
 * Polls the back key each frame and turns a press into one panel's closing binding, or into the
 * fallback bindings when no panel takes it. The decoder at the end reads one panel entry from
 * content.
 */
#include "game/progress/BackKeyHandler.h"

#include <span>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace game {

void BackKeyHandler::Update() {
    const rc::Input* input = engine().Service<rc::Input>();
    if (input && input->GetKeyDown(rc::Key::Back)) Back();
}

void BackKeyHandler::Back() {
    for (const BackAction& a : panels) {
        // An unset panel is skipped, and so is one hidden through its parent.
        if (!a.panel || !a.panel->activeInHierarchy()) continue;
        // Already on its way out: the key goes one screen further back.
        if (const auto* t = a.panel->GetComponent<rc::PanelTransition>(); t && t->closing()) continue;
        if (!a.close.operation.empty()) rc::InvokeActions(std::span(&a.close, 1));
        return;
    }
    rc::InvokeActions(otherwise);
}

void BackKeyHandler::Register(rc::TypeRegistry& types) {
    types.Add<BackKeyHandler>("BackKeyHandler").Field("panels", &BackKeyHandler::panels).Field("otherwise", &BackKeyHandler::otherwise);
}

} // namespace game

void rc::FieldCodec<game::BackAction>::Decode(const Json& v, game::BackAction& out, FieldSink& sink, const std::string& path) {
    if (!v.is_object() || !v.contains("panel"))
        return sink.Fail(path, "expected {\"panel\": object path, \"target\": object path, \"operation\": name}");
    FieldCodec<Ref<GameObject>>::Decode(v["panel"], out.panel, sink, path + "/panel");
    // The remaining keys form an ordinary UiAction, decoded from a copy without "panel". An entry
    // with only a panel leaves the binding untouched.
    Json close = v;
    close.erase("panel");
    if (!close.empty()) FieldCodec<UiAction>::Decode(close, out.close, sink, path);
}
