#pragma once
// Stateless helpers: time formatting, search of a transform subtree by name, vector comparison to decimal
// places, shortened display names, the UTC time stamp, and clearing lists of scene objects.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

class CommonFunctions {
  public:
    CommonFunctions() = delete;

    // "hh:mm:ss" below a day, else "Nd hh:mm:ss".
    static std::string TimeToDHMS(double secondsd);
    // "mm:ss" with the minutes not capped.
    static std::string TimeToMS(double secondsd);

    // The first transform with this name, the given one first, then depth first; inactive ones included.
    static engine::Transform* FindInChild(engine::Transform* trans, std::string_view name);
    // Every transform with this name in the subtree that is active in the hierarchy, in child-search order.
    static std::vector<engine::Transform*> FindAllInChild(engine::Transform* trans, std::string_view name);

    static bool Vector3Equal(engine::Vec3 a, engine::Vec3 b, int precision);

    // Names longer than 8 characters are cut to 8, followed by "..." when showExtend is set.
    static std::string GetShowedName(std::string_view name, bool showExtend);

    // Seconds since 1970-01-01 00:00:00 UTC, with fractions.
    static double GetTimeStampSeconds();

    // Destroys (at the end of the frame) the scene object of every element that still exists, then empties
    // the list. A null list is left alone.
    static void ClearList(std::vector<engine::Ref<engine::SceneObject>>* list);
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void ClearList(std::vector<engine::Ref<T>>* list) {
        if (!list)
            return;
        for (auto& r : *list)
            if (T* c = r.Get())
                c->GetScene().Destroy(c->Owner());
        list->clear();
    }
};
