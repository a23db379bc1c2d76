#pragma once
// Component classes of the tests' own, named by the committed fixture templates (tests/fixtures), and their
// registration, which the tests' assembly adds after the game's.
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vec.h"

enum class TplMode { Off = 0, Fast = 2 };
HOP_ENUM_NAMES(TplMode, {"Off", 0}, {"Fast", 2});

// A component with a field of every kind the template format stores.
class TplThing : public engine::Component {
    HOP_COMPONENT(TplThing, engine::Component)
  public:
    int value = 0;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<TplThing> peer;
    std::vector<engine::Ref<engine::SceneObject>> list;
    engine::Color color;
    std::shared_ptr<engine::Template> part;
    TplMode mode = TplMode::Off;
    void Reflect(engine::FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("value", value);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("list", list);
        v.Field("color", color);
        v.Field("part", part);
        v.Field("mode", mode);
    }
};

void RegisterFixtureTypes(engine::TypeRegistry& types);
