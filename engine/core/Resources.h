#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace rc {

class Log;
using Json = nlohmann::json;

// Content by resource path: templates, materials, clips and sprites. A resource path
// "Levels/Level3" names content/resources/Levels/Level3.<extension>.
class Resources {
public:
    // Reads one file into a resource; sets error and returns null when it cannot.
    using Loader = std::function<std::shared_ptr<const void>(const std::filesystem::path& file, std::string& error)>;

    Resources(Log& log, std::filesystem::path contentDir);

    const std::filesystem::path& contentDir() const { return contentDir_; }
    std::filesystem::path resourcesDir() const { return contentDir_ / "resources"; }

    void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions,
                        std::function<std::shared_ptr<const T>(const std::filesystem::path&, std::string&)> loader) {
        RegisterLoader(typeid(T), std::move(extensions),
                       [loader](const std::filesystem::path& f, std::string& e) -> std::shared_ptr<const void> { return loader(f, e); });
    }

    // Null with an error line when the path holds no resource of that type.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(Load(typeid(T), path));
    }
    std::shared_ptr<const void> Load(std::type_index type, std::string_view path);
    // As Load, but quiet: the reason goes into error.
    std::shared_ptr<const void> TryLoad(std::type_index type, std::string_view path, std::string& error);
    void ClearCache() { cache_.clear(); }
    // Forgets one cached resource: it is freed once its last holder lets go, and the next Load
    // reads it again. For large ones used one at a time, such as music tracks.
    template <class T>
    void Evict(std::string_view path) {
        Evict(typeid(T), path);
    }
    void Evict(std::type_index type, std::string_view path);
    // The resource types whose loaders read files of that extension (".png").
    std::vector<std::type_index> TypesReading(std::string_view extension) const;

    // Reads a JSON file; the error names the file and where parsing stopped. Files past
    // kMaxJsonBytes are refused: the largest scene is well under a megabyte.
    static constexpr size_t kMaxJsonBytes = 64u << 20;
    static std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& error);
    // How content files are named in error lines.
    std::string DisplayName(const std::filesystem::path& file) const;

private:
    static std::shared_ptr<const void> LoadGuarded(const Loader& loader, const std::filesystem::path& file, std::string& error);

    struct Entry {
        std::vector<std::string> extensions;
        Loader loader;
    };
    Log& log_;
    std::filesystem::path contentDir_;
    std::map<std::type_index, Entry> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

} // namespace rc
