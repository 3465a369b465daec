#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rc {

// Where an animation resource is wrong: a JSON pointer into the file and what is wrong there.
struct ContentFault {
    std::string path;
    std::string what;

    bool Set(std::string p, std::string w) {
        path = std::move(p);
        what = std::move(w);
        return false;  // parsers return the result of Set to stop at the first fault
    }
};

// An object key as a JSON pointer step: "/" and "~" are escaped so the path stays exact even
// for curve names holding child paths ("Child/Sub:localPosition.x").
inline std::string PointerStep(std::string_view key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Helpers for the animation resource parsers; each returns false after setting the fault.

// {"kind": "animator"}: what a resource file says it is.
inline bool KindIs(const nlohmann::json& doc, std::string_view kind) {
    if (!doc.is_object() || !doc.contains("kind") || !doc["kind"].is_string()) return false;
    return doc["kind"].get<std::string>() == kind;
}

inline bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, const std::string& path, ContentFault& fault) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) return fault.Set(path + PointerStep(it.key()), "unknown key");
    return true;
}

// A JSON number that fits a float (a larger one would not convert soundly).
inline bool FiniteFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
    out = static_cast<float>(d);
    return true;
}

// Leaves out untouched when the key is absent.
template <class Number>
bool ReadNumber(const nlohmann::json& j, const std::string& key, Number& out, const std::string& path, ContentFault& fault) {
    if (!j.contains(key)) return true;
    float f = 0;
    if (!FiniteFloat(j[key], f)) return fault.Set(path + "/" + key, "expected a number");
    out = static_cast<Number>(j[key].get<double>());
    return true;
}

inline bool ReadBool(const nlohmann::json& j, const std::string& key, bool& out, const std::string& path, ContentFault& fault) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) return fault.Set(path + "/" + key, "expected true or false");
    out = j[key].get<bool>();
    return true;
}

} // namespace rc
