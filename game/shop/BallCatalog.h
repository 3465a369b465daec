#pragma once
#include <array>
#include <cstdint>

#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"

namespace game {

// The shop's balls by carousel index: what each costs, which can be bought and which are
// owned. The shop, its shortfall panel and the gameplay ball all decide by these rules, so a
// ball the shop would not sell is never played.
struct BallCatalog {
    static constexpr int kCount = 14;
    static constexpr std::array<int32_t, kCount> kPrices{0,     4500,  6000,  7500,  9000,  11500, 12000,
                                                         20000, 30000, 40000, 50000, 60000, 70000, 80000};
    static constexpr int kComingSoon = 7;   // shown with the coming-soon overlay; not for sale yet
    static constexpr int kLastForSale = 11; // the balls after it are not for sale

    static constexpr bool InRange(int index) { return index >= 0 && index < kCount; }
    static constexpr int32_t Price(int index) { return InRange(index) ? kPrices[static_cast<size_t>(index)] : 0; }
    // Ball 0 is given, the coming-soon ball and the ones after kLastForSale cannot be bought.
    static constexpr bool ForSale(int index) { return index >= 0 && index <= kLastForSale && index != kComingSoon; }

    // Ball 0 always; another ball when it is for sale and its "Ball" + index key holds 2. A
    // stored 2 for a ball the shop never sold (a hand-edited save) does not make it owned.
    static bool Owned(const Prefs& prefs, int index) {
        if (index == 0) return true;
        return ForSale(index) && prefs.GetInt(Prefs::Composite(StoredKeys::BallPrefix, index)) == StoredKeys::kBallOwned;
    }
    // The stored "ballSelected" when it names an owned ball of the carousel, else ball 0.
    static int Chosen(const Prefs& prefs) {
        const int32_t stored = prefs.GetInt(StoredKeys::ballSelected);
        return InRange(stored) && Owned(prefs, stored) ? stored : 0;
    }
};

} // namespace game
