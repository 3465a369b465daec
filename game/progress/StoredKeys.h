#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace game {

// Every key the game stores, its type and its value when absent. Composite keys are a prefix
// and a decimal index ("Ball3", "Level12", "ballSelected6"). Readers with a default of their
// own ("Coins" in play, the volume sliders) pass it at the read.
struct StoredKeys {
    enum class Kind { Integer, Float, Presence };
    struct Key {
        std::string_view name;
        Kind kind;
        float absent;      // what a plain read gives when the key is absent
        bool composite;    // name is a prefix followed by an index
    };

    static constexpr std::string_view Coins = "Coins";
    static constexpr std::string_view level = "level";
    static constexpr std::string_view firstuse = "firstuse";
    static constexpr std::string_view ballSelected = "ballSelected";
    static constexpr std::string_view BallPrefix = "Ball";
    static constexpr std::string_view BallSelectedPrefix = "ballSelected";
    static constexpr std::string_view NotFirstRun = "Not First Run";
    static constexpr std::string_view LevelPrefix = "Level";
    static constexpr std::string_view SelectedLevel = "SelectedLevel";
    static constexpr std::string_view _levelCompleted = "_levelCompleted";
    static constexpr std::string_view NaturalMode = "NaturalMode";
    static constexpr std::string_view NightMode = "NightMode";
    static constexpr std::string_view MusicSlider = "MusicSlider";
    static constexpr std::string_view SFXSlider = "SFXSlider";
    static constexpr std::string_view musicPreviusValue = "musicPreviusValue";
    static constexpr std::string_view sfxPreviusValue = "sfxPreviusValue";
    static constexpr std::string_view _musicDisableBool = "_musicDisableBool";
    static constexpr std::string_view _SFXDisableBool = "_SFXDisableBool";
    static constexpr std::string_view mDisable = "mDisable";
    static constexpr std::string_view sfxDisable = "sfxDisable";
    static constexpr std::string_view musicList = "musicList";

    static constexpr int kBallOwned = 2;  // "Ball" + index holds 2 when that ball is owned

    static constexpr std::array<Key, 21> kAll{{
        {Coins, Kind::Integer, 0, false},
        {level, Kind::Integer, 0, false},
        {firstuse, Kind::Integer, 0, false},
        {ballSelected, Kind::Integer, 0, false},
        {BallPrefix, Kind::Integer, 0, true},
        {BallSelectedPrefix, Kind::Presence, 0, true},
        {NotFirstRun, Kind::Integer, 0, false},
        {LevelPrefix, Kind::Integer, 0, true},
        {SelectedLevel, Kind::Integer, 0, false},
        {_levelCompleted, Kind::Integer, 0, false},
        {NaturalMode, Kind::Integer, 0, false},
        {NightMode, Kind::Integer, 0, false},
        {MusicSlider, Kind::Float, 0, false},
        {SFXSlider, Kind::Float, 0, false},
        {musicPreviusValue, Kind::Float, 0, false},
        {sfxPreviusValue, Kind::Float, 0, false},
        {_musicDisableBool, Kind::Integer, 0, false},
        {_SFXDisableBool, Kind::Integer, 0, false},
        {mDisable, Kind::Integer, 0, false},
        {sfxDisable, Kind::Integer, 0, false},
        {musicList, Kind::Integer, 0, false},
    }};

    // The table entry a stored key belongs to ("Ball7" -> the "Ball" prefix), if any.
    static std::optional<Key> Describe(std::string_view key);
};

} // namespace game
