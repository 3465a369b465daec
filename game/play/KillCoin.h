#pragma once
#include <string_view>

#include "engine/core/Core.h"

namespace game {

// A 2D coin collected by touching an object tagged "Coin"; untouched, it goes by itself
// after two seconds.
//
// The physics has no 2D contacts, so the touch has a public entry for whoever detects it
// (OnCollisionEnter2D); 3D contacts and trigger entries with a "Coin" object count the same,
// so a coin given a 3D collider works without extra wiring.
class KillCoin : public rc::Behaviour {
public:
    static constexpr std::string_view kCoinTag = "Coin";
    static constexpr float kLifeSeconds = 2;

    bool killed = false;  // = false  set once the coin is collected

    void Start() override;
    void OnCollisionEnter2D(rc::GameObject& other);
    void OnCollisionEnter(const rc::Collision& collision) override;
    void OnTriggerEnter(rc::Collider& other) override;
    void DestroyCoin();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
