// Opens a settings file made of the input bytes, writes every key, saves, reopens, and checks
// that every value came back. Whatever the bytes, the store must open, keep what it could read,
// and never report a save that did not happen.
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rc::KeyValueStore;

// One scratch folder for the whole run, removed when the fuzzer exits.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "rc-store-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder() {
    static const ScratchFolder folder;
    return folder.Path();
}

void Empty(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

bool Same(const KeyValueStore::Value& a, const KeyValueStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
}

[[noreturn]] void Fail(const rc::Log& log, const char* what, const std::string& key) {
    for (const auto& line : log.Captured()) std::fprintf(stderr, "%s\n", rc::Log::Format(line).c_str());
    std::fprintf(stderr, "store fuzz: %s (key \"%s\")\n", what, key.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    Empty(folder);
    const fs::path file = folder / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    rc::Log log;
    log.SetCapture(true);
    rc::ManualClock clock;
    std::vector<std::pair<std::string, KeyValueStore::Value>> expected;
    {
        auto store = KeyValueStore::Open(file, log, clock);
        // Every key gets a new value of its own kind, so a write that did not land shows.
        for (const auto& [key, value] : store->All()) {
            if (auto* i = std::get_if<int32_t>(&value)) store->SetInt(key, *i ^ 0x5a5a5a5a);
            else store->SetFloat(key, std::bit_cast<float>(std::bit_cast<uint32_t>(std::get<float>(value)) ^ 0x00a5a5a5u));
        }
        store->SetInt("level", 7);
        store->SetFloat("MusicSlider", 0.25f);
        expected = store->All();
        if (!store->Save()) Fail(log, "a save into a writable folder failed", "");
    }
    auto again = KeyValueStore::Open(file, log, clock);
    const auto got = again->All();
    if (got.size() != expected.size()) Fail(log, "the reopened store has a different number of keys", "");
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i].first != expected[i].first) Fail(log, "a key did not come back", expected[i].first);
        if (!Same(got[i].second, expected[i].second)) Fail(log, "a value did not come back", expected[i].first);
    }
    if (log.Count(rc::LogLevel::Error) > 1) Fail(log, "the saved file was not clean on reopening", "");
    return 0;
}
