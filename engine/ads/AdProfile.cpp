/*
 * Turns a JSON profile into an AdProfile, or into the defaults if anything in it is wrong. Load
 * resolves the name to a file and reads it, and Parse runs a ProfileReader over the document. The
 * reader starts from a default profile and overwrites just the members the JSON gives, so a
 * profile lists only what differs. Faults gather in one vector shared by Parse and the reader, and
 * a single entry there discards the whole result through Fallback.
 */
#include "engine/ads/AdProfile.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/platform/FileReader.h"
#include "engine/platform/Log.h"

namespace rc {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// An explicit canRequestAds wins over the outcome: Declined with canRequestAds true still allows
// ads, and Obtained with false does not.
bool AdProfile::CanRequestAfterGathering() const {
    if (canRequestAds) return *canRequestAds;
    return consent == ConsentOutcome::NotRequired || consent == ConsentOutcome::Obtained;
}

namespace {

constexpr double kMaxSeconds = 24 * 3600;  // a latency or a time on screen past a day is a typo
constexpr size_t kMaxFileBytes = 1u << 20;  // a profile is a few hundred bytes

// Walks one profile document, noting each fault as "<file>: <JSON path>: <what>".
class ProfileReader {
public:
    ProfileReader(const std::string& file, std::vector<std::string>& faults) : file_(file), faults_(faults) {}

    // The root has an empty path and is printed as "/". A nested fault reads like "slow.json:
    // /consent/latency: expected a number of seconds".
    void Fault(const std::string& path, const std::string& what) { faults_.push_back(file_ + ": " + (path.empty() ? "/" : path) + ": " + what); }

    // False means only that j is not an object, so its members must not be looked up. An unknown
    // key is a fault but still returns true, so one run reports the other mistakes too.
    bool Object(const Json& j, const std::string& path, std::initializer_list<std::string_view> keys) {
        if (!j.is_object()) {
            Fault(path, "expected an object");
            return false;
        }
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : keys) known = known || k == key;
            if (!known) Fault(path + "/" + key, "unknown key");
        }
        return true;
    }

    // Like the other value readers, leaves out untouched on a fault, so the caller's default stays
    // in place.
    void Bool(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Fault(path, "expected true or false");
        out = j.get<bool>();
    }

    void Seconds(const Json& j, const std::string& path, double& out) {
        if (!j.is_number()) return Fault(path, "expected a number of seconds");
        double v = j.get<double>();
        // The finite test is needed because NaN fails both comparisons and would otherwise pass as
        // in range.
        if (!std::isfinite(v) || v < 0 || v > kMaxSeconds) return Fault(path, "expected seconds from 0 to 86400");
        out = v;
    }

    void Text(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fault(path, "expected a string");
        out = j.get<std::string>();
    }

    void Integer(const Json& j, const std::string& path, int64_t& out, int64_t min, int64_t max) {
        // A number written with a fraction counts as floating point, so 1500.0 is refused although
        // it is whole.
        if (!j.is_number_integer()) return Fault(path, "expected an integer");
        // Unsigned values past int64 read as negative: refuse them with the range.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(max)) return Fault(path, "out of range");
        int64_t v = j.get<int64_t>();
        if (v < min || v > max) return Fault(path, "out of range");
        out = v;
    }

    // Absent members keep what out already holds: {"code": 9} for noFill changes the code and
    // keeps the text "No fill."
    void Error(const Json& j, const std::string& path, AdError& out) {
        if (!Object(j, path, {"code", "message"})) return;
        if (j.contains("code")) {
            // Integer writes an int64_t, so the code passes through a local. The limit of 1000000
            // fits an int, so the cast back loses nothing.
            int64_t code = out.code;
            Integer(j["code"], path + "/code", code, 0, 1'000'000);
            out.code = static_cast<int>(code);
        }
        if (j.contains("message")) Text(j["message"], path + "/message", out.message);
    }

    void Consent(const Json& j, const std::string& path, AdProfile& p) {
        if (!Object(j, path, {"outcome", "error", "canRequestAds", "canRequestAdsAtStart", "latency"})) return;
        if (j.contains("outcome")) {
            std::string outcome;
            Text(j["outcome"], path + "/outcome", outcome);
            // A value that is not a string leaves outcome empty and has already been reported by
            // Text. The is_string test on the last branch prevents a second fault for it.
            if (outcome == "notRequired")
                p.consent = ConsentOutcome::NotRequired;
            else if (outcome == "obtained")
                p.consent = ConsentOutcome::Obtained;
            else if (outcome == "declined")
                p.consent = ConsentOutcome::Declined;
            else if (outcome == "error")
                p.consent = ConsentOutcome::Error;
            else if (j["outcome"].is_string())
                Fault(path + "/outcome", "expected notRequired, obtained, declined or error, saw '" + outcome + "'");
        }
        if (j.contains("error")) Text(j["error"], path + "/error", p.consentError);
        if (j.contains("canRequestAds")) {
            bool can = false;
            Bool(j["canRequestAds"], path + "/canRequestAds", can);
            // Assigned only for a real boolean: storing the local's false would fill the optional
            // and override the outcome.
            if (j["canRequestAds"].is_boolean()) p.canRequestAds = can;
        }
        if (j.contains("canRequestAdsAtStart")) Bool(j["canRequestAdsAtStart"], path + "/canRequestAdsAtStart", p.canRequestAdsAtStart);
        if (j.contains("latency")) Seconds(j["latency"], path + "/latency", p.consentLatencySeconds);
    }

    void Format(const Json& j, const std::string& path, AdFormatProfile& f) {
        if (!Object(j, path, {"fill", "noFill", "latency", "showFailure", "expiry"})) return;
        if (j.contains("fill")) Bool(j["fill"], path + "/fill", f.fill);
        if (j.contains("noFill")) Error(j["noFill"], path + "/noFill", f.noFill);
        if (j.contains("latency")) Seconds(j["latency"], path + "/latency", f.latencySeconds);
        // null means the same as leaving the key out: shows succeed.
        if (j.contains("showFailure") && !j["showFailure"].is_null()) {
            // Filled in before reading, so {} gives code 8 with this message and {"code": 20}
            // replaces only the code.
            AdError e{ad_error::kShowFailed, "The ad could not be shown."};
            Error(j["showFailure"], path + "/showFailure", e);
            f.showFailure = e;
        }
        if (j.contains("expiry")) Seconds(j["expiry"], path + "/expiry", f.expirySeconds);
    }

    void Profile(const Json& j, AdProfile& p) {
        if (!Object(j, "", {"consent", "initialization", "formats", "paid", "reward", "rewardedSeconds", "minimumSeconds"})) return;
        if (j.contains("consent")) Consent(j["consent"], "/consent", p);
        if (j.contains("initialization")) {
            const Json& init = j["initialization"];
            if (Object(init, "/initialization", {"succeeds", "latency"})) {
                if (init.contains("succeeds")) Bool(init["succeeds"], "/initialization/succeeds", p.initializes);
                if (init.contains("latency")) Seconds(init["latency"], "/initialization/latency", p.initLatencySeconds);
            }
        }
        if (j.contains("formats")) {
            const Json& formats = j["formats"];
            if (Object(formats, "/formats", {"banner", "interstitial", "rewarded", "appOpen"})) {
                for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
                    // The lookup key comes from AdFormatName and must match the list passed to
                    // Object above. A name changed in one place only would be reported as unknown
                    // or never read.
                    std::string key(AdFormatName(f));
                    if (formats.contains(key)) Format(formats[key], "/formats/" + key, p.format(f));
                }
            }
        }
        if (j.contains("paid") && Object(j["paid"], "/paid", {"value", "currency"})) {
            // The value is in micros, so 1500 stands for 0.0015 of the currency.
            if (j["paid"].contains("value")) Integer(j["paid"]["value"], "/paid/value", p.paid.value, 0, INT64_MAX);
            if (j["paid"].contains("currency")) Text(j["paid"]["currency"], "/paid/currency", p.paid.currencyCode);
        }
        if (j.contains("reward") && Object(j["reward"], "/reward", {"type", "amount"})) {
            if (j["reward"].contains("type")) Text(j["reward"]["type"], "/reward/type", p.reward.type);
            if (j["reward"].contains("amount")) {
                const Json& a = j["reward"]["amount"];
                // The type test comes first because get<double> throws on a string, which would
                // end the walk before the remaining keys are checked.
                if (!a.is_number() || !std::isfinite(a.get<double>()) || a.get<double>() < 0 || a.get<double>() > 1e9)
                    Fault("/reward/amount", "expected a number from 0 to 1000000000");
                else
                    p.reward.amount = a.get<double>();
            }
        }
        if (j.contains("rewardedSeconds")) Seconds(j["rewardedSeconds"], "/rewardedSeconds", p.rewardedSeconds);
        if (j.contains("minimumSeconds")) Seconds(j["minimumSeconds"], "/minimumSeconds", p.minimumSeconds);
    }

private:
    // Both members are references, so the name and the vector must outlive the reader.
    const std::string& file_;
    std::vector<std::string>& faults_;
};

// Returns a fresh default profile, so its name is "fill-all" and not that of the broken file.
AdProfile Fallback(const std::vector<std::string>& faults, const std::string& shownName, Log& log) {
    for (const std::string& fault : faults) log.Error(fault);
    log.Error("ads: " + shownName + " is not used; the fill-all profile plays instead");
    return AdProfile{};
}

} // namespace

namespace ad_profile {

// With content folder "content", "slow" becomes content/ads/slow.json. A dot in a bare name counts
// as an extension, so "v1.2" is taken as a path.
fs::path Resolve(std::string_view nameOrPath, const fs::path& contentDir) {
    fs::path asGiven(nameOrPath);
    // A bare name is a profile of the content; anything with a folder or an extension is a path.
    if (!asGiven.has_parent_path() && !asGiven.has_extension()) return contentDir / "ads" / (std::string(nameOrPath) + ".json");
    // "content/ads/x.json" as a scenario writes it names the content folder's own file, from
    // wherever the program runs.
    std::error_code ec;
    // A relative path that exists from the working directory wins. Otherwise, with content folder
    // /app/content, "content/ads/x.json" is tried as /app/content/ads/x.json. The error code keeps
    // exists from throwing.
    if (asGiven.is_relative() && !fs::exists(asGiven, ec)) {
        fs::path besideContent = contentDir.parent_path() / asGiven;
        if (fs::exists(besideContent, ec)) return besideContent;
    }
    // Also reached when nothing was found, so the later read error names the path as it was given.
    return asGiven;
}

AdProfile Load(std::string_view nameOrPath, const fs::path& contentDir, Log& log) {
    fs::path file = Resolve(nameOrPath, contentDir);
    std::string error;
    std::optional<std::string> text = FileReader::ReadAll(file, kMaxFileBytes, error);
    if (!text) return Fallback({error}, file.string(), log);
    return Parse(*text, file.string(), log);
}

AdProfile Parse(std::string_view text, const std::string& shownName, Log& log) {
    std::string why;
    std::optional<Json> doc = JsonReader::Parse(text, why);
    if (!doc) return Fallback({shownName + ": " + why}, shownName, log);
    AdProfile profile;
    // "content/ads/slow-network.json" gives the name "slow-network".
    profile.name = fs::path(shownName).stem().string();
    std::vector<std::string> faults;
    ProfileReader reader(shownName, faults);
    // An exception from the JSON library becomes a fault at the root and takes the same fallback
    // as the others.
    try {
        reader.Profile(*doc, profile);
    } catch (const std::exception& e) {
        reader.Fault("", JsonReader::Describe(e));
    }
    if (!faults.empty()) return Fallback(faults, shownName, log);
    return profile;
}

} // namespace ad_profile

} // namespace rc
