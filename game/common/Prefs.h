#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// The game's door to the stored settings: the eight store operations, read from memory.
// Without a store service (a bare test engine) reads give their defaults and writes vanish.
class Prefs {
public:
    explicit Prefs(rc::Engine& engine) : store_(engine.Service<rc::KeyValueStore>()) {}

    int32_t GetInt(std::string_view key, int32_t def = 0) const { return store_ ? store_->GetInt(key, def) : def; }
    void SetInt(std::string_view key, int32_t value) {
        if (store_) store_->SetInt(key, value);
    }
    // Adds to an integer counter ("level", "Coins"), stopping at the int32 range instead of
    // wrapping round to the other end. Returns the stored value.
    int32_t AddInt(std::string_view key, int64_t amount, int32_t def = 0) {
        const int64_t sum = static_cast<int64_t>(GetInt(key, def)) + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
        const auto value = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        SetInt(key, value);
        return value;
    }
    float GetFloat(std::string_view key, float def = 0.f) const { return store_ ? store_->GetFloat(key, def) : def; }
    void SetFloat(std::string_view key, float value) {
        if (store_) store_->SetFloat(key, value);
    }
    bool HasKey(std::string_view key) const { return store_ && store_->HasKey(key); }
    void Save() {
        if (store_) store_->Save();
    }

    // "Ball" + 3 -> "Ball3": a prefix and a decimal index without padding.
    static std::string Composite(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

private:
    rc::KeyValueStore* store_;
};

} // namespace game
