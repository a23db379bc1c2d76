/*
 * Keeps two process-wide tables, the names of the 32 layers and a bit matrix of which layers
 * collide, each built on first use. Each table has a version counter that its setter raises, so a
 * caller can hold on to a derived result and redo it only when the number moves. Layer numbers are
 * range-checked before they index or shift anything.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Matrix {
    std::array<uint32_t, Layers::kCount> rows;
    uint64_t version = 1;
    // All bits set, so every pair collides until SetCollides clears it.
    Matrix() { rows.fill(0xFFFFFFFFu); }
};
Matrix& M() {
    static Matrix m;
    return m;
}
bool Valid(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}
// The engine's own layers; the game names the others.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                            "",        "Water",         "UI"};
    return names;
}
// Starts at 1 because a LayerByName starts at version 0 and so does its first lookup.
uint64_t g_NamesVersion = 1;
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot, layer 3.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (name == names[i])
            return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return Valid(layer) ? Names()[layer] : "";
}

void Layers::SetName(int layer, std::string name) {
    if (!Valid(layer)) {
        LogError("Layers: cannot name layer " + std::to_string(layer) + " (\"" + name + "\"): outside 0..31");
        return;
    }
    Names()[layer] = std::move(name);
    ++g_NamesVersion;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names)
        mask |= MaskOf(NameToLayer(n));
    return mask;
}

bool Layers::Collides(int a, int b) {
    if (!Valid(a) || !Valid(b))
        return false;
    return (M().rows[a] >> b) & 1u;
}

void Layers::SetCollides(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) {
        LogError("Layers: collision matrix entry (" + std::to_string(a) + ", " + std::to_string(b) +
                 ") is outside 0..31");
        return;
    }
    Matrix& m = M();
    if (collide) {
        // Both rows are written so that the matrix stays symmetric: for the pair (4, 5), bit 5 of
        // row 4 and bit 4 of row 5.
        m.rows[a] |= 1u << b;
        m.rows[b] |= 1u << a;
    } else {
        m.rows[a] &= ~(1u << b);
        m.rows[b] &= ~(1u << a);
    }
    ++m.version;
}

int Layers::CollisionMask(int layer) {
    return Valid(layer) ? static_cast<int>(M().rows[layer]) : 0;
}

uint64_t Layers::MatrixVersion() {
    return M().version;
}

uint64_t Layers::NamesVersion() {
    return g_NamesVersion;
}

} // namespace engine
