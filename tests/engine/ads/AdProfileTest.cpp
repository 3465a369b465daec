/*
 * Checks how ad profiles are read from JSON, found by name or path, and replaced when they cannot
 * be used. The parameterized test feeds broken text to the parser and compares the complete list
 * of error lines, then confirms that the fill-all values came back. The file tests cover a missing
 * profile, name resolution and a content folder with no profiles. The last test loads the profiles
 * in the real content folder and compares fill-all with the defaults in code, so the two have to
 * be changed together.
 */
#include <gtest/gtest.h>

#include "engine/ads/Ads.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// Keeps the error lines in the order they were logged and drops other levels, so comparing the
// result also checks the order of the faults.
std::vector<std::string> Errors(const Log& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.Captured())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// ---- broken files: one line per fault, then the fill-all profile ----

struct BrokenCase {
    const char* name;
    const char* text;
    std::vector<std::string> faults;  // after "p.json: "
};
// Makes GoogleTest print a case by its name instead of dumping the struct's bytes when a test
// fails.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenProfile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenProfile, NamesTheFileAndPathThenPlaysFillAll) {
    Log log;
    // This log is not set up through CapturingConfig, so capture has to be switched on by hand
    // before anything is parsed.
    log.SetCapture(true);
    AdProfile p = ad_profile::Parse(GetParam().text, "p.json", log);
    std::vector<std::string> expected;
    for (const std::string& f : GetParam().faults) expected.push_back("p.json: " + f);
    // The closing line comes once, after the faults, however many there were: SeveralFaults
    // expects three fault lines and then this one.
    expected.push_back("ads: p.json is not used; the fill-all profile plays instead");
    EXPECT_EQ(Errors(log), expected);
    EXPECT_EQ(p.name, "fill-all");
    EXPECT_EQ(p.consent, ConsentOutcome::Obtained);
    EXPECT_TRUE(p.format(AdFormat::Interstitial).fill);
    // Checked along with fill to show that the whole fallback is in place, not a half-read profile
    // carrying the fallback's name.
    EXPECT_EQ(p.format(AdFormat::Interstitial).latencySeconds, 0.5);
}

// Each fault is a JSON path and what was expected there. Parsing goes on after a fault, so one
// file can give several lines, and unknown keys of an object come before faults in its known ones:
// in SeveralFaults /extra is reported first although it stands last in the text. Latencies are
// limited to one day, 86400 s, so 1e9 is refused just as -1 is.
const BrokenCase kBroken[] = {
    {"NotJson", "{\"consent\": ", {"malformed JSON: parse error at line 1, column 13: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"}},
    {"NotAnObject", "[1, 2]", {"/: expected an object"}},
    {"UnknownTopKey", R"({"fillRate": 1})", {"/fillRate: unknown key"}},
    {"UnknownOutcome", R"({"consent": {"outcome": "maybe"}})", {"/consent/outcome: expected notRequired, obtained, declined or error, saw 'maybe'"}},
    {"OutcomeNotText", R"({"consent": {"outcome": 1}})", {"/consent/outcome: expected a string"}},
    {"NegativeLatency", R"({"formats": {"banner": {"latency": -1}}})", {"/formats/banner/latency: expected seconds from 0 to 86400"}},
    {"LatencyPastADay", R"({"initialization": {"latency": 1e9}})", {"/initialization/latency: expected seconds from 0 to 86400"}},
    {"FillNotABool", R"({"formats": {"rewarded": {"fill": "no"}}})", {"/formats/rewarded/fill: expected true or false"}},
    {"UnknownFormat", R"({"formats": {"native": {}}})", {"/formats/native: unknown key"}},
    {"ErrorCodeNotAnInteger", R"({"formats": {"appOpen": {"noFill": {"code": 3.5}}}})", {"/formats/appOpen/noFill/code: expected an integer"}},
    {"ErrorCodeOutOfRange", R"({"formats": {"appOpen": {"noFill": {"code": -2}}}})", {"/formats/appOpen/noFill/code: out of range"}},
    {"PaidValueHuge", R"({"paid": {"value": 18446744073709551615}})", {"/paid/value: out of range"}},
    {"RewardAmountNotANumber", R"({"reward": {"amount": "ten"}})", {"/reward/amount: expected a number from 0 to 1000000000"}},
    {"SeveralFaults", R"({"consent": {"latency": "slow"}, "minimumSeconds": -3, "extra": null})",
     {"/extra: unknown key", "/consent/latency: expected a number of seconds", "/minimumSeconds: expected seconds from 0 to 86400"}},
    {"ShowFailureNotAnObject", R"({"formats": {"interstitial": {"showFailure": "yes"}}})", {"/formats/interstitial/showFailure: expected an object"}},
};
// The case name becomes part of the test's name, so it must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, BrokenProfile, ::testing::ValuesIn(kBroken), [](const auto& i) { return std::string(i.param.name); });

TEST(AdProfileFile, AMissingNamedProfileFallsBackWithALine) {
    Log log;
    log.SetCapture(true);
    test::TempDir content;
    AdProfile p = ad_profile::Load("no-such", content.path(), log);
    std::string file = (content.path() / "ads" / "no-such.json").string();
    // The reason after "cannot be read" is the system's own text for a file that does not exist,
    // so this expectation is tied to platforms that word it this way.
    EXPECT_EQ(Errors(log), (std::vector<std::string>{file + ": cannot be read: No such file or directory", "ads: " + file + " is not used; the fill-all profile plays instead"}));
    EXPECT_EQ(p.name, "fill-all");
}

TEST(AdProfileFile, ANameIsAContentProfileAndAPathIsAFile) {
    const std::filesystem::path content = "/c/content";
    // A bare name gains the ads folder and the .json ending; the absolute path on the next line
    // comes back unchanged.
    EXPECT_EQ(ad_profile::Resolve("slow-network", content), "/c/content/ads/slow-network.json");
    EXPECT_EQ(ad_profile::Resolve("/tmp/x.json", content), "/tmp/x.json");
    // As a scenario writes it: the content folder's own file, from wherever the program runs.
    test::TempDir root;
    // The file has to lie under the temporary root, because the relative path is expected to lead
    // to the content folder's copy and not to one below the working directory.
    root.Write("content/ads/mine.json", "{}");
    EXPECT_EQ(ad_profile::Resolve("content/ads/mine.json", root.path() / "content"), root.path() / "content/ads/mine.json");
}

TEST(AdProfileFile, AContentFolderWithoutProfilesPlaysTheBuiltInFillAllSilently) {
    Log log;
    test::TempDir content;
    Engine engine(test::CapturingConfig(log, content.path()));
    // No profile is named here, which is why the absence of files is no error, unlike the named
    // profile in the test above.
    AdNetwork& ads = InstallAds(engine, {});
    EXPECT_EQ(ads.profile().name, "fill-all");
    EXPECT_TRUE(Errors(log).empty());
}

// ---- the shipped profiles read clean and say what their names say ----

TEST(ShippedProfiles, ReadCleanWithTheirOutcomes) {
    Log log;
    log.SetCapture(true);
    const std::filesystem::path content = ROLLCOURSE_CONTENT_DIR;
    AdProfile fill = ad_profile::Load("fill-all", content, log);
    AdProfile none = ad_profile::Load("no-fill", content, log);
    AdProfile declined = ad_profile::Load("consent-declined", content, log);
    AdProfile error = ad_profile::Load("consent-error", content, log);
    AdProfile init = ad_profile::Load("init-failure", content, log);
    AdProfile slow = ad_profile::Load("slow-network", content, log);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors(log).empty()) << Errors(log).front();
    EXPECT_EQ(slow.name, "slow-network");
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        EXPECT_TRUE(fill.format(f).fill);
        EXPECT_FALSE(none.format(f).fill);
        // More than 3 s for each format, well above the 0.5 s that the fill-all fallback gives an
        // interstitial.
        EXPECT_GT(slow.format(f).latencySeconds, 3);
    }
    EXPECT_FALSE(declined.CanRequestAfterGathering());
    EXPECT_EQ(error.consent, ConsentOutcome::Error);
    EXPECT_FALSE(init.initializes);
    // The built-in defaults are the shipped fill-all.
    AdProfile builtIn;
    EXPECT_EQ(fill.consent, builtIn.consent);
    EXPECT_EQ(fill.format(AdFormat::AppOpen).latencySeconds, builtIn.format(AdFormat::AppOpen).latencySeconds);
    EXPECT_EQ(fill.format(AdFormat::AppOpen).expirySeconds, builtIn.format(AdFormat::AppOpen).expirySeconds);
    EXPECT_EQ(fill.rewardedSeconds, builtIn.rewardedSeconds);
    EXPECT_EQ(fill.minimumSeconds, builtIn.minimumSeconds);
}

} // namespace
