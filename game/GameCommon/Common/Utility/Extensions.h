#pragma once
// Small extensions: placing a UI element at a world position, text dumps of arrays and lists, and float
// comparison by truncation to a power of ten.
#include <charconv>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class RectTransform;
}

class Extensions {
  public:
    Extensions() = delete;

    // Puts the element at a world position, then sets the z of its anchored 3D position to 10.
    static void SetUIPosition(engine::RectTransform* uiTrans, engine::Vec3 uipos);

    // "[a,b,c]" of the elements' text forms; a null element gives empty text; an empty array gives "[]".
    template <class T> static std::string GetArrStr(std::span<const T> arr) { return Join(arr); }
    template <class T, size_t N> static std::string GetArrStr(const T (&arr)[N]) { return Join(arr); }
    template <class T> static std::string GetListStr(const std::vector<T>& list) { return Join(list); }

    // True when 10^pow × f1 and 10^pow × f2 truncate to the same integer.
    static bool IsCompareWith(float f1, float f2, int pow);

    template <class R> static std::string Join(const R& elements) {
        std::string s = "[";
        for (const auto& e : elements) {
            s += TextOf(static_cast<std::ranges::range_value_t<R>>(e));
            s += ',';
        }
        if (s.size() > 1)
            s.pop_back();
        s += ']';
        return s;
    }

    // The text form of one element.
    template <class T> static std::string TextOf(const T& e) {
        if constexpr (std::is_same_v<T, std::string>)
            return e;
        else if constexpr (std::is_same_v<T, bool>)
            return e ? "True" : "False";
        else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
            return e ? e : "";
        else if constexpr (std::is_pointer_v<T>)
            return e ? TextOf(*e) : std::string();
        else if constexpr (requires {
                               e.get();
                               e == nullptr;
                           })
            return e ? TextOf(*e) : std::string();
        else if constexpr (requires {
                               e.has_value();
                               *e;
                           })
            return e ? TextOf(*e) : std::string();
        else if constexpr (std::is_floating_point_v<T>) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, e); // shortest form that reads back the same
            return std::string(buf, r.ptr);
        } else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(e);
        else {
            std::ostringstream os;
            os << e;
            return os.str();
        }
    }
};
