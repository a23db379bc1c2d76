#pragma once
// The project's layer table (names of the layers 0..31) and the layer collision matrix. Layers select what a
// raycast sees and which colliders may touch; every pair of layers collides unless the matrix says otherwise.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kAllMask = -1;
    // Everything but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastMask = ~(1 << 2);

    // The number of a named layer, or -1 for a name the table does not hold.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for a number without a name or outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer (the game names its own layers at start; an empty name removes one).
    static void SetName(int layer, std::string name);
    // Mask selecting the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int MaskOf(int layer) { return layer >= 0 && layer < kCount ? static_cast<int>(1u << layer) : 0; }
    static bool InMask(int layer, int mask) { return (MaskOf(layer) & mask) != 0; }

    // Collision matrix: whether colliders on these two layers may touch (symmetric).
    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collide);
    // Mask of the layers that collide with `layer`.
    static int CollisionMask(int layer);
    // Bumped on every matrix change, so the physics world can refilter what it holds.
    static uint64_t MatrixVersion();
    // Bumped whenever a layer is named or renamed.
    static uint64_t NamesVersion();
};

// A layer looked up by its name once, and again only after the table of names changed: for names that code
// reads many times a frame (a contact handler checking the other object's layer).
class LayerByName {
  public:
    explicit constexpr LayerByName(std::string_view name) : m_Name(name) {}
    int Get() const {
        if (m_Version != Layers::NamesVersion()) {
            m_Layer = Layers::NameToLayer(m_Name);
            m_Version = Layers::NamesVersion();
        }
        return m_Layer;
    }

  private:
    std::string_view m_Name;
    mutable int m_Layer = -1;
    mutable uint64_t m_Version = 0;
};

} // namespace engine
