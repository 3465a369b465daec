/*
 * Gives the sound effects fixed names that callers pass to NewVolumerControllers::Play, which
 * looks for an equal string in the player's SFX_Names list. A name missing from that list plays
 * nothing and raises no error, so the spelling here and in the list must match exactly, including
 * case.
 */
#pragma once
#include <array>
#include <string_view>

namespace game {

// The sound-effect vocabulary: each name is its own value.
class Audio {
public:
    Audio() {}
    // A new name also needs an entry in kAll and a larger array size: more than 19 entries do not
    // compile, and fewer leave empty views at the end.
    static constexpr std::string_view COIN = "COIN";
    static constexpr std::string_view BUTTON = "BUTTON";
    static constexpr std::string_view WIN = "WIN";
    static constexpr std::string_view LOSE = "LOSE";
    static constexpr std::string_view BOX = "BOX";
    static constexpr std::string_view BEACHBALL = "BEACHBALL";
    static constexpr std::string_view ROLLING = "ROLLING";
    static constexpr std::string_view PIPESOUND = "PIPESOUND";
    static constexpr std::string_view PIPEROLLING = "PIPEROLLING";
    static constexpr std::string_view RESPAWN = "RESPAWN";
    static constexpr std::string_view DAMP = "DAMP";
    static constexpr std::string_view JUMP = "JUMP";
    static constexpr std::string_view FIREWORK = "FIREWORK";
    static constexpr std::string_view SPHERE = "SPHERE";
    static constexpr std::string_view CHECKPOINT = "CHECKPOINT";
    static constexpr std::string_view BACKBUTTON = "BACKBUTTON";
    static constexpr std::string_view BOWLINGPINNS = "BOWLINGPINNS";
    // ballSelection::BuyBall plays this on a sale, and NOCOINS when the balance is below the
    // price.
    static constexpr std::string_view PURCHASEBALL = "PURCHASEBALL";
    static constexpr std::string_view NOCOINS = "NOCOINS";

    // In declared order.
    static constexpr std::array<std::string_view, 19> kAll{COIN,   BUTTON,     WIN,          LOSE,         BOX,
                                                           BEACHBALL, ROLLING, PIPESOUND,    PIPEROLLING,  RESPAWN,
                                                           DAMP,   JUMP,       FIREWORK,     SPHERE,       CHECKPOINT,
                                                           BACKBUTTON, BOWLINGPINNS, PURCHASEBALL, NOCOINS};
};

} // namespace game
