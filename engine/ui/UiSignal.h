#pragma once
// The callbacks of a UI control's event: persistent bindings from templates, called first, then listeners
// added at run time. A callback that throws is logged and the others still run.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UiBinding.h"

namespace engine {

template <class... Args> class UiSignal {
  public:
    using Listener = std::function<void(Args...)>;
    std::vector<UiBinding> bindings;

    int AddListener(Listener l) {
        m_Listeners.push_back({m_NextId, std::move(l)});
        return m_NextId++;
    }
    void RemoveListener(int id) {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
            if (it->first == id) {
                m_Listeners.erase(it);
                return;
            }
    }
    // Removes the run-time listeners; the persistent bindings stay.
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t ListenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<UiBinding> b = bindings;
        const auto listeners = m_Listeners; // a listener may add or remove listeners
        for (const UiBinding& binding : b)
            Guard([&] {
                if constexpr (sizeof...(Args) == 0)
                    InvokeBinding(binding);
                else
                    InvokeBinding(binding, ToValue(args...));
            });
        for (const auto& l : listeners)
            Guard([&] { l.second(args...); });
    }

  private:
    template <class T> static double ToValue(const T& v) { return static_cast<double>(v); }
    template <class F> static void Guard(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogError(std::string("UI callback failed: ") + e.what());
        } catch (...) {
            LogError("UI callback failed");
        }
    }
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 1;
};

} // namespace engine
