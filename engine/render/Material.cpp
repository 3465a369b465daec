/*
 * Reads material JSON into a Material, checking types and ranges on the way. The registered loader
 * parses the file, handles kind, shader, colours and floats itself, hands the remaining surface
 * keys to ReadSurface, and loads the texture last through the same Resources. A bad value ends the
 * load with null and an error naming the file and the JSON path. Absent keys keep the struct's
 * defaults.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"  // FloatInRange
#include "engine/core/Resources.h"

namespace rc {

// The map's transparent comparator lets find take the string_view directly, without building a
// string for each lookup.
float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

namespace {
// With three numbers the alpha stays at the 1 that c starts with: [0.2, 0.4, 0.6] gives (0.2, 0.4,
// 0.6, 1). The result goes to out only after every element has passed, so a failed read leaves out
// untouched.
bool ReadColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    Color c(1);
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number() || !FloatInRange(j[i], c[static_cast<glm::length_t>(i)])) return false;
    out = c;
    return true;
}

// Both ends of the range are allowed. NaN would pass the two comparisons, which are false for it,
// so isfinite has to reject it. On failure out keeps its value.
bool ReadNumber(const Json& j, float lo, float hi, float& out) {
    float v = 0;
    if (!j.is_number() || !FloatInRange(j, v) || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string Range(float lo, float hi) {
    auto text = [](float v) {
        // to_string writes six decimals, and the dot shields the whole part's zeros from the
        // trimming: 10 becomes "10.000000", then "10.", then "10".
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "expected a number from " + text(lo) + " to " + text(hi);
}

// The surface keys; each failure is a "<JSON path>: <what>" for the caller to prefix.
std::string ReadSurface(const Json& doc, Material& m) {
    // This replaces the alpha that "color" may have set, so the colour has to be read before
    // ReadSurface runs: [1, 1, 1, 0.9] with "alpha" 0.4 ends at 0.4.
    if (doc.contains("alpha") && !ReadNumber(doc["alpha"], 0, 1, m.color.w)) return "/alpha: " + Range(0, 1);
    if (doc.contains("tiling")) {
        const Json& t = doc["tiling"];
        constexpr float kMaxTiling = 1024;
        float u = 0, v = 0;
        if (t.is_number()) {
            // ReadNumber accepts its lower bound, so zero needs a test of its own. A single number
            // sets both directions.
            if (!ReadNumber(t, 0, kMaxTiling, u) || u == 0) return "/tiling: expected a number above 0 and up to 1024, or [u, v]";
            m.tiling = Vec2(u);
        } else if (t.is_array() && t.size() == 2) {
            if (!ReadNumber(t[0], 0, kMaxTiling, u) || u == 0 || !ReadNumber(t[1], 0, kMaxTiling, v) || v == 0)
                return "/tiling: expected two numbers above 0 and up to 1024";
            m.tiling = Vec2(u, v);
        } else {
            return "/tiling: expected a number or [u, v]";
        }
    }
    if (doc.contains("specular") && !ReadNumber(doc["specular"], 0, 1, m.specular)) return "/specular: " + Range(0, 1);
    if (doc.contains("shininess") && !ReadNumber(doc["shininess"], 1, 512, m.shininess)) return "/shininess: " + Range(1, 512);
    if (doc.contains("emission")) {
        Color e(0);
        // ReadColor sets no sign limit, so negatives are refused here, while values above 1 pass
        // as brighter light.
        if (!ReadColor(doc["emission"], e) || e.x < 0 || e.y < 0 || e.z < 0) return "/emission: expected 3 numbers of at least 0";
        m.emission = Color(e.x, e.y, e.z, 1);
    }
    if (doc.contains("texture") && !doc["texture"].is_string()) return "/texture: expected a resource path";
    return {};
}
} // namespace

// The loader holds resources by reference to fetch textures later, so that object has to be alive
// whenever the loader runs.
void Material::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<Material>({".json"}, [&resources](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Material> {
        auto doc = Resources::ReadJson(file, error);
        if (!doc) return nullptr;
        auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<const Material> {
            error = file.string() + ": " + where + ": " + what;
            return nullptr;
        };
        // The order matters: "kind" is looked up only once the document is known to be an object
        // that has it.
        if (!doc->is_object() || !doc->contains("kind") || (*doc)["kind"] != "material") return fail("/kind", "not a material");
        auto m = std::make_shared<Material>();
        m->name = file.stem().string();
        if (doc->contains("shader")) {
            if (!(*doc)["shader"].is_string()) return fail("/shader", "expected a string");
            m->shader = (*doc)["shader"].get<std::string>();
        }
        if (doc->contains("color") && !ReadColor((*doc)["color"], m->color)) return fail("/color", "expected an array of 3 or 4 numbers");
        if (doc->contains("tint") && !ReadColor((*doc)["tint"], m->tint)) return fail("/tint", "expected an array of 3 or 4 numbers");
        if (doc->contains("floats")) {
            const Json& f = (*doc)["floats"];
            if (!f.is_object()) return fail("/floats", "expected an object");
            for (auto it = f.begin(); it != f.end(); ++it) {
                float value = 0;
                if (!it.value().is_number()) return fail("/floats/" + it.key(), "expected a number");
                if (!FloatInRange(it.value(), value)) return fail("/floats/" + it.key(), "number out of range");
                m->floats[it.key()] = value;
            }
        }
        // ReadSurface's message already starts with its JSON path, so only the file name goes in
        // front instead of going through fail.
        if (std::string bad = ReadSurface(*doc, *m); !bad.empty()) {
            error = file.string() + ": " + bad;
            return nullptr;
        }
        if (doc->contains("texture")) {
            // A missing picture should not cost the level its material: it is drawn plain, and
            // the reason is kept for the content check and the renderer's one error line.
            m->texture = (*doc)["texture"].get<std::string>();
            std::string why;
            // The load is asked for by type id and comes back without its static type; the cast
            // relies on Sprite being the type requested. A null result stays null through the
            // cast.
            m->textureImage = std::static_pointer_cast<const Sprite>(resources.TryLoad(typeid(Sprite), m->texture, why));
            if (!m->textureImage) m->textureError = file.string() + ": /texture: '" + m->texture + "': " + why;
        }
        return m;
    });
}

} // namespace rc
