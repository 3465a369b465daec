/*
 * Registers a JSON loader that yields a filled AppLinks, or null with an error giving the file,
 * the place in it and the reason. The kind is checked first, then unknown keys, then each address,
 * and the first failure ends the load.
 */
#include "game/progress/AppLinks.h"

#include "engine/core/Resources.h"
#include "engine/platform/UrlOpener.h"

namespace game {

void AppLinks::RegisterLoader(rc::Resources& resources) {
    resources.RegisterLoader<AppLinks>({".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const AppLinks> {
        auto doc = rc::Resources::ReadJson(file, error);
        if (!doc) return nullptr;
        auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<const AppLinks> {
            error = file.string() + ": " + where + ": " + what;
            return nullptr;
        };
        if (!doc->is_object() || !doc->contains("kind") || (*doc)["kind"] != kKind) return fail("/kind", "not app links (\"kind\": \"appLinks\")");
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (it.key() != "kind" && it.key() != "storePage" && it.key() != "privacyPolicy") return fail("/" + it.key(), "unknown key");
        auto links = std::make_shared<AppLinks>();
        // Each pair ties a key to the member it fills, so both addresses pass the same checks. A
        // missing key fails just as a non-string value does.
        for (auto [key, out] : {std::pair{"storePage", &links->storePage}, std::pair{"privacyPolicy", &links->privacyPolicy}}) {
            const std::string where = std::string("/") + key;
            if (!doc->contains(key) || !(*doc)[key].is_string()) return fail(where, "expected an address as a string");
            *out = (*doc)[key].get<std::string>();
            if (!rc::UrlOpener::Allowed(*out)) return fail(where, "'" + *out + "' is not an http, https or market address");
        }
        return links;
    });
}

} // namespace game
