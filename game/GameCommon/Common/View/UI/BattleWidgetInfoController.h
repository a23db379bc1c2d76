#pragma once
// Shows and hides widgets kept in a WidgetCache by id: showing clones the widget once per id and puts it
// under a parent; hiding destroys it. The HUD's info controller derives from it.
#include <functional>
#include <string>

#include "GameCommon/Common/View/UI/WidgetCache.h"

class BattleWidgetInfoController : public engine::Component {
    HOP_COMPONENT(BattleWidgetInfoController, engine::Component)
  public:
    template <class T>
    T* ShowObject(const std::string& pId, const std::function<void(bool, T*)>& init,
                  engine::SceneObject* pref, engine::Transform* parent) {
        if (!Alive())
            return nullptr;
        bool newObj = false;
        engine::SceneObject* o = widgetCache()->GetCache<T>(pref, pId, newObj);
        if (!o)
            return nullptr;
        if (parent)
            o->GetTransform().SetParent(parent, false);
        T* t = o->Get<T>();
        if (init)
            init(newObj, t);
        return t;
    }

    template <class T> void HideObject(const std::string& pId) {
        if (!Alive())
            return;
        auto& d = widgetCache()->GetDict<T>();
        auto it = d.find(pId);
        if (it == d.end() || !it->second)
            return;
        GetScene().Destroy(it->second.Get());
        d.erase(it);
    }

    WidgetCache* widgetCache();
    void OnFirstFrame() override {}

  private:
    engine::Ref<WidgetCache> m_WidgetCache;
};
