/*
 * Works on plain data: the two choosers return indices and remove nothing, so the caller applies
 * them to its own list, and GenerateBlock returns a JSON tree that is not yet written. Both
 * choosers draw from the caller's Rng, so the order of calls and of cubes decides the result.
 */
#include "tools/LevelBuilder/BlockTools.h"

#include <set>
#include <tuple>

namespace levelbuilder {

std::vector<size_t> CutChoice(size_t n, double cutRate, detail::Rng& rng) {
    const size_t cap = static_cast<size_t>(static_cast<double>(n) * cutRate);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < n; ++i) {
        if (rng.Range(0, 100) > cutRate * 100)
            chosen.push_back(i);
        // Tested after the push, so one more than cap can be chosen: 10 cubes at rate 0.5 give cap
        // 5 and stop at 6.
        if (chosen.size() > cap)
            break;
    }
    return chosen;
}

std::vector<size_t> CutInnerChoice(const std::vector<Cell>& cells, double cutRate, detail::Rng& rng) {
    // Never updated during the walk: choosing a cube does not stop its neighbours from being
    // candidates.
    std::set<std::tuple<int, int, int>> present;
    for (const Cell& c : cells)
        present.insert({c.x, c.y, c.z});
    auto has = [&](int x, int y, int z) { return present.count({x, y, z}) > 0; };
    const size_t cap = static_cast<size_t>(static_cast<double>(cells.size()) * cutRate);
    std::vector<size_t> chosen;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        if (!(has(c.x, c.y - 1, c.z) && has(c.x, c.y + 1, c.z) && has(c.x - 1, c.y, c.z) &&
              has(c.x + 1, c.y, c.z)))
            continue;
        if (cutRate >= 1 || rng.Range(0, 100) > cutRate * 100 - 10)
            chosen.push_back(i);
        if (chosen.size() > cap)
            break;
    }
    return chosen;
}

Json GenerateBlock(const std::vector<Json>& markers, const Json& origin, double scale,
                   const std::string& material) {
    using namespace detail;
    Json root = Object("NewObj");
    root["position"] = origin;
    for (const Json& m : markers) {
        Json cube = Object("Cube");
        // Marker x 3 with origin x 1 gives 2, which the root's position turns back into 3.
        cube["position"] =
            V3(m[0].get<double>() - origin[0].get<double>(), m[1].get<double>() - origin[1].get<double>(),
               m[2].get<double>() - origin[2].get<double>());
        cube["scale"] = V3(scale, scale, scale);
        Visual(cube, "Cube", material);
        Add(cube, Box(1, 1, 1, true));
        Add(cube, Body(1, true));
        AddChild(root, std::move(cube));
    }
    return root;
}

} // namespace levelbuilder
