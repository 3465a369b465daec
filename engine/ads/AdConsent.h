#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"

namespace rc {

class AdNetwork;

// The consent component: what the player agreed to, and the form that asks.
class AdConsent {
public:
    // Error text on failure, none on success (which may still be a "no": read CanRequestAds).
    using GatherCallback = std::function<void(std::optional<std::string> error)>;

    explicit AdConsent(AdNetwork& network) : network_(network) {}

    // Whether ads may be requested under the consent known now.
    bool CanRequestAds() const;
    ConsentStatus status() const { return status_; }
    // Brings the consent information up to date and shows the form when one is required; the
    // callback follows on a later frame (on the desktop: once the player answered the form).
    // A second gathering while one is running answers both callbacks with the one outcome.
    void Gather(GatherCallback done);
    // Forgets the stored consent: status Unknown, no ads until the next gathering.
    void Reset();

    bool gathering() const { return !waiting_.empty(); }
    // The form on screen waits for the player (desktop runs).
    bool formShowing() const { return formShowing_; }
    // The player's answer to the form on screen; false when none shows.
    bool AnswerForm(bool consent);

private:
    friend class AdNetwork;
    void Finish(ConsentStatus status, bool canRequest, std::optional<std::string> error);

    AdNetwork& network_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<bool> canRequest_;  // none: as the profile says for a fresh start
    std::vector<GatherCallback> waiting_;
    bool formShowing_ = false;
    int64_t serial_ = 0;  // a reset makes a running gathering's answer moot
};

} // namespace rc
