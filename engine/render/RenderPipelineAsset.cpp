/*
 * Loads a rendering configuration from JSON: once the document proves to be an object of the right
 * kind, a Reader copies each field present over the asset's defaults. Reading goes on after a
 * fault but only the first is kept, and the loader looks for it at the end, so one bad field means
 * no asset at all.
 */
#include "engine/render/RenderPipelineAsset.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"  // FloatInRange

namespace rc {

namespace {

std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

// Holds the document by reference, so it must not outlive it. An absent or faulty key leaves the
// output value as it was.
struct Reader {
    const Json& doc;
    std::string where;  // the first fault's JSON path
    std::string what;

    bool Fail(const std::string& key, const std::string& reason) {
        // An empty `where` means no fault so far. The comma keeps both assignments under the if,
        // so a later fault cannot replace the reason of the first.
        if (where.empty()) where = "/" + key, what = reason;
        return false;
    }
    void Bool(const char* key, bool& out) {
        // The check must come first: on a const document, operator[] requires the key to exist.
        if (!doc.contains(key)) return;
        if (!doc[key].is_boolean()) return void(Fail(key, "expected true or false"));
        out = doc[key].get<bool>();
    }
    void Int(const char* key, int& out, int low, int high) {
        if (!doc.contains(key)) return;
        const Json& v = doc[key];
        if (!v.is_number_integer()) return void(Fail(key, "expected an integer"));
        // An unsigned value above INT64_MAX is capped before the cast; 18446744073709551615 would
        // otherwise turn into -1. The capped value then fails the range check.
        const int64_t n = v.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX)) : v.get<int64_t>();
        if (n < low || n > high) return void(Fail(key, "expected " + std::to_string(low) + " to " + std::to_string(high)));
        out = static_cast<int>(n);
    }
    void Float(const char* key, float& out, float low, float high) {
        if (!doc.contains(key)) return;
        const Json& v = doc[key];
        float f = 0;
        if (!v.is_number()) return void(Fail(key, "expected a number"));
        // Written as a negated range so that NaN fails as well.
        if (!FloatInRange(v, f) || !(f >= low && f <= high))
            return void(Fail(key, "expected " + Number(low) + " to " + Number(high)));
        out = f;
    }
};

} // namespace

void RenderPipelineAsset::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<RenderPipelineAsset>(
        {".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const RenderPipelineAsset> {
            auto doc = Resources::ReadJson(file, error);
            if (!doc) return nullptr;
            if (!doc->is_object() || !doc->contains("kind") || (*doc)["kind"] != kKind) {
                error = file.string() + ": /kind: not a rendering configuration";
                return nullptr;
            }
            auto asset = std::make_shared<RenderPipelineAsset>();
            asset->name = file.stem().string();
            Reader r{*doc, {}, {}};
            r.Bool("shadows", asset->shadows);
            r.Int("shadowMapSize", asset->shadowMapSize, 256, 8192);
            r.Float("shadowDistance", asset->shadowDistance, 1, 10000);
            r.Int("msaaSamples", asset->msaaSamples, 0, 8);
            // The range check let 0 to 8 through; 1, 3, 5, 6 and 7 are refused here.
            if (r.where.empty() && asset->msaaSamples != 0 && asset->msaaSamples != 2 && asset->msaaSamples != 4 && asset->msaaSamples != 8)
                r.Fail("msaaSamples", "expected 0, 2, 4 or 8");
            r.Float("renderScale", asset->renderScale, 0.25f, 2);
            if (!r.where.empty()) {
                error = file.string() + ": " + r.where + ": " + r.what;
                return nullptr;
            }
            return asset;
        });
}

} // namespace rc
