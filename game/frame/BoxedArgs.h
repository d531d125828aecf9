#pragma once
// A message's argument array: boxed values of any type, read back by position and exact type.
//
// Boxing normalises a few types so that sender and listener agree without ceremony: string
// literals and string views are stored as std::string, and a pointer is stored without const on
// its pointee (a view sent from a const method is still unboxed as `KeyView*`). Everything else is
// stored as its decayed type: an int is not a float, a double is not a float, an int is not an
// enum value. Senders box the exact types of their kind's layout (see SendType.h).
//
// Every boxed value also carries a renderer for the run trace: numbers and booleans as they are,
// strings as strings, 2D and 3D vectors as [x,y(,z)], enum values by number, game objects by
// their scene object's name when they have one, else a type tag "<TypeName>".
//
// Checked unboxing: Unbox<T>() throws BusArgError on a missing argument or another type. The bus
// catches it around each listener, logs an error naming the kind and goes on with the next
// listener, so one listener that misreads its arguments is skipped and nobody else is disturbed.
// Unbox every argument before acting on any of them, so a skipped listener has done nothing.

#include <any>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

class BoxedArg;
/// The argument array of one message; passed to every listener unchanged.
using BoxedArgs = std::vector<BoxedArg>;

/// The shared empty array for kinds without arguments (never a null array).
const BoxedArgs& EmptyArgs();

namespace boxing {

/// Maps a sent type to its stored type (see the file comment).
template <class T>
struct CanonOf {
    using type = std::remove_cv_t<T>;
};
template <class P>
struct CanonOf<P*> {
    using type = std::remove_cv_t<P>*;
};
template <>
struct CanonOf<const char*> {
    using type = std::string;
};
template <>
struct CanonOf<char*> {
    using type = std::string;
};
template <>
struct CanonOf<std::string_view> {
    using type = std::string;
};

/// The type a value of type T is stored and unboxed as.
template <class T>
using Canon = typename CanonOf<std::decay_t<T>>::type;

/// `v` converted to its stored type.
template <class V>
Canon<V> ToCanon(V&& v) {
    using C = Canon<V>;
    if constexpr (std::is_pointer_v<std::decay_t<V>> && std::is_pointer_v<C>)
        return const_cast<C>(v);
    else
        return C(std::forward<V>(v));
}

/// Demangled C++ name of a type ("fw::Vector2", "KeyView").
std::string TypeName(const std::type_info& type);
/// A float in its shortest form (0.1f renders as 0.1, not 0.100000001490116).
nlohmann::json RenderFloat(float v);

/// The scene object behind a pointer, handle or shared pointer to one; null when there is none.
template <class P>
requires std::is_convertible_v<P*, const fw::SceneObject*>
const fw::SceneObject* RawSceneObject(P* p) {
    return p;
}
template <class P>
requires std::is_convertible_v<P*, const fw::SceneObject*>
const fw::SceneObject* RawSceneObject(const fw::Handle<P>& h) {
    return h.Get();
}
template <class P>
requires std::is_convertible_v<P*, const fw::SceneObject*>
const fw::SceneObject* RawSceneObject(const std::shared_ptr<P>& p) {
    return p.get();
}

/// The name of the scene object `o` refers to; empty for a null or non-scene-object reference.
template <class O>
std::optional<std::string> NameOfSceneObject(const O& o) {
    if constexpr (requires { RawSceneObject(o); }) {
        if (const fw::SceneObject* so = RawSceneObject(o)) return so->name();
    }
    return std::nullopt;
}

/// The scene object name of a game object: a `BusArgName(const U&)` found by argument-dependent
/// lookup wins; else a scene object's own name, or the name of the object behind `gameObject()`
/// or a `gameObject` field. Empty when there is none.
template <class U>
std::optional<std::string> ObjectName(const U& u) {
    if constexpr (requires { std::string(BusArgName(u)); }) {
        return std::string(BusArgName(u));
    } else if constexpr (std::is_base_of_v<fw::SceneObject, U>) {
        return u.name();
    } else if constexpr (requires { u.gameObject(); }) {
        return NameOfSceneObject(u.gameObject());
    } else if constexpr (requires { u.gameObject; }) {
        return NameOfSceneObject(u.gameObject);
    } else {
        return std::nullopt;
    }
}

/// A game object for the trace: its scene object name, else "<TypeName>".
template <class U>
nlohmann::json RenderObject(const U& u) {
    if (auto name = ObjectName(u)) return *name;
    // typeid of a polymorphic object names its dynamic type.
    return "<" + TypeName(typeid(u)) + ">";
}

/// True for the engine's handles and shared pointers (rendered through their target).
template <class T>
struct IsHandleLike : std::false_type {};
template <class P>
struct IsHandleLike<fw::Handle<P>> : std::true_type {};
template <class P>
struct IsHandleLike<std::shared_ptr<P>> : std::true_type {};

/// The trace form of `a`, which holds a T (see the file comment).
template <class T>
nlohmann::json Render(const std::any& a) {
    const T& v = *std::any_cast<T>(&a);
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return RenderFloat(v);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return nullptr;
    } else if constexpr (std::is_same_v<T, fw::Vector2>) {
        return nlohmann::json::array({RenderFloat(v.x), RenderFloat(v.y)});
    } else if constexpr (std::is_same_v<T, fw::Vector3>) {
        return nlohmann::json::array({RenderFloat(v.x), RenderFloat(v.y), RenderFloat(v.z)});
    } else if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_class_v<std::remove_pointer_t<T>>) {
            if (!v) return nullptr;
            return RenderObject(*v);
        } else {
            return v ? nlohmann::json("<" + TypeName(typeid(T)) + ">") : nlohmann::json(nullptr);
        }
    } else if constexpr (IsHandleLike<T>::value) {
        // A handle to a destroyed object reads null.
        const auto* target = [&] {
            if constexpr (requires { v.Get(); })
                return v.Get();
            else
                return v.get();
        }();
        if (!target) return nullptr;
        return RenderObject(*target);
    } else if constexpr (std::is_class_v<T>) {
        return RenderObject(v);
    } else {
        return "<" + TypeName(typeid(T)) + ">";
    }
}

}  // namespace boxing

/// A checked unboxing failed: the argument is missing or holds another type.
class BusArgError : public std::exception {
  public:
    explicit BusArgError(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    std::string text_;
};

/// One boxed argument.
class BoxedArg {
  public:
    /// An empty box (renders as null; every unboxing of it fails).
    BoxedArg() = default;

    /// Boxes `value` as boxing::Canon of its type (implicit, so `{dir, this}` builds an array).
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, BoxedArg>)
        BoxedArg(V&& value)  // NOLINT(google-explicit-constructor)
        : value_(std::in_place_type<boxing::Canon<V>>, boxing::ToCanon(std::forward<V>(value))),
          render_(&boxing::Render<boxing::Canon<V>>) {}

    /// True unless the box is empty.
    bool HasValue() const { return value_.has_value(); }
    /// The stored type (typeid(void) when empty).
    const std::type_info& type() const { return value_.type(); }
    /// Demangled name of the stored type, "empty" when empty.
    std::string TypeName() const { return HasValue() ? boxing::TypeName(type()) : "empty"; }
    /// The value when it is stored as boxing::Canon<T>, else null.
    template <class T>
    const boxing::Canon<T>* TryGet() const {
        return std::any_cast<boxing::Canon<T>>(&value_);
    }
    /// The value for the trace (see the file comment); null when empty.
    nlohmann::json Render() const { return render_ ? render_(value_) : nlohmann::json(nullptr); }

  private:
    std::any value_;                                       // the boxed value
    nlohmann::json (*render_)(const std::any&) = nullptr;  // trace form of value_'s type
};

namespace boxing {
/// The error text for argument `index` that is missing or holds another type than `wanted`.
std::string MismatchText(const BoxedArgs& objs, size_t index, const std::type_info& wanted);
}  // namespace boxing

/// Argument `index` as T (stored as boxing::Canon<T>). A pointer type also accepts a boxed
/// nullptr (returns null). Throws BusArgError when the argument is missing or of another type;
/// the bus turns that into an error line and skips the listener.
template <class T>
boxing::Canon<T> Unbox(const BoxedArgs& objs, size_t index) {
    using C = boxing::Canon<T>;
    if (index < objs.size()) {
        if (const C* v = objs[index].template TryGet<C>()) return *v;
        if constexpr (std::is_pointer_v<C>) {
            if (objs[index].template TryGet<std::nullptr_t>()) return nullptr;
        }
    }
    throw BusArgError(boxing::MismatchText(objs, index, typeid(C)));
}

/// Argument `index` as T, or empty when it is missing or of another type (no log line).
template <class T>
std::optional<boxing::Canon<T>> TryUnbox(const BoxedArgs& objs, size_t index) {
    using C = boxing::Canon<T>;
    if (index < objs.size()) {
        if (const C* v = objs[index].template TryGet<C>()) return *v;
        if constexpr (std::is_pointer_v<C>) {
            if (objs[index].template TryGet<std::nullptr_t>()) return C{nullptr};
        }
    }
    return std::nullopt;
}

/// The whole array for the trace: one rendered value per argument.
nlohmann::json RenderArgs(const BoxedArgs& objs);
