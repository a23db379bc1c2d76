#pragma once
// Sequence operations over ranges, pointers to ranges (null: a null sequence) and lazy sequences (Seq).
// Map, Bind, AllWhere and AsEnumerable are lazy; the others walk their source at once.
#include <limits>
#include <optional>
#include <vector>

#include "GameCommon/Common/Utility/ActionExt.h"
#include "GameCommon/Common/Utility/Seq.h"

class IEnumerableExt {
  public:
    IEnumerableExt() = delete;

    // True for null results of reference-like type (pointers, smart pointers, empty optionals, functions).
    template <class U> static bool IsNullValue(const U& u) {
        if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>)
            return u == nullptr;
        else if constexpr (requires {
                               static_cast<bool>(u);
                               u == nullptr;
                           })
            return u == nullptr;
        else if constexpr (requires { u.has_value(); })
            return !u.has_value();
        else
            return false;
    }

    template <class T> static Seq<T> AsEnumerable(T value) {
        return Seq<T>([value]() -> typename Seq<T>::Cursor {
            auto done = std::make_shared<bool>(false);
            return [value, done]() -> std::optional<T> {
                if (*done)
                    return std::nullopt;
                *done = true;
                return value;
            };
        });
    }

    template <class R> static std::vector<typename SeqSource<R>::value_type> AsArray(R&& list) {
        return AsList(std::forward<R>(list));
    }
    template <class R> static std::vector<typename SeqSource<R>::value_type> AsList(R&& list) {
        std::vector<typename SeqSource<R>::value_type> out;
        for (const auto& x : ToSeq(std::forward<R>(list)))
            out.push_back(x);
        return out;
    }

    // func(x) for each x, skipping null results; a null source fails with "list null" when a walk starts.
    template <class R, class F> static auto Map(R&& list, F func) {
        using T = typename SeqSource<R>::value_type;
        using U = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
        Seq<T> source = ToSeq(std::forward<R>(list));
        return Seq<U>([source, func]() -> typename Seq<U>::Cursor {
            auto cursor = std::make_shared<typename Seq<T>::Cursor>(source.Start());
            return [cursor, func]() mutable -> std::optional<U> {
                while (std::optional<T> x = (*cursor)()) {
                    U u = func(*x);
                    if (!IsNullValue(u))
                        return u;
                }
                return std::nullopt;
            };
        });
    }

    // Runs action on every element at once; one empty value per element.
    template <class R, class A> static std::vector<Unit> ForEach(R&& list, A action) {
        using T = typename SeqSource<R>::value_type;
        return AsList(Map(std::forward<R>(list), ActionExt::ToFunc(std::function<void(const T&)>(action))));
    }

    // The elements of func(x) for each x, flattened; null elements of the inner sequences are skipped.
    template <class R, class F> static auto Bind(R&& list, F func) {
        using T = typename SeqSource<R>::value_type;
        using Inner = std::invoke_result_t<F&, const T&>;
        using U = typename SeqSource<Inner>::value_type;
        Seq<T> source = ToSeq(std::forward<R>(list));
        return Seq<U>([source, func]() -> typename Seq<U>::Cursor {
            auto outer = std::make_shared<typename Seq<T>::Cursor>(source.Start());
            auto inner = std::make_shared<std::optional<typename Seq<U>::Cursor>>();
            return [outer, inner, func]() mutable -> std::optional<U> {
                while (true) {
                    if (*inner) {
                        while (std::optional<U> u = (**inner)())
                            if (!IsNullValue(*u))
                                return u;
                        inner->reset();
                    }
                    std::optional<T> x = (*outer)();
                    if (!x)
                        return std::nullopt;
                    *inner = ToSeq(func(*x)).Start();
                }
            };
        });
    }

    template <class R, class P> static auto AllWhere(R&& list, P predict) {
        using T = typename SeqSource<R>::value_type;
        Seq<T> source = ToSeq(std::forward<R>(list));
        return Seq<T>([source, predict]() -> typename Seq<T>::Cursor {
            auto cursor = std::make_shared<typename Seq<T>::Cursor>(source.Start());
            return [cursor, predict]() mutable -> std::optional<T> {
                while (std::optional<T> x = (*cursor)())
                    if (predict(*x))
                        return x;
                return std::nullopt;
            };
        });
    }

    // Index of the first element for which equalFunc holds, or -1.
    template <class R, class P> static int IndexOf(R&& list, P equalFunc) {
        int i = 0;
        for (const auto& x : ToSeq(std::forward<R>(list))) {
            if (equalFunc(x))
                return i;
            ++i;
        }
        return -1;
    }

    // The element with the smallest value (the first of equal ones), or nothing for an empty sequence.
    template <class R, class V>
    static std::optional<typename SeqSource<R>::value_type> GetMin(R&& list, V getValue) {
        std::optional<typename SeqSource<R>::value_type> best;
        float min = std::numeric_limits<float>::max();
        for (const auto& x : ToSeq(std::forward<R>(list)))
            if (getValue(x) < min) {
                min = getValue(x);
                best = x;
            }
        return best;
    }
    template <class R, class V>
    static std::optional<typename SeqSource<R>::value_type> GetMax(R&& list, V getValue) {
        std::optional<typename SeqSource<R>::value_type> best;
        float max = std::numeric_limits<float>::lowest();
        for (const auto& x : ToSeq(std::forward<R>(list)))
            if (getValue(x) > max) {
                max = getValue(x);
                best = x;
            }
        return best;
    }
};
