#pragma once
#include <string>

namespace rc {
class Resources;
}

namespace game {

// The app's own addresses, a settings asset of the content ("Settings/App"):
// {"kind": "appLinks", "storePage": "...", "privacyPolicy": "..."}. Both must be addresses the
// opener hands on (http, https or the store's scheme); the loader refuses anything else.
struct AppLinks {
    std::string storePage;      // the app's page in the store: rate controls
    std::string privacyPolicy;  // the privacy policy page

    static constexpr const char* kKind = "appLinks";
    static void RegisterLoader(rc::Resources& resources);
};

} // namespace game
