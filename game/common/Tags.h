/*
 * Gathers the tag strings in one place, so code that compares tags shares a single spelling with
 * the level content. They are compile-time views of literals: they own nothing and stay valid for
 * the whole run. Changing a value also means changing the content that carries it.
 */
#pragma once
#include <string_view>

namespace game {

// The contact and zone vocabulary of level content; compared exactly.
struct Tags {
    static constexpr std::string_view BoxSound = "BoxSound";
    static constexpr std::string_view pipeSound = "pipeSound";
    static constexpr std::string_view pipeRollingSound = "pipeRollingSound";
    static constexpr std::string_view BridgeRamp = "BridgeRamp";
    static constexpr std::string_view Damp = "Damp";
    static constexpr std::string_view Jump = "Jump";
    // Letter case is part of the value: "Lift" would not match.
    static constexpr std::string_view lift = "lift";
    static constexpr std::string_view pendulum = "pendulum";
    static constexpr std::string_view SphereHurdle = "SphereHurdle";
    static constexpr std::string_view bomb = "bomb";
    static constexpr std::string_view myball = "myball";
    static constexpr std::string_view car = "car";
    static constexpr std::string_view glass = "glass";
    static constexpr std::string_view fruit = "fruit";
    static constexpr std::string_view wood = "wood";
    // A tag of its own: an exact comparison with "wood" does not cover it.
    static constexpr std::string_view wood2 = "wood2";
    static constexpr std::string_view tutorial = "tutorial";
    static constexpr std::string_view WinBar = "WinBar";
    static constexpr std::string_view PickUp = "PickUp";
    static constexpr std::string_view CheckPoint = "CheckPoint";
    // The double n belongs to the value and has to be the same in content.
    static constexpr std::string_view bowlingPinn = "bowlingPinn";
};

} // namespace game
