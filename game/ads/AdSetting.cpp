/*
 * Reads ad settings from JSON strictly, so a mistake in the content surfaces when it is loaded.
 * One table of names and member pointers drives both the filling of the fields and the check for
 * unknown keys. The loader registered for .json passes its file to FromFile, which gives back
 * either a completely filled object or null with the error text set.
 */
#include "game/ads/AdSetting.h"

#include <utility>

#include "engine/anim/ContentFault.h"
#include "engine/core/Resources.h"

namespace game {

namespace {
struct TextField {
    const char* name;
    std::string AdSetting::*member;
};
// A new text member needs a row here too; without one a document that names it is refused as
// having an unknown field.
constexpr TextField kFields[] = {
    {"AdmobAppID", &AdSetting::AdmobAppID},
    {"gpAdmobBannerID", &AdSetting::gpAdmobBannerID},
    {"gpAdmobBannerIDlarge", &AdSetting::gpAdmobBannerIDlarge},
    {"gpAdmobInterstitialID1", &AdSetting::gpAdmobInterstitialID1},
    {"gpAdmobRewardedVideoID", &AdSetting::gpAdmobRewardedVideoID},
    {"gpAdmobrewardedinitID", &AdSetting::gpAdmobrewardedinitID},
    {"gpAdmobAppOpenID", &AdSetting::gpAdmobAppOpenID},
};
} // namespace

std::shared_ptr<const AdSetting> AdSetting::FromFile(const std::filesystem::path& file, std::string& error) {
    auto doc = rc::Resources::ReadJson(file, error);
    if (!doc) return nullptr;
    // Sets the error and yields null in one go, so a check can return it directly: a document
    // without AdmobAppID ends in ": /AdmobAppID: missing" after the file's path.
    auto fail = [&](std::string where, const std::string& what) -> std::shared_ptr<const AdSetting> {
        error = file.string();
        error += ": ";
        error += where;
        error += ": ";
        error += what;
        return nullptr;
    };
    if (!doc->is_object() || !doc->contains("kind") || (*doc)["kind"] != "adsettings") return fail("/kind", "not ad settings (\"kind\": \"adsettings\")");
    auto settings = std::make_shared<AdSetting>();
    for (const TextField& f : kFields) {
        std::string where = std::string("/") + f.name;
        if (!doc->contains(f.name)) return fail(where, "missing");
        const rc::Json& v = (*doc)[f.name];
        if (!v.is_string()) return fail(where, "expected a string");
        (*settings).*f.member = v.get<std::string>();
    }
    // By now the required names are known to be present, so this pass finds only extra keys;
    // "kind" has no table row and is let through by hand.
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        bool known = it.key() == "kind";
        for (const TextField& f : kFields) known = known || it.key() == f.name;
        if (!known) return fail(rc::PointerStep(it.key()), "unknown field");
    }
    return settings;
}

void AdSetting::RegisterLoader(rc::Resources& resources) {
    resources.RegisterLoader<AdSetting>({".json"}, [](const std::filesystem::path& file, std::string& error) { return FromFile(file, error); });
}

} // namespace game
