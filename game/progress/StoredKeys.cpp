/*
 * Finds the table entry of a stored key: an exact plain name wins, otherwise the longest composite
 * prefix followed by a decimal index.
 */
#include "game/progress/StoredKeys.h"

#include <algorithm>
#include <cctype>

namespace game {

std::optional<StoredKeys::Key> StoredKeys::Describe(std::string_view key) {
    for (const Key& k : kAll)
        if (!k.composite && k.name == key) return k;
    // Longest prefix first: "ballSelected6" is the presence key, not "ball..." anything else.
    std::optional<Key> best;
    for (const Key& k : kAll) {
        // A bare prefix is skipped, so index below has at least one character for front().
        if (!k.composite || key.size() <= k.name.size() || key.substr(0, k.name.size()) != k.name) continue;
        std::string_view index = key.substr(k.name.size());
        bool digits = std::all_of(index.begin(), index.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        // "Ball0" passes but "Ball07" does not.
        bool canonical = index == "0" || index.front() != '0';
        if (digits && canonical && (!best || k.name.size() > best->name.size())) best = k;
    }
    return best;
}

} // namespace game
