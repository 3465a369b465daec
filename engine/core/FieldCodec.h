#pragma once
// Decoders from content JSON to editable field values. Included by TypeRegistry.h.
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

template <>
struct FieldCodec<int32_t> {
    static void Decode(const Json& v, int32_t& out, FieldSink& sink, const std::string& path) {
        if (!v.is_number_integer()) return sink.Fail(path, "expected an integer");
        auto n = v.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return sink.Fail(path, "integer out of range");
        out = static_cast<int32_t>(n);
    }
};

template <>
struct FieldCodec<float> {
    static void Decode(const Json& v, float& out, FieldSink& sink, const std::string& path) {
        if (!v.is_number()) return sink.Fail(path, "expected a number");
        out = v.get<float>();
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
        sink.Fail(path, "expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) {
            sink.Fail(path + "/" + std::to_string(i), "expected a number");
            return false;
        }
        out[i] = v[i].get<float>();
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
        out = static_cast<E>(v.get<int64_t>());
    }
};

} // namespace rc
