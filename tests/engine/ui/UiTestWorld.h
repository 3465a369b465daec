#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "tests/support/TestEngine.h"

namespace rc {
inline void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }
} // namespace rc

namespace rc::test {

// Records the operations the controls call, and what the UI tells gameplay in Update.
struct UiRecorder : Behaviour {
    std::vector<std::string> calls;
    std::vector<bool> overUi;  // PointerOverUi(0) as seen in each Update while finger 0 is down
    void Pause() { calls.push_back("Pause"); }
    void Changed() { calls.push_back("Changed"); }
    void Update() override {
        Input* in = engine().Service<Input>();
        if (in && in->touchCount() > 0) overUi.push_back(engine().Service<UiSystem>()->PointerOverUi(0));
    }
};

// Reads the drag in the handler's own operations, the way a behaviour beside it would.
struct DragReader : Behaviour {
    std::vector<std::string> seen;
    void Begin() { seen.push_back("begin"); }
    void Drag() {
        Vec2 d = gameObject().GetComponent<DragHandler>()->dragDelta();
        seen.push_back("drag " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    }
    void End() { seen.push_back("end"); }
};

// Where an element sits in its parent, in reference pixels.
struct Placement {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 scale{1, 1};
    Vec2 shift{0, 0};  // the transform's local position
};

// A box at fixed reference pixels from the parent's lower-left corner.
inline Placement Box(float x0, float y0, float x1, float y1) { return {{0, 0}, {0, 0}, {x0, y0}, {x1, y1}}; }

// An engine with input, the UI service and types, and a recorder to bind to.
struct UiWorld {
    Log log;
    Engine engine{CapturingConfig(log)};
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    UiRecorder* recorder = nullptr;

    explicit UiWorld(Vec2 screen = {1080, 1920}) {
        InstallInput(engine);
        InstallUi(engine);
        RegisterUiTypes(engine.types());
        engine.types().Add<UiRecorder>("UiRecorder").Op("Pause", &UiRecorder::Pause).Op("Changed", &UiRecorder::Changed);
        engine.types().Add<DragReader>("DragReader").Op("OnBeginDrag", &DragReader::Begin).Op("OnDrag", &DragReader::Drag).Op("OnEndDrag", &DragReader::End);
        input = engine.Service<Input>();
        ui = engine.Service<UiSystem>();
        input->screenSize = screen;
        recorder = engine.CreateObject("Recorder")->AddComponent<UiRecorder>();
    }
    GameObject* MakeCanvas(float match = 0, const char* name = "Canvas") {
        GameObject* go = engine.CreateObject(name);
        go->AddComponent<Canvas>()->matchWidthOrHeight = match;
        return go;
    }
    GameObject* Element(const char* name, GameObject* parent, const Placement& p) {
        GameObject* go = engine.CreateObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->offsetMin = p.offsetMin;
        rt->offsetMax = p.offsetMax;
        rt->pivot = p.pivot;
        go->transform().SetLocalScale({p.scale.x, p.scale.y, 1});
        go->transform().SetLocalPosition({p.shift.x, p.shift.y, 0});
        return go;
    }
    GameObject* ImageAt(const char* name, GameObject* parent, const Placement& p, bool raycast = true) {
        GameObject* go = Element(name, parent, p);
        go->AddComponent<Image>()->raycastTarget = raycast;
        return go;
    }
    UiAction Bind(const char* op) const { return UiAction{Ref<GameObject>(&recorder->gameObject()), op}; }
    void Frame(int n = 1) { Frames(engine, n); }
    int Count(const std::string& op) const {
        int n = 0;
        for (const auto& c : recorder->calls) n += c == op;
        return n;
    }
};

} // namespace rc::test
