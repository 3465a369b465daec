/*
 * Tests which addresses may be opened and how the helper process that opens them is started and
 * collected. The address table runs against a recording opener, so nothing is launched. The system
 * opener is given harmless commands as its helper; Open starts the child, the test waits for its
 * end, and Reap then has to collect it and report its exit code.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

namespace {

struct AddressCase {
    const char* name;
    const char* url;
    bool opens;
};

class Address : public ::testing::TestWithParam<AddressCase> {};

// Anything but a web or store address could start a local program or read a local file.
TEST_P(Address, OnlyWebAndStoreSchemesOpen) {
    rc::Log log;
    log.SetCapture(true);
    rc::RecordingUrlOpener opener(log);
    EXPECT_EQ(opener.Open(GetParam().url), GetParam().opens);
    EXPECT_EQ(opener.opened.size(), GetParam().opens ? 1u : 0u);
    const std::string url = GetParam().url;
    if (GetParam().opens)
        EXPECT_TRUE(log.Contains("opening " + url));
    else
        EXPECT_TRUE(log.Contains("not opening '" + url + "': only http, https and market addresses are opened"));
}

const AddressCase kAddresses[] = {
    {"Https", "https://example.org/privacy", true},
    {"Http", "http://example.org/", true},
    {"Store", "market://details?id=org.example.game", true},
    {"File", "file:///etc/passwd", false},
    {"Script", "javascript:alert(1)", false},
    {"Bare", "example.org", false},
    {"SchemeOnly", "https://", false},
    {"Empty", "", false},
    {"Option", "--help", false},
    {"UpperCaseLookAlike", "HTTPS://example.org", false},
};

INSTANTIATE_TEST_SUITE_P(UrlOpener, Address, ::testing::ValuesIn(kAddresses), [](const auto& info) { return info.param.name; });

// Blocks until the child has ended without collecting it, so the opener's reap is what is tested.
void WaitUntilEnded(pid_t pid) {
    siginfo_t info{};
    // WNOWAIT leaves the ended child waitable. Without it this call would collect the child and
    // leave nothing for Reap.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
}

bool Collected(pid_t pid) {
    int status = 0;
    // ECHILD means the process is no longer a child to wait for, so it was already collected.
    // WNOHANG keeps the check from blocking if the child still runs.
    return waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD;
}

TEST(SystemUrlOpener, TheHelperIsReapedOnceItEnds) {
    rc::Log log;
    log.SetCapture(true);
    rc::SystemUrlOpener opener(log, "true");
    ASSERT_TRUE(opener.Open("https://example.org/"));
    ASSERT_EQ(opener.running().size(), 1u);
    pid_t pid = opener.running()[0];
    // Reap must come after the end of the child; called earlier, it could find the helper still
    // running.
    WaitUntilEnded(pid);
    opener.Reap();
    EXPECT_TRUE(opener.running().empty());
    EXPECT_TRUE(Collected(pid));
    EXPECT_EQ(log.Count(rc::LogLevel::Error), 0);
}

TEST(SystemUrlOpener, AHelperThatFailsIsReportedWhenReaped) {
    rc::Log log;
    log.SetCapture(true);
    rc::SystemUrlOpener opener(log, "false");
    // Open succeeds because the helper did start. Its exit code 1 is known only once it ends, so
    // the error appears at Reap.
    ASSERT_TRUE(opener.Open("https://example.org/"));
    pid_t pid = opener.running().at(0);
    WaitUntilEnded(pid);
    opener.Reap();
    EXPECT_TRUE(Collected(pid));
    EXPECT_TRUE(log.Contains("false could not open 'https://example.org/' (exit code 1)"));
}

TEST(SystemUrlOpener, AMissingHelperIsAnErrorNotASuccess) {
    rc::Log log;
    log.SetCapture(true);
    rc::SystemUrlOpener opener(log, "rollcourse-no-such-opener");
    // Here the start itself fails, so Open returns false at once and leaves no process to reap.
    EXPECT_FALSE(opener.Open("https://example.org/"));
    EXPECT_TRUE(opener.running().empty());
    EXPECT_TRUE(log.Contains("cannot start rollcourse-no-such-opener to open 'https://example.org/'"));
}

} // namespace
