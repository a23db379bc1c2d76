#pragma once
// Stored functions without a result taking zero, one or two arguments; an empty one is a missing callback
// and is skipped by whoever would call it.
#include <functional>

using Callback = std::function<void()>;
template <class A> using Callback1 = std::function<void(A)>;
template <class A, class B> using Callback2 = std::function<void(A, B)>;
