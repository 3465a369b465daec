#include "engine/render/Material.h"

#include "engine/core/TypeRegistry.h"  // FloatInRange
#include "engine/core/Resources.h"

namespace rc {

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

namespace {
bool ReadColor(const Json& j, Color& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    Color c(1);
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number() || !FloatInRange(j[i], c[static_cast<glm::length_t>(i)])) return false;
    out = c;
    return true;
}
} // namespace

void Material::RegisterLoader(Resources& resources) {
    resources.RegisterLoader<Material>({".json"}, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Material> {
        auto doc = Resources::ReadJson(file, error);
        if (!doc) return nullptr;
        auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<const Material> {
            error = file.string() + ": " + where + ": " + what;
            return nullptr;
        };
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
        return m;
    });
}

} // namespace rc
