#pragma once
// A lazy sequence: each walk starts a fresh cursor over its source, so work happens only while a walk goes
// on, element by element, and the source is walked again on each new walk. A default sequence is null:
// starting a walk over it fails with an argument-null error "list null".
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>

class ArgumentNullError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

template <class T> class Seq {
  public:
    using value_type = T;
    using Cursor = std::function<std::optional<T>()>; // the next element, or nothing at the end
    using Walk = std::function<Cursor()>;

    Seq() = default;
    explicit Seq(Walk walk) : m_Walk(std::move(walk)) {}

    bool IsNull() const { return !m_Walk; }
    Cursor Start() const {
        if (!m_Walk)
            throw ArgumentNullError("list null");
        return m_Walk();
    }

    class iterator {
      public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        explicit iterator(Cursor c) : m_Cursor(std::make_shared<Cursor>(std::move(c))) { Pull(); }
        const T& operator*() const { return *m_Current; }
        const T* operator->() const { return &*m_Current; }
        iterator& operator++() {
            Pull();
            return *this;
        }
        void operator++(int) { Pull(); }
        bool operator==(std::default_sentinel_t) const { return !m_Current; }

      private:
        void Pull() { m_Current = (*m_Cursor)(); }
        std::shared_ptr<Cursor> m_Cursor;
        std::optional<T> m_Current;
    };
    iterator begin() const { return iterator(Start()); }
    std::default_sentinel_t end() const { return {}; }

  private:
    Walk m_Walk;
};

namespace seq_detail {
template <class X> struct IsSeq : std::false_type {};
template <class T> struct IsSeq<Seq<T>> : std::true_type {};
} // namespace seq_detail

// The element type of a sequence source: a Seq, a range, or a pointer to a range (null: a null sequence).
template <class R> struct SeqSource {
    using Plain = std::remove_cvref_t<R>;
    static auto Element() {
        if constexpr (std::is_pointer_v<Plain>)
            return std::type_identity<std::ranges::range_value_t<std::remove_pointer_t<Plain>>>{};
        else
            return std::type_identity<std::ranges::range_value_t<Plain>>{};
    }
    using value_type = typename decltype(Element())::type;
};

// Wraps a source as a sequence. Lvalue ranges are referenced and must outlive every walk; rvalue ranges are
// kept by the sequence.
template <class R> Seq<typename SeqSource<R>::value_type> ToSeq(R&& source) {
    using Plain = std::remove_cvref_t<R>;
    using T = typename SeqSource<R>::value_type;
    if constexpr (seq_detail::IsSeq<Plain>::value) {
        return source;
    } else if constexpr (std::is_pointer_v<Plain>) {
        if (!source)
            return Seq<T>();
        return ToSeq(*source);
    } else {
        std::shared_ptr<const Plain> holder;
        if constexpr (std::is_lvalue_reference_v<R>)
            holder = std::shared_ptr<const Plain>(std::shared_ptr<void>(), &source);
        else
            holder = std::make_shared<const Plain>(std::forward<R>(source));
        return Seq<T>([holder]() -> typename Seq<T>::Cursor {
            auto it = std::make_shared<decltype(std::ranges::begin(*holder))>(std::ranges::begin(*holder));
            return [holder, it]() -> std::optional<T> {
                if (*it == std::ranges::end(*holder))
                    return std::nullopt;
                T v = **it;
                ++*it;
                return v;
            };
        });
    }
}
