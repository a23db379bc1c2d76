#pragma once
// The assembly of a program's registries. Nothing registers itself before main: each engine module has one
// registration function that adds its component classes, their operations and its asset kinds, and the game
// has one of its own. Registries calls them, the engine's in module order and then the game's, and while it
// lives it is the current type registry and table of asset kinds (which templates, bindings, calls by name
// and resource stores consult). The Engine makes one from the game's configuration; tests, benchmarks and
// tools make one at their start with the same registrations.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

// A game's (or a test's) registration: its component classes and their operations.
using GameRegistration = void (*)(TypeRegistry&);

// One module's registration.
struct ModuleRegistration {
    std::string module;
    std::function<void(TypeRegistry&, AssetKinds&)> add;
};

// The engine's modules that register something, in module order: assets, render, audio, physics, shapes, ui.
const std::vector<ModuleRegistration>& EngineRegistrations();

class Registries {
  public:
    // The engine's modules, then the game's registrations in the order given.
    explicit Registries(const std::vector<GameRegistration>& game = {});
    // Exactly these registrations, in this order (an assembly with a module left out, in a test).
    explicit Registries(const std::vector<ModuleRegistration>& modules);
    ~Registries();
    Registries(const Registries&) = delete;
    Registries& operator=(const Registries&) = delete;

    TypeRegistry& Types() { return m_Types; }
    AssetKinds& Kinds() { return m_Kinds; }

  private:
    void Install();

    TypeRegistry m_Types;
    AssetKinds m_Kinds;
    TypeRegistry* m_PreviousTypes = nullptr;
    AssetKinds* m_PreviousKinds = nullptr;
};

} // namespace engine
