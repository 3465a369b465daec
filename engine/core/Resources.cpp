/*
 * Finds content by type and resource path, loads it and caches it. Load is TryLoad plus a log
 * line; TryLoad looks in the cache, then picks the type's loader, checks the path and runs the
 * loader on the first matching file. Only successes are cached, so a failed path is tried again on
 * the next call. Holders share ownership with the cache, so a resource outlives its eviction while
 * someone still uses it.
 */
#include "engine/core/Resources.h"

#include "engine/core/JsonReader.h"
#include "engine/platform/FileReader.h"
#include "engine/platform/Log.h"

namespace rc {

namespace fs = std::filesystem;

Resources::Resources(Log& log, fs::path contentDir) : log_(log), contentDir_(std::move(contentDir)) {}

// Registering a type again replaces its extensions and loader but leaves resources already cached.
// The order of the extensions is the order in which files are tried.
void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    loaders_[type] = Entry{std::move(extensions), std::move(loader)};
}

namespace {
// Resource paths stay inside the resources folder: no absolute paths, no "..".
bool SafeResourcePath(std::string_view path) {
    // A backslash is refused because Windows would treat it as a separator.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    fs::path p{std::string(path)};
    // Compared part by part, so "a..b" is allowed while "a/../b" is not.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}
} // namespace

// A loader that meets content it did not expect (a JSON value of another type, a number that
// does not fit) throws; that is one more content error, never the end of the program.
std::shared_ptr<const void> Resources::LoadGuarded(const Loader& loader, const fs::path& file, std::string& error) {
    try {
        return loader(file, error);
    } catch (const std::exception& e) {
        error = file.string() + ": cannot be loaded: " + JsonReader::Describe(e);
        return nullptr;
    }
}

std::shared_ptr<const void> Resources::TryLoad(std::type_index type, std::string_view path, std::string& error) {
    // The type is part of the key, so one path can be cached separately for two types.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(type);
    if (lit == loaders_.end()) {
        error = "no loader for the resource type of '" + std::string(path) + "'";
        return nullptr;
    }
    if (!SafeResourcePath(path)) {
        error = "not a resource path: '" + std::string(path) + "'";
        return nullptr;
    }
    for (const auto& ext : lit->second.extensions) {
        // The extension is appended rather than replaced: "rock.v2" looks for "rock.v2.json".
        fs::path file = resourcesDir() / (std::string(path) + ext);
        std::error_code ec;
        // With the error code, a failing file query does not throw and the next extension is
        // tried.
        if (!fs::is_regular_file(file, ec)) continue;
        auto res = LoadGuarded(lit->second.loader, file, error);
        // The first file that exists decides: if its loader fails, later extensions are not tried.
        if (res) cache_[key] = res;
        return res;
    }
    error = "no resource at '" + std::string(path) + "'";
    return nullptr;
}

void Resources::Evict(std::type_index type, std::string_view path) { cache_.erase(std::make_pair(type, std::string(path))); }

std::vector<std::type_index> Resources::TypesReading(std::string_view extension) const {
    std::vector<std::type_index> types;
    // Results follow the map's type order, not the order of registration.
    for (const auto& [type, entry] : loaders_)
        for (const auto& ext : entry.extensions)
            if (ext == extension) types.push_back(type);
    return types;
}

std::shared_ptr<const void> Resources::Load(std::type_index type, std::string_view path) {
    std::string error;
    auto res = TryLoad(type, path, error);
    if (!res) log_.Error("Resources: " + error);
    return res;
}

std::optional<Json> Resources::ReadJson(const fs::path& file, std::string& error) {
    std::optional<std::string> text = FileReader::ReadAll(file, kMaxJsonBytes, error);
    if (!text) return std::nullopt;
    std::string why;
    auto doc = JsonReader::Parse(*text, why);
    // Only the parser's reason gets the file name here; a read failure returned above with the
    // reader's error.
    if (!doc) error = file.string() + ": " + why;
    return doc;
}

std::string Resources::DisplayName(const fs::path& file) const { return file.string(); }

} // namespace rc
