/*
 * Builds the type registry and asset kinds by running each registration in list order, then makes
 * them the current ones until the object is destroyed. Both constructors end in Install, which
 * remembers the previous pair for the destructor to put back.
 */
#include "engine/platform/Assembly.h"

#include "engine/audio/AudioModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/shapes/ShapesModule.h"
#include "engine/ui/UiModule.h"

namespace engine {

const std::vector<ModuleRegistration>& EngineRegistrations() {
    // The lambdas adapt registration functions that need only one of the two registries to the
    // common signature.
    static const std::vector<ModuleRegistration> modules = {
        {"assets", [](TypeRegistry&, AssetKinds& kinds) { RegisterAssetsModule(kinds); }},
        {"render", RegisterRenderModule},
        {"audio", RegisterAudioModule},
        {"physics", [](TypeRegistry& types, AssetKinds&) { RegisterPhysicsModule(types); }},
        {"shapes", [](TypeRegistry& types, AssetKinds&) { RegisterShapesModule(types); }},
        {"ui", RegisterUiModule},
    };
    return modules;
}

Registries::Registries(const std::vector<GameRegistration>& game) {
    for (const ModuleRegistration& m : EngineRegistrations())
        m.add(m_Types, m_Kinds);
    for (GameRegistration g : game)
        g(m_Types);
    Install();
}

Registries::Registries(const std::vector<ModuleRegistration>& modules) {
    for (const ModuleRegistration& m : modules)
        m.add(m_Types, m_Kinds);
    Install();
}

// Runs after the registrations, so the previous registries stay current while these are filled.
void Registries::Install() {
    m_PreviousTypes = TypeRegistry::Current();
    m_PreviousKinds = AssetKinds::Current();
    TypeRegistry::SetCurrent(&m_Types);
    AssetKinds::SetCurrent(&m_Kinds);
}

// Nested Registries must be destroyed in reverse order of creation, or a pointer to a destroyed
// one could become current again.
Registries::~Registries() {
    TypeRegistry::SetCurrent(m_PreviousTypes);
    AssetKinds::SetCurrent(m_PreviousKinds);
}

} // namespace engine
