#pragma once
// Turns actions (no result, zero to two arguments) into functions that return the empty value.
#include <functional>
#include <utility>

// The empty value that a function made from an action returns.
struct Unit {
    bool operator==(const Unit&) const = default;
};

class ActionExt {
  public:
    ActionExt() = delete;

    template <class... A> static std::function<Unit(A...)> ToFunc(std::function<void(A...)> action) {
        return [action = std::move(action)](A... args) {
            action(std::forward<A>(args)...);
            return Unit{};
        };
    }
};
