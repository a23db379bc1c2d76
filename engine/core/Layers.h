#pragma once
// The project's layer table: names <-> numbers 0..31. "Cube" is layer 8 and "Player" layer 9, so that the
// gameplay's raw layer numbers and names agree.
#include <string>
#include <string_view>

namespace engine {

// The number of a named layer, or -1 for an unknown name.
int LayerByName(std::string_view name);
// The name of a layer, or "" when the number has none.
std::string LayerName(int layer);
inline unsigned LayerMask(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

} // namespace engine
