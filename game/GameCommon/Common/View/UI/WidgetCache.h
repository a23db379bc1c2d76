#pragma once
// A per-type cache of cloned widgets by key: a widget asked for again under the same key is the same object
// until it is destroyed, after which the next request clones a new one.
#include <map>
#include <string>
#include <typeindex>

#include "engine/core/Scene.h"

class WidgetCache : public engine::Component {
    HOP_COMPONENT(WidgetCache, engine::Component)
  public:
    using Dict = std::map<std::string, engine::Ref<engine::SceneObject>>;

    template <class T> Dict& GetDict() { return m_Dict[std::type_index(typeid(T))]; }

    template <class T>
    engine::SceneObject* GetCache(engine::SceneObject* pref, const std::string& key, bool& newObj) {
        Dict& d = GetDict<T>();
        auto it = d.find(key);
        if (it != d.end() && it->second) {
            newObj = false;
            return it->second.Get();
        }
        newObj = true;
        engine::SceneObject* clone = pref ? GetScene().Clone(*pref, nullptr) : nullptr;
        if (clone)
            clone->SetActive(true);
        d[key] = clone;
        return clone;
    }

  private:
    std::map<std::type_index, Dict> m_Dict;
};
