#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/UiAction.h"

namespace game {

// What the back key does while a panel is open: run the binding that closes it. Without a
// target and operation the key does nothing while that panel is up (a loading screen).
// Content: {"panel": "Canvas/Shop", "target": "Canvas/Shop/Close", "operation": "Switch"}.
struct BackAction {
    rc::Ref<rc::GameObject> panel;
    rc::UiAction close;
};

// The phone's back key (Escape on the desktop) goes one screen back: the first panel of
// `panels` that is open (topmost first) is closed by its binding; with none open, `otherwise`
// runs (the menu's quit confirmation).
class BackKeyHandler : public rc::Behaviour {
public:
    std::vector<BackAction> panels;       // = none  topmost first
    std::vector<rc::UiAction> otherwise;  // = none  with no panel open

    void Update() override;
    // What one press does now, as Update does it on the key.
    void Back();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game

template <>
struct rc::FieldCodec<game::BackAction> {
    static void Decode(const Json& v, game::BackAction& out, FieldSink& sink, const std::string& path);
};
