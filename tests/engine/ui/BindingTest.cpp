/*
 * Loads event bindings of UI controls from JSON and checks that using the control calls the named
 * method on the target. The fixture registers a recording component by name, puts it on a panel
 * and lists that panel as reference 0. Load parses the text and lets the control's Reflect pass
 * its fields to a visitor, which resolves references through the context. From there a press or
 * value change should reach the recorder, on a clone as well as on the original.
 */
#include "engine/core/SceneObject.h"
#include "engine/platform/Assembly.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"
#include <nlohmann/json.hpp>

using namespace uitest;

namespace {
class BindingTarget : public Component {
    HOP_COMPONENT(BindingTarget, Component)
  public:
    int clicks = 0;
    // Starts at a value that the test never sends, so a missing call shows.
    float lastValue = -1;
    // Keeps every call in order, so a repeated or extra notification fails the comparison.
    std::vector<bool> toggles;
    void Clicked() { ++clicks; }
    void Changed(float v) { lastValue = v; }
    void Toggled(bool on) { toggles.push_back(on); }
};
HOP_REGISTER(BindingTarget)

void AddBindingTarget(TypeRegistry& types) {
    // The strings given here are the names that the JSON uses under "component" and "method".
    types.Add<BindingTarget>();
    types.AddMethod<BindingTarget>("Clicked", &BindingTarget::Clicked);
    types.AddValueMethod<BindingTarget>("Changed", &BindingTarget::Changed);
    types.AddValueMethod<BindingTarget>("Toggled", &BindingTarget::Toggled);
}

// Resolves {"ref": n} to the n-th listed object, as a template loader does.
struct ListContext final : LoadContext {
    std::vector<SceneObject*> objects;
    // An index past the list sets the error and gives null. Without a component type the object
    // itself is the result, otherwise its component of that type.
    EngineObject* ResolveRef(const Json& v, const TypeInfo* component) override {
        size_t i = v.at("ref").get<size_t>();
        if (i >= objects.size()) {
            error = "unknown reference";
            return nullptr;
        }
        if (!component)
            return objects[i];
        return objects[i]->GetByType(*component);
    }
    std::shared_ptr<engine::Asset> LoadAsset(const std::string&, const char*) override { return nullptr; }
};

// Loads the listed fields of a component from a JSON object.
struct LoadFields final : FieldVisitor {
    // Both are references, so the parsed JSON and the context must outlive the visitor.
    const Json& json;
    LoadContext& ctx;
    std::string failed;
    LoadFields(const Json& j, LoadContext& c) : json(j), ctx(c) {}
    // A field absent from the JSON keeps its value. A failure does not stop the visit, so later
    // fields still load and the last failing name is the one kept.
    void Visit(const char* name, void* field, const FieldType& type) override {
        if (json.contains(name) && !type.Load(field, json[name], ctx))
            failed = name;
    }
};

struct BindingTest : UiFixture {
    Registries registries{{AddBindingTarget}};
    ListContext ctx;
    SceneObject* panel = nullptr;
    BindingTarget* target = nullptr;
    // The base goes first because the panel is created under its canvas.
    void SetUp() override {
        UiFixture::SetUp();
        panel = scene.CreateObject("panel", canvas->Owner());
        panel->Add<RectTransform>();
        target = panel->Add<BindingTarget>();
        // Makes {"ref": 0} the panel and leaves {"ref": 9} out of range.
        ctx.objects = {panel};
    }
    bool Load(Component& c, const char* json) {
        const Json parsed = Json::parse(json);
        LoadFields v(parsed, ctx);
        c.Reflect(v);
        return v.failed.empty();
    }
};
} // namespace

TEST_F(BindingTest, TemplateBindingsCallTheNamedOperations) {
    Button* button = MakeElement("b", panel, {0, 0}, {10, 10})->Owner()->Add<Button>();
    // Names no component, so the method has to be found from the target object alone; the slider's
    // binding below names it.
    ASSERT_TRUE(Load(*button, R"({"onClick": [{"target": {"ref": 0}, "method": "Clicked"}]})"));
    Slider* slider = MakeElement("s", panel, {0, 0}, {10, 10})->Owner()->Add<Slider>();
    ASSERT_TRUE(Load(
        *slider,
        R"({"onValueChanged": [{"target": {"ref": 0}, "component": "BindingTarget", "method": "Changed"}]})"));
    Toggle* toggle = MakeElement("t", panel, {0, 0}, {10, 10})->Owner()->Add<Toggle>();
    // Starting from off makes the later SetIsOn(true) a real change.
    ASSERT_TRUE(
        Load(*toggle, R"({"isOn": false, "onValueChanged": [{"target": {"ref": 0}, "method": "Toggled"}]})"));
    button->Press();
    slider->SetValue(0.5f);
    toggle->SetIsOn(true);
    EXPECT_EQ(target->clicks, 1);
    EXPECT_FLOAT_EQ(target->lastValue, 0.5f);
    EXPECT_EQ(target->toggles, (std::vector<bool>{true}));
}

TEST_F(BindingTest, BrokenBindingsAreRefusedWithAReason) {
    Button* button = panel->Add<Button>();
    const char* cases[] = {
        R"({"onClick": [{"target": {"ref": 0}}]})",
        R"({"onClick": [{"target": {"ref": 0}, "method": "Missing"}]})",
        R"({"onClick": [{"target": {"ref": 9}, "method": "Clicked"}]})",
        R"({"onClick": [{"target": {"ref": 0}, "component": "NoSuchClass", "method": "Clicked"}]})",
    };
    for (const char* json : cases) {
        // Cleared so that a reason left by the previous case cannot pass for this one's.
        ctx.error.clear();
        EXPECT_FALSE(Load(*button, json)) << json;
        EXPECT_FALSE(ctx.error.empty()) << json;
    }
}

TEST_F(BindingTest, ClonedButtonIsBoundToTheClonedTarget) {
    Button* button = MakeElement("b", panel, {0, 0}, {10, 10})->Owner()->Add<Button>();
    ASSERT_TRUE(Load(*button, R"({"onClick": [{"target": {"ref": 0}, "method": "Clicked"}]})"));
    SceneObject* copy = scene.Clone(*panel, canvas->Owner());
    // Presses the button inside the copy. Its binding was loaded against the original panel, so
    // the clone has to redirect the reference to its own target.
    copy->GetTransform().FindChild("b")->Owner().GetExact<Button>()->Press();
    EXPECT_EQ(copy->GetExact<BindingTarget>()->clicks, 1);
    EXPECT_EQ(target->clicks, 0);
}
