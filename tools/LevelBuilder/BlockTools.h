#pragma once
// The level-building commands for blocks of cubes, run on a block's cubes before its template is written:
// thinning out a block (all cubes, or only those buried inside it) and building a block from markers.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/LevelBuilder/TemplateJson.h"

namespace levelbuilder {

// A cube's cell in its block: x across, y up, z along the course.
struct Cell {
    int x = 0, y = 0, z = 0;
};

// Thinning: walks the cubes in order and chooses each with a chance of 1 - cutRate (a draw in [0, 100] above
// cutRate * 100); the walk stops once more than n * cutRate (truncated) cubes are chosen. Returns the chosen
// indices, in order: the cubes to remove.
std::vector<size_t> CutChoice(size_t n, double cutRate, detail::Rng& rng);

// Inner thinning: only cubes with a neighbour below, above, left and right (forward and back are not looked
// at) are candidates; each is chosen with a chance of 1.1 - cutRate, every one when cutRate is 1 or more; the
// walk stops like CutChoice's. Returns the chosen indices, in order.
std::vector<size_t> CutInnerChoice(const std::vector<Cell>& cells, double cutRate, detail::Rng& rng);

// Building: a scene object "NewObj" at `origin` holding one cube of edge `scale` at each marker's world
// position (relative to `origin` in the result), with the material, a trigger box collider and a kinematic
// rigid body each.
Json GenerateBlock(const std::vector<Json>& markers, const Json& origin, double scale,
                   const std::string& material);

} // namespace levelbuilder
