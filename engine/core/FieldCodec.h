#pragma once
// Decoders from content JSON to editable field values. Included by TypeRegistry.h.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace rc {

template <class M, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(M) == 0, "no content decoder for this field type");
};

// An integer that fits int32_t; false for other values (a huge unsigned one included, which
// would wrap when read as a signed one).
inline bool FitsInt32(const Json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    } else {
        auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    }
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
}

template <>
struct FieldCodec<int32_t> {
    static void Decode(const Json& v, int32_t& out, FieldSink& sink, const std::string& path) {
        if (!v.is_number_integer()) return sink.Fail(path, "expected an integer");
        if (!FitsInt32(v, out)) return sink.Fail(path, "integer out of range");
    }
};

// A JSON number that a float holds as a finite value; false otherwise (1e300 would become
// infinity and poison every sum it enters).
inline bool FloatInRange(const Json& v, float& out) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

template <>
struct FieldCodec<float> {
    static void Decode(const Json& v, float& out, FieldSink& sink, const std::string& path) {
        if (!v.is_number()) return sink.Fail(path, "expected a number");
        if (!FloatInRange(v, out)) return sink.Fail(path, "number out of range");
    }
};

template <>
struct FieldCodec<bool> {
    static void Decode(const Json& v, bool& out, FieldSink& sink, const std::string& path) {
        if (!v.is_boolean()) return sink.Fail(path, "expected true or false");
        out = v.get<bool>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Decode(const Json& v, std::string& out, FieldSink& sink, const std::string& path) {
        if (!v.is_string()) return sink.Fail(path, "expected a string");
        out = v.get<std::string>();
    }
};

template <int N>
inline bool DecodeFloats(const Json& v, float* out, FieldSink& sink, const std::string& path) {
    if (!v.is_array() || v.size() != N) {
        // Built by appends: GCC 12 warns falsely (-Warray-bounds) on the chained operator+ here.
        std::string what = "expected an array of ";
        what += std::to_string(N);
        what += " numbers";
        sink.Fail(path, what);
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number() || !FloatInRange(v[i], out[i])) {
            std::string where = path;
            where += '/';
            where += std::to_string(i);
            sink.Fail(where, v[i].is_number() ? "number out of range" : "expected a number");
            return false;
        }
    }
    return true;
}

template <>
struct FieldCodec<Vec2> {
    static void Decode(const Json& v, Vec2& out, FieldSink& sink, const std::string& path) {
        float f[2];
        if (DecodeFloats<2>(v, f, sink, path)) out = Vec2(f[0], f[1]);
    }
};

template <>
struct FieldCodec<Vec3> {
    static void Decode(const Json& v, Vec3& out, FieldSink& sink, const std::string& path) {
        float f[3];
        if (DecodeFloats<3>(v, f, sink, path)) out = Vec3(f[0], f[1], f[2]);
    }
};

template <>
struct FieldCodec<Vec4> {
    static void Decode(const Json& v, Vec4& out, FieldSink& sink, const std::string& path) {
        float f[4];
        if (DecodeFloats<4>(v, f, sink, path)) out = Vec4(f[0], f[1], f[2], f[3]);
    }
};

// A reference to an object, its transform or one of its components, by object path.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Decode(const Json& v, Ref<T>& out, FieldSink& sink, const std::string& path) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) return sink.Fail(path, "expected an object path");
        std::string target = v.get<std::string>();
        if (target.empty()) {
            out = nullptr;
            return;
        }
        sink.Defer([&out, &sink, target, path] {
            GameObject* go = sink.FindPath(target);
            if (!go) return sink.Fail(path, "no object at path '" + target + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                out = &go->transform();
            } else {
                T* c = go->GetComponent<T>();
                if (!c) return sink.Fail(path, "object '" + target + "' has no " + sink.TypeName(typeid(T)));
                out = c;
            }
        });
    }
};

// A resource by its resource path ("Levels/Level3", "Skyboxes/Day").
template <class R>
struct FieldCodec<std::shared_ptr<const R>> {
    static void Decode(const Json& v, std::shared_ptr<const R>& out, FieldSink& sink, const std::string& path) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) return sink.Fail(path, "expected a resource path");
        std::string error;
        auto any = sink.LoadResource(typeid(R), v.get<std::string>(), error);
        if (!any) return sink.Fail(path, error);
        out = std::static_pointer_cast<const R>(any);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void Decode(const Json& v, std::vector<E>& out, FieldSink& sink, const std::string& path) {
        if (!v.is_array()) return sink.Fail(path, "expected an array");
        out.clear();
        out.resize(v.size());  // sized before decoding: deferred references point into it
        for (size_t i = 0; i < v.size(); ++i) FieldCodec<E>::Decode(v[i], out[i], sink, path + "/" + std::to_string(i));
    }
};

// Enumerations are stored as their integer values.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Decode(const Json& v, E& out, FieldSink& sink, const std::string& path) {
        if (!v.is_number_integer()) return sink.Fail(path, "expected an integer");
        int32_t n = 0;
        if (!FitsInt32(v, n)) return sink.Fail(path, "integer out of range");
        out = static_cast<E>(n);
    }
};

// The values a numeric field accepts, declared where the field is registered:
// .Field("mass", &Rigidbody::mass, FieldRange::Above(0)). A value outside is a content error
// naming the range; vectors and lists are checked element by element.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minOpen = false;  // min itself is refused
    bool maxOpen = false;

    static constexpr FieldRange AtLeast(double lo) { return {lo, std::numeric_limits<double>::infinity(), false, false}; }
    static constexpr FieldRange Above(double lo) { return {lo, std::numeric_limits<double>::infinity(), true, false}; }
    static constexpr FieldRange Between(double lo, double hi) { return {lo, hi, false, false}; }
    static constexpr FieldRange Inside(double lo, double hi) { return {lo, hi, true, true}; }

    bool Contains(double v) const {
        return (minOpen ? v > min : v >= min) && (maxOpen ? v < max : v <= max);
    }
    std::string Describe() const {
        auto num = [](double d) {
            std::string s = std::to_string(d);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        if (std::isinf(max)) return (minOpen ? "must be above " : "must be at least ") + num(min);
        return (minOpen ? "must be above " : "must be at least ") + num(min) + (maxOpen ? " and below " : " and at most ") + num(max);
    }
};

// Range checks for the field types that hold numbers.
template <class M>
struct FieldRangeCheck {
    static_assert(sizeof(M) == 0, "no range check for this field type");
};

template <>
struct FieldRangeCheck<int32_t> {
    static void Check(int32_t v, const FieldRange& r, FieldSink& sink, const std::string& path) {
        if (!r.Contains(v)) sink.Fail(path, r.Describe());
    }
};

template <>
struct FieldRangeCheck<float> {
    static void Check(float v, const FieldRange& r, FieldSink& sink, const std::string& path) {
        if (!r.Contains(v)) sink.Fail(path, r.Describe());
    }
};

template <glm::length_t N>
struct FieldRangeCheck<glm::vec<N, float, glm::defaultp>> {
    static void Check(const glm::vec<N, float, glm::defaultp>& v, const FieldRange& r, FieldSink& sink, const std::string& path) {
        for (glm::length_t i = 0; i < N; ++i)
            if (!r.Contains(v[i])) return sink.Fail(path + "/" + std::to_string(i), r.Describe());
    }
};

template <class E>
struct FieldRangeCheck<std::vector<E>> {
    static void Check(const std::vector<E>& v, const FieldRange& r, FieldSink& sink, const std::string& path) {
        for (size_t i = 0; i < v.size(); ++i) FieldRangeCheck<E>::Check(v[i], r, sink, path + "/" + std::to_string(i));
    }
};

// Decodes a field, then holds it to its range. A value that failed to decode keeps its default,
// which is in range; either fault discards the build.
template <class M>
void DecodeInRange(const Json& v, M& out, const FieldRange& range, FieldSink& sink, const std::string& path) {
    FieldCodec<M>::Decode(v, out, sink, path);
    FieldRangeCheck<M>::Check(out, range, sink, path);
}

} // namespace rc
