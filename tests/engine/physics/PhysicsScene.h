#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

// An engine with the physics service, and builders for the usual bodies. Every frame is one
// fixed step of 0.02 s.
class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() : engine(CapturingConfig(log)) {
        RegisterPhysicsTypes(engine.types());
        InstallPhysics(engine);
        physics = engine.Service<Physics>();
    }

    // A static box; with size 1 the object's scale is the box.
    GameObject* Box(const std::string& name, Vec3 position, Vec3 scale, Transform* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        go->AddComponent<BoxCollider>();
        return go;
    }
    // A 100 x 1 x 100 floor whose top is at y = 0.
    GameObject* Floor(const std::string& name = "floor") { return Box(name, Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }

    GameObject* Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>();
        return go;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02);
    }

    Log log;
    Engine engine;
    Physics* physics = nullptr;
};

// Writes every contact and trigger callback as "<receiver>: <what> <other object>".
struct ContactLog : Behaviour {
    std::vector<std::string>* out = nullptr;
    std::string label;

    void Say(const std::string& what, const GameObject& other) {
        if (out) out->push_back(label + ": " + what + " " + other.name);
    }
    void OnCollisionEnter(const Collision& c) override { Say("enter", c.collider->gameObject()); }
    void OnCollisionStay(const Collision& c) override { Say("stay", c.collider->gameObject()); }
    void OnCollisionExit(const Collision& c) override { Say("exit", c.collider->gameObject()); }
    void OnTriggerEnter(Collider& c) override { Say("trigger enter", c.gameObject()); }
    void OnTriggerStay(Collider& c) override { Say("trigger stay", c.gameObject()); }
    void OnTriggerExit(Collider& c) override { Say("trigger exit", c.gameObject()); }
};

inline ContactLog* Listen(GameObject* go, std::vector<std::string>& out, std::string label = {}) {
    auto* l = go->AddComponent<ContactLog>();
    l->out = &out;
    l->label = label.empty() ? go->name : label;
    return l;
}

// Consecutive repeats collapse into one line: the order of kinds of events, not their counts.
inline std::vector<std::string> Runs(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (out.empty() || out.back() != l) out.push_back(l);
    return out;
}

} // namespace rc::test
