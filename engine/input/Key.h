#pragma once

namespace rc {

// The keys the game reads. The desktop front end maps its scancodes onto these; the phone's
// back key arrives as Escape.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Escape,
    Back = Escape,
};

inline constexpr int kKeyCount = static_cast<int>(Key::Escape) + 1;

} // namespace rc
