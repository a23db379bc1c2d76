#include "tools/LevelBuilder/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "tools/LevelBuilder/BlockTools.h"
#include "tools/LevelBuilder/MapDescription.h"
#include "tools/LevelBuilder/TemplateJson.h"

namespace levelbuilder {

namespace detail {

// An entry's position is the colour's identity: PaletteIndex turns a name into it and CubePath
// takes it to name the template, so Red is 0 and PinkLight 13. Reordering or inserting entries
// changes which colour a numbered cube template has; adding at the end leaves the others alone.
const std::vector<PaletteEntry>& Palette() {
    static const std::vector<PaletteEntry> p = {
        {"Red", "#FF4D4D"},    {"RedLight", "#FF8A80"},    {"Orange", "#FF9F1C"}, {"OrangeLight", "#FFC46B"},
        {"Yellow", "#FFD93D"}, {"YellowLight", "#FFF09A"}, {"Green", "#3BC45B"},  {"GreenLight", "#8EE59F"},
        {"Cyan", "#22C7E8"},   {"CyanLight", "#8BE6F7"},   {"Purple", "#9D4EDD"}, {"PurpleLight", "#C99BF0"},
        {"Pink", "#FF5FAE"},   {"PinkLight", "#FFA6D3"},
    };
    return p;
}

// Matches the exact name, case included, and gives -1 for an unknown one. That -1 must be caught
// before the index reaches CubePath, which is what CheckColors and the figure test in Segment do.
int PaletteIndex(const std::string& name) {
    for (size_t i = 0; i < Palette().size(); ++i)
        if (name == Palette()[i].name)
            return static_cast<int>(i);
    return -1;
}

// Drops the leading sign: "#FF4D4D" gives "FF4D4D". The string must not be empty, as substr(1)
// would throw.
std::string HexName(const std::string& color) {
    return color.substr(1);
}

// A map's own materials: its floor, walls, rails and water.
std::string MapMaterial(int mapId, const std::string& role) {
    // Map 3 with role "Rail" gives "Map3_Rail". MapMaterials writes under this name, and Segment
    // and Level refer to it through the same call.
    return "Map" + std::to_string(mapId) + "_" + role;
}

class Builder {
  public:
    std::vector<GeneratedFile> files;
    // Empty while all is well. The methods that set it return early, so once it is set the list of
    // files is incomplete and must not be used.
    std::string error;

    // Does not look for duplicates: two calls with one path give two entries. Callers that may
    // meet the same name again, such as Block and SceneryMaterial, keep a set of names for that
    // reason.
    void Emit(const std::string& resPath, const std::string& ext, std::string text) {
        files.push_back({resPath + ext, std::move(text)});
    }
    void EmitTemplate(const std::string& resPath, const Json& root) {
        Emit(resPath, ".prefab", WriteTemplate(root));
    }

    void Material(const std::string& name, const std::string& color, bool lit = true,
                  bool transparent = false) {
        // The "transparent" key is written only when it is set; an opaque material has no such key
        // at all.
        Json m{{"shading", lit ? "lit" : "unlit"}, {"color", color}};
        if (transparent)
            m["transparent"] = true;
        Emit(MaterialPath(name), ".mat", m.dump() + "\n");
    }

    // Materials that do not depend on a map. Their names are looked up elsewhere: Cubes asks for
    // "Cube_" plus the palette name, Goal for "Goal_" plus the zone's value, and the swings for
    // "Ball", "Hub" and "Arm". A rename has to be made on both sides.
    void Materials() {
        auto mat = [&](const std::string& name, const std::string& color, bool lit = true,
                       bool transparent = false) { Material(name, color, lit, transparent); };
        for (const auto& p : Palette())
            mat("Cube_" + std::string(p.name), p.color);
        mat("Bomb", "#2B2D42");
        mat("Ball", "#FFFFFF");
        mat("Hub", "#FFB703");
        mat("Arm", "#E0E0E0");
        mat("Pointer", "#FFFFFF", false);
        mat("Debris", "#FFE066");
        for (const auto& z : kGoalZones) {
            mat("Goal_" + std::to_string(z.value), z.color);
        }
        mat("Rope", "#FFB703", false);
        mat("Particle", "#FFFFFF", false, true);
    }

    // Writes four templates for a palette entry, Cube, CubeBase, Loose and RocketCube, so 14
    // colours give 56 files. CubeGrid and Figure later pick among them by kind and palette index.
    void Cubes() {
        const double c = kCubeColliderScale;
        for (int i = 0; i < static_cast<int>(Palette().size()); ++i) {
            std::string material = "Cube_" + std::string(Palette()[i].name);
            // A cube of a block: kinematic trigger until released, falling when the cube below it is
            // gone.
            for (int base = 0; base < 2; ++base) {
                Json o = Object("Cube");
                o["layer"] = "Cube";
                o["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
                Visual(o, "Cube", material);
                Add(o, Box(c, c, c, true));
                Add(o, Body(kCubeMass, true));
                Json ce = Comp("CubeEntity");
                // The only difference between the two kinds. CubeGrid picks CubeBase where no cube
                // lies below, and "none" then spares it the check for a missing support.
                ce["checkDir"] = base ? "none" : "down";
                Add(o, ce);
                EmitTemplate(CubePath(base ? "CubeBase" : "Cube", i), o);
            }
            // A loose cube of a broken block: solid and dynamic from the start.
            Json o = Object("Cube");
            o["layer"] = "Cube";
            o["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
            Visual(o, "Cube", material);
            // The last argument makes the box a trigger, and the one of Body makes the body
            // kinematic. Both are false here and no CubeEntity is added, so the piece is left to
            // physics as soon as it becomes active.
            Add(o, Box(c, c, c, false));
            Add(o, Body(kCubeMass, false));
            EmitTemplate(CubePath("Loose", i), o);
        }
        // The figure's cube: a unit cube that its controller scales down; it only drops when released.
        for (int i = 0; i < static_cast<int>(Palette().size()); ++i) {
            Json o = Object("RocketCube");
            o["layer"] = "Cube";
            Visual(o, "Cube", "Cube_" + std::string(Palette()[i].name));
            Add(o, Box(c, c, c, true));
            Add(o, Body(kCubeMass, true));
            Json ce = Comp("CubeEntity");
            ce["checkDir"] = "none";
            Add(o, ce);
            EmitTemplate(CubePath("RocketCube", i), o);
        }
    }

    void Effects() {
        // One name serves as the object's name and as the key for EffectPath. The other methods
        // find all eight effects again by that key, so the spelling here must match theirs.
        auto effect = [&](const std::string& name, Json particles) {
            Json o = Object(name);
            Add(o, std::move(particles));
            EmitTemplate(EffectPath(name), o);
        };
        effect("StartEffect", Particles("#FFFFFF", 0.08, 1.5, 0.4, 16, 0, false));
        effect("RotationEffect", Particles("#FFE066", 0.06, 0.2, 0.35, 0, 40, true));
        effect("WindsEffect", Particles("#E8F7FF", 0.05, 0.4, 0.3, 0, 30, true));
        effect("BurstEffect", Particles("#FFD93D", 0.07, 2.5, 0.6, 40, 0, false));
        effect("BombEffect", Particles("#FF6B35", 0.12, 3.0, 0.5, 50, 0, false));
        effect("SuccessEffect", Particles("#6BCB77", 0.09, 1.8, 0.8, 30, 0, false));
        effect("WinEffect", Particles("#FFD700", 0.1, 3.0, 1.2, 80, 0, false));
        effect("ZoneEffect", Particles("#FFFFFF", 0.06, 1.0, 1.0, 0, 25, true));
    }

    // The cubes of a block as nested cube templates, bottom row first; the bottom row stands on the floor

    void MapMaterials(const MapDesc& map) {
        Material(MapMaterial(map.id, "Floor"), map.floor);
        Material(MapMaterial(map.id, "Wall"), map.wall);
        Material(MapMaterial(map.id, "Rail"), map.rail);
        // Water is unlit, unlike the other three, so its colour stays as the description gives it.
        Material(MapMaterial(map.id, "Water"), map.water, false);
    }
    // Moving scenery takes its colour from the description; one material per colour.
    std::string SceneryMaterial(const std::string& color) {
        // Returns the name every time but emits the material only on the first request, since
        // insert tells whether the name was new. "#3A86FF" gives "Scenery_3A86FF"; movers of that
        // colour in any segment or map then share it.
        std::string name = "Scenery_" + HexName(color);
        if (m_Scenery.insert(name).second)
            Material(name, color);
        return name;
    }

    // Has to pass before Block or Breakable is called with the description, because BlockCells
    // uses the palette index unchecked. On failure the message is left in error with `what` in
    // front, as in "map 2 segment 3: no cube colour Teal".
    bool CheckColors(const BlockDesc& b, const std::string& what) {
        for (const std::string& c : {b.colorA, b.colorB})
            if (PaletteIndex(c) < 0) {
                error = what + ": no cube colour " + c;
                return false;
            }
        return true;
    }

    // The cells of a block after its thinning commands, with the cube colour of each.
    struct BlockCell {
        Cell cell;
        int color;
    };
    static std::vector<BlockCell> BlockCells(const BlockDesc& b, uint32_t seed) {
        // Filled row by row from the bottom, z before x, then thinned. The order of the loops
        // matters: it decides which random draw meets which cube, so swapping them would change
        // every thinned block. A dimension of 0 gives an empty list.
        std::vector<BlockCell> cells;
        for (int y = 0; y < b.ny; ++y)
            for (int z = 0; z < b.nz; ++z)
                for (int x = 0; x < b.nx; ++x) {
                    bool a;
                    // Rows and Columns make bands two cubes thick: y 0 and 1 take colorA, 2 and 3
                    // colorB, 4 and 5 colorA again. The default is a checkerboard in all three
                    // directions, where cubes that share a face differ in colour.
                    switch (b.pattern) {
                    case CubePattern::Rows:
                        a = (y / 2) % 2 == 0;
                        break;
                    case CubePattern::Columns:
                        a = (x / 2) % 2 == 0;
                        break;
                    default:
                        a = (x + y + z) % 2 == 0;
                        break;
                    }
                    cells.push_back({{x, y, z}, PaletteIndex(a ? b.colorA : b.colorB)});
                }
        Rng rng(seed);
        // The indices count within the list as it stands at the time of the call, so each choice
        // must be applied before the next one is made. The kept cubes stay in order, which leaves
        // the bottom row first.
        auto remove = [&](const std::vector<size_t>& chosen) {
            std::set<size_t> gone(chosen.begin(), chosen.end());
            std::vector<BlockCell> kept;
            for (size_t i = 0; i < cells.size(); ++i)
                if (!gone.count(i))
                    kept.push_back(cells[i]);
            cells = std::move(kept);
        };
        // Cut rate 1 chooses every enclosed cube without a draw, and the cap, then equal to the
        // number of cells, is never passed. Only x and y neighbours count, so a 3x3x4 block loses
        // its four centre cubes and is open at both z ends. As nothing is drawn, the random
        // sequence for the next step is the same with or without it.
        if (b.hollow) {
            std::vector<Cell> plain;
            for (const BlockCell& c : cells)
                plain.push_back(c.cell);
            remove(CutInnerChoice(plain, 1, rng));
        }
        // Works on what hollowing left. The keep value goes in as the cut rate, so at 0.8 a cube
        // is removed with a chance of about one in five until the cap ends the walk. A value of 1
        // or more removes nothing.
        if (b.keep < 1)
            remove(CutChoice(cells.size(), b.keep, rng));
        return cells;
    }

    // The cubes of a block as nested cube templates, bottom row first. A cube with no cube below it (the
    // bottom row, and any cube over a gap that thinning left) needs no support; every other one falls
    // when the cube below it is gone.
    static Json CubeGrid(const BlockDesc& b, const std::vector<BlockCell>& cells, const char* kind,
                         bool supported) {
        // Holds the cells after thinning, so a cube above a removed one counts as having no
        // support.
        std::set<std::tuple<int, int, int>> present;
        for (const BlockCell& c : cells)
            present.insert({c.cell.x, c.cell.y, c.cell.z});
        Json list = Json::array();
        for (const BlockCell& c : cells) {
            const bool below = present.count({c.cell.x, c.cell.y - 1, c.cell.z}) > 0;
            // Breakable passes supported as false, so its loose pieces keep their own kind even in
            // the bottom row; CubeBase would bring a kinematic body into the broken version.
            const char* k = (supported && !below) ? "CubeBase" : kind;
            Json o{{"template", CubePath(k, c.color)}};
            // Centres the block in x and z and stands it on y 0. With nx 4 the cubes lie at -1.5,
            // -0.5, 0.5 and 1.5 cube sizes, and the bottom row's centres are half a cube up.
            o["position"] = V3((c.cell.x - (b.nx - 1) * 0.5) * kCubeSize, (c.cell.y + 0.5) * kCubeSize,
                               (c.cell.z - (b.nz - 1) * 0.5) * kCubeSize);
            list.push_back(std::move(o));
        }
        return list;
    }

    // The key by which Block shares templates, so whatever changes a block's cubes has to be in
    // it; its place in the segment does not. A 4x3x2 block of Red and Orange in rows with keep
    // 0.75 gives "Block4x3x2_Red_Orange_Rows_Keep75". The checkerboard adds no suffix, and keep is
    // rounded to a whole percent.
    static std::string BlockName(const BlockDesc& b) {
        std::string n = "Block" + std::to_string(b.nx) + "x" + std::to_string(b.ny) + "x" +
                        std::to_string(b.nz) + "_" + b.colorA + "_" + b.colorB;
        n += b.pattern == CubePattern::Rows ? "_Rows" : (b.pattern == CubePattern::Columns ? "_Columns" : "");
        if (b.keep < 1)
            n += "_Keep" + std::to_string(static_cast<int>(std::lround(b.keep * 100)));
        if (b.hollow)
            n += "_Hollow";
        return n;
    }

    // A block: its own trigger volume takes the air walls down on first touch, the destroy trigger in its
    // middle bursts it. The block's origin is at the middle of its bottom face. Blocks of the same
    // description share one template.
    std::string Block(const BlockDesc& b) {
        const std::string name = BlockName(b);
        // insert records the name as well as testing it, so a repeated description ends here with
        // the path of the template already emitted.
        if (!m_Blocks.insert(name).second)
            return BlockPath(name);
        // Taken from the description, not from the cells that remain, so thinning or hollowing a
        // block does not shrink its volumes.
        const double w = b.nx * kCubeSize, h = b.ny * kCubeSize, d = b.nz * kCubeSize;
        Json root = Object(name);
        root["id"] = "block";
        Json be = Comp("BlockEntity");
        // The references name ids that are given to children further down in this method; renaming
        // one there without changing it here breaks the link.
        be["normalObj"] = Ref("cubes");
        be["destroyTriggers"] = Json::array({Ref("destroyTrigger")});
        be["airWalls"] = Json::array({Ref("airWallLeft"), Ref("airWallRight")});
        be["burstFXPref"] = EffectPath("BurstEffect");
        be["burstLeft"] = 0.5;
        be["isChildsKinematic"] = true;
        Add(root, be);
        // Reaches 0.15 beyond each side, while the air walls below span 0.04 to 0.08 beyond it. A
        // body that comes from the side therefore enters this trigger before it meets a wall. The
        // centre is half the enlarged height, which keeps the bottom at y 0.
        Add(root, Box(w + 0.3, h + 0.15, d + 0.4, true, 0, (h + 0.15) * 0.5, 0));
        Json cubes = Object("Cubes");
        cubes["id"] = "cubes";
        // Mixes the name into the seed, so the thinning depends on the description alone and not
        // on the map or the order in which blocks are met. The unsigned arithmetic wraps by
        // definition, and the cast gives the same value whether char is signed or not.
        uint32_t seed = kSeed;
        for (char ch : name)
            seed = seed * 31u + static_cast<uint8_t>(ch);
        cubes["children"] = CubeGrid(b, BlockCells(b, seed), "Cube", true);
        AddChild(root, std::move(cubes));
        // Covers the middle half of the width, the whole depth and the heights from 0.3 to 0.8 of
        // the block: centre 0.55 h, half size 0.25 h.
        Json dt = TriggerBox("DestroyTrigger", 0, h * 0.55, 0, w * 0.5, h * 0.5, d);
        dt["id"] = "destroyTrigger";
        Add(dt, Comp("ColliderTrigger"));
        AddChild(root, std::move(dt));
        for (int side = 0; side < 2; ++side) {
            Json wall = Object(side ? "AirWallRight" : "AirWallLeft");
            wall["id"] = side ? "airWallRight" : "airWallLeft";
            wall["position"] = V3((side ? 1 : -1) * (w * 0.5 + 0.06), h * 0.5, 0);
            Add(wall, Box(0.04, h, d + 0.1, false));
            AddChild(root, std::move(wall));
        }
        EmitTemplate(BlockPath(name), root);
        return BlockPath(name);
    }

    // The breakable block: the intact version with its own tracker, the broken version made of loose
    // cubes.
    Json Breakable(const BlockDesc& b, uint32_t seed) {
        const double w = b.nx * kCubeSize, h = b.ny * kCubeSize, d = b.nz * kCubeSize;
        Json o = Object("Breakable");
        o["position"] = V3(b.x, 0, b.z);
        Json va = Comp("VulnerAbControl");
        va["norblacks"] = Ref("norblacks");
        va["vublacks"] = Ref("vublacks");
        // This id belongs to the CubeTracker that Segment puts on its root, not to anything built
        // here, so the result has to be nested in a segment. Figure relies on the same object.
        va["_collisioncon"] = Ref("tracker");
        Add(o, va);
        Add(o, Box(w + 0.1, h + 0.1, d + 0.1, true, 0, h * 0.5, 0));
        Json nor = Object("Intact");
        nor["id"] = "norblacks";
        Json cd = Comp("CollisiondetectionControl");
        cd["SuccessEffect"] = EffectPath("SuccessEffect");
        Add(nor, cd);
        Add(nor, Box(w + 0.05, h + 0.05, d + 0.05, true, 0, h * 0.5, 0));
        // Block emits the template if this description is new and returns its path either way, so
        // a breakable block can share a template with an ordinary one.
        Json block{{"template", Block(b)}, {"name", "IntactBlock"}};
        AddChild(nor, std::move(block));
        AddChild(o, std::move(nor));
        Json vu = Object("Broken");
        vu["id"] = "vublacks";
        // Starts inactive, so that the loose dynamic pieces do not fall while the intact version
        // stands in the same place.
        vu["active"] = false;
        // Serves the shaking alone. BlockCells starts its own generator from the seed, so a change
        // in the number of thinning draws does not shift the values used below.
        Rng rng(seed);
        Json loose = CubeGrid(b, BlockCells(b, seed), "Loose", false);
        for (auto& c : loose) {
            // Shaken apart a little so that the pieces tumble when the broken version appears.
            Json& p = c["position"];
            // Spreads the cubes from the block's middle to open gaps between them: a cube at x 1.0
            // moves to 1.15, give or take 0.01. The old coordinates are read before the assignment
            // replaces them.
            p = V3(p[0].get<double>() * 1.15 + rng.Range(-0.01f, 0.01f), p[1].get<double>() * 1.05 + 0.01,
                   p[2].get<double>() * 1.15 + rng.Range(-0.01f, 0.01f));
            c["rotation"] = V3(rng.Range(-12, 12), rng.Range(-12, 12), rng.Range(-12, 12));
        }
        vu["children"] = std::move(loose);
        AddChild(o, std::move(vu));
        return o;
    }

    // The cube figure: layer-8 box colliders in the figure's shape (two cubes deep), replaced by small
    // cubes on the first frame.
    Json Figure(const FigureDesc& f, const std::vector<std::string>& rows) {
        Json o = Object("Figure_" + f.shape);
        o["position"] = V3(f.x, 0, f.z);
        Json rc = Comp("RocketControl");
        // PaletteIndex is not tested here; Segment turns an unknown figure colour away before it
        // calls this method.
        rc["cubePre"] = CubePath("RocketCube", PaletteIndex(f.color));
        rc["_collisionde"] = Ref("tracker");
        Add(o, rc);
        for (size_t r = 0; r < rows.size(); ++r) {
            // Rows are given top first, y counts from the bottom: of five rows, row 0 gets y 4 and
            // row 4 gets y 0.
            int y = static_cast<int>(rows.size() - 1 - r);
            for (size_t cx = 0; cx < rows[r].size(); ++cx) {
                if (rows[r][cx] != '#')
                    continue;
                for (int dz = 0; dz < 2; ++dz) {
                    Json v = Object("Voxel");
                    v["layer"] = 8;
                    // Each row is centred by its own length, so a row of 5 runs from -2 to 2 cube
                    // sizes and a shorter one sits in the middle above it. Blanks count towards
                    // the length. The two layers lie half a cube to either side of z 0.
                    v["position"] = V3((static_cast<double>(cx) - (rows[r].size() - 1) * 0.5) * kCubeSize,
                                       (y + 0.5) * kCubeSize, (dz - 0.5) * kCubeSize);
                    v["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
                    Add(v, Box(1, 1, 1, false));
                    AddChild(o, std::move(v));
                }
            }
        }
        return o;
    }

    // A solid moving body: a kinematic box that pushes the ball.
    Json MoverBody(const MoverDesc& m, double lift) {
        // Lift is the height of the body's centre: half its height makes it stand on the floor, 0
        // centres it on its parent's origin, as the spinning bar needs.
        Json body = SolidBox("Body", 0, lift, 0, m.sx, m.sy, m.sz, SceneryMaterial(m.color));
        Add(body, Body(1, true));
        return body;
    }

    // Moving scenery of a segment: a patrol that walks a closed path, a block that bobs up and down, a
    // bar that spins about the course's cross axis.
    Json Mover(const MoverDesc& m, int index) {
        const std::string n = std::to_string(index + 1);
        switch (m.kind) {
        case MoverDesc::Kind::Patrol: {
            Json o = Object("Patrol" + n);
            // A patrol needs at least one point, since front() of an empty list is undefined. The
            // object starts at the first one.
            const auto& first = m.points.front();
            o["position"] = V3(first.first, 0, first.second);
            Json rp = Comp("RoutinePathObj");
            // The number keeps the ids apart when a segment has several patrols.
            rp["patrolPoints"] = Ref("path" + n);
            rp["speed"] = Round(m.speed);
            Add(o, rp);
            AddChild(o, MoverBody(m, m.sy * 0.5));
            Json path = Object("Path");
            path["id"] = "path" + n;
            Add(path, Comp("PatrolPoints"));
            for (size_t i = 0; i < m.points.size(); ++i) {
                Json p = Object("P" + std::to_string(i + 1));
                // The path is a child of the patrol, so its points are relative to the first:
                // points (1, 4) and (3, 4) become P1 at (0, 0) and P2 at (2, 0).
                p["position"] = V3(m.points[i].first - first.first, 0, m.points[i].second - first.second);
                AddChild(path, std::move(p));
            }
            AddChild(o, std::move(path));
            return o;
        }
        case MoverDesc::Kind::Bob: {
            Json o = Object("Bob" + n);
            o["position"] = V3(m.x, 0, m.z);
            Add(o, Comp("UpandDownCOntrol"));
            AddChild(o, MoverBody(m, m.sy * 0.5));
            return o;
        }
        case MoverDesc::Kind::Spin:
        default: {
            Json o = Object("Spin" + n);
            o["position"] = V3(m.x, m.y, m.z);
            Add(o, Comp("ROTAT"));
            // A copy, so the description stays as parsed. The bar gets a square cross-section from
            // sx and its length from sy; the description's sz plays no part for this kind.
            MoverDesc bar = m;
            bar.sz = m.sx;
            AddChild(o, MoverBody(bar, 0));
            AddChild(o, SolidBox("Hub", 0, 0, 0, m.sx * 1.6, m.sx * 1.6, m.sx * 1.6, "Hub", false));
            return o;
        }
        }
    }

    // Moves everything a segment holds (its children and the landing volume on its root) down by `drop`:
    // the segment's root stands where the course places it, its tray lies lower.
    static void Lower(Json& root, double drop) {
        if (drop == 0)
            return;
        auto lower = [&](Json& v) {
            v = V3(v[0].get<double>(), v[1].get<double>() - drop, v[2].get<double>());
        };
        for (Json& c : Components(root))
            if (c.contains("center"))
                lower(c["center"]);
        for (Json& child : root["children"]) {
            if (!child.contains("position"))
                child["position"] = V3(0, 0, 0);
            lower(child["position"]);
        }
    }

    // One course segment: a tray with a landing trigger on its root, the cube tracker, the blocks of
    // cubes, the breakable block, the figure, a bomb and the moving scenery.
    void Segment(const MapDesc& map, int k) {
        const SegmentDesc& s = map.segments[static_cast<size_t>(k - 1)];
        const std::string where = "map " + std::to_string(map.id) + " segment " + std::to_string(k);
        const double back = map.trayBack, front = map.trayFront, wallH = map.wallHeight;
        const double len = front - back, mid = (front + back) * 0.5;
        Json root = Object("Segment" + std::to_string(k));
        root["tag"] = "Finish";
        Json sink = Comp("MoveDownControl");
        if (s.hold > 0)
            sink["holdTime"] = Round(s.hold);
        Add(root, sink);
        Add(root, Comp("SinkTell"));
        Add(root,
            Box(kTrayHalfWidth * 2, kLandingTriggerHeight, len, true, 0, kLandingTriggerHeight * 0.5, mid));
        // A ball that comes to rest on top of the back wall has reached the segment too (else no press
        // would ever be taken again): a second landing volume over the wall's top.
        const double wallTop = wallH - kFloorThickness * 0.25;
        Add(root,
            Box(kTrayHalfWidth * 2 + 2 * kRailThickness, kWallTopLandingHeight, kBackWallThickness + 0.1,
                true, 0, wallTop + kWallTopLandingHeight * 0.5 - 0.05, front + kBackWallThickness * 0.5));
        // The tracker comes first so that it is the segment's first tracker in child order.
        Json tracker =
            TriggerBox("CubeTracker", 0, kTrackerHeight * 0.5, mid, kTrayHalfWidth * 2, kTrackerHeight, len);
        tracker["id"] = "tracker";
        Json cd = Comp("CollisiondetectionControl");
        cd["SuccessEffect"] = EffectPath("SuccessEffect");
        Components(tracker).insert(Components(tracker).begin(), cd);
        AddChild(root, std::move(tracker));
        AddChild(root, SolidBox("Floor", 0, -kFloorThickness * 0.5, mid, kTrayHalfWidth * 2, kFloorThickness,
                                len, MapMaterial(map.id, "Floor")));
        AddChild(root,
                 SolidBox("BackWall", 0, wallH * 0.5 - kFloorThickness * 0.5,
                          front + kBackWallThickness * 0.5, kTrayHalfWidth * 2 + 2 * kRailThickness,
                          wallH + kFloorThickness * 0.5, kBackWallThickness, MapMaterial(map.id, "Wall")));
        for (int side = 0; side < 2; ++side)
            AddChild(root, SolidBox(side ? "RailRight" : "RailLeft",
                                    (side ? 1 : -1) * (kTrayHalfWidth + kRailThickness * 0.5),
                                    kRailHeight * 0.5 - kFloorThickness * 0.5, mid, kRailThickness,
                                    kRailHeight + kFloorThickness * 0.5, len, MapMaterial(map.id, "Rail")));
        for (size_t i = 0; i < s.blocks.size(); ++i) {
            const BlockDesc& b = s.blocks[i];
            if (!CheckColors(b, where))
                return;
            const std::string id = "block" + std::to_string(i + 1);
            Json blk{{"template", Block(b)}, {"id", id}, {"position", V3(b.x, 0, b.z)}};
            // A ball at rest on top of a standing block has reached the segment as well.
            Add(root, Box(b.nx * kCubeSize + 0.1, kWallTopLandingHeight, b.nz * kCubeSize + 0.1, true, b.x,
                          b.ny * kCubeSize + kWallTopLandingHeight * 0.5 - 0.05, b.z));
            AddChild(root, std::move(blk));
            if (s.bombOn == static_cast<int>(i + 1)) {
                Json bomb = Object("Bomb");
                bomb["layer"] = "Cube";
                bomb["position"] = V3(b.x, b.ny * kCubeSize + kBombSize * 0.5, b.z);
                bomb["scale"] = V3(kBombSize, kBombSize, kBombSize);
                Visual(bomb, "Sphere", "Bomb");
                Add(bomb, Box(1, 1, 1, true));
                Add(bomb, Body(kCubeMass, true));
                Json be = Comp("BombEntity");
                be["checkDir"] = "none";
                be["block"] = Ref(id);
                be["BomEffectPre"] = EffectPath("BombEffect");
                be["bigSize"] = Round(kBombBlastSize);
                be["bigTime"] = Round(kBombBlastTime);
                Add(bomb, be);
                AddChild(root, std::move(bomb));
            }
        }
        if (!CheckColors(*s.breakable, where))
            return;
        AddChild(root, Breakable(*s.breakable, kSeed + 101u * static_cast<uint32_t>(map.id * 4 + k)));
        if (s.figure) {
            if (PaletteIndex(s.figure->color) < 0) {
                error = where + ": no cube colour " + s.figure->color;
                return;
            }
            AddChild(root, Figure(*s.figure, map.shapes.at(s.figure->shape)));
        }
        for (size_t i = 0; i < s.movers.size(); ++i)
            AddChild(root, Mover(s.movers[i], static_cast<int>(i)));
        Lower(root, map.step * (k - 1));
        EmitTemplate(SegmentPath(map.id, k), root);
    }

    // The goal column; `drop` lowers its zones for a course whose trays step down.
    void Goal(const std::string& path = GoalPath(), double drop = 0) {
        Json root = Object("WinColumn");
        Json column = Object("Zones");
        column["position"] = V3(0, -kGoalColumnDrop - drop, 0);
        Json wsc = Comp("WinScoresControl");
        Json targets = Json::array();
        double cursor = 0.5;
        for (size_t i = 0; i < std::size(kGoalZones); ++i) {
            const GoalZone& z = kGoalZones[i];
            std::string id = "zone" + std::to_string(z.value);
            targets.push_back(Ref(id));
            Json zone = Object("Zone" + std::to_string(z.value));
            zone["id"] = id;
            // Stacked in this order until the column shuffles them; size comes from the scale.
            zone["position"] = V3(0, cursor + z.height * 0.5, 0);
            cursor += z.height;
            zone["scale"] = V3(kGoalZoneWidth, z.height, kGoalZoneDepth);
            Visual(zone, "Cube", "Goal_" + std::to_string(z.value));
            Add(zone, Box(1, 1, 1, true));
            Json rc = Comp("ResultCheck");
            rc["win"] = true;
            rc["Value"] = z.value;
            rc["WinPre"] = EffectPath("WinEffect");
            rc["cubeNum"] = Ref("debris" + std::to_string(z.value));
            rc["Point_Y"] = Ref("pointer");
            rc["EffectObj"] = Ref("effect" + std::to_string(z.value));
            Add(zone, rc);
            Json fx{{"template", EffectPath("ZoneEffect")},
                    {"id", "effect" + std::to_string(z.value)},
                    {"active", false}};
            AddChild(zone, std::move(fx));
            AddChild(column, std::move(zone));
        }
        wsc["targets"] = targets;
        Components(column).insert(Components(column).begin(), wsc);
        // The score pointer: shown at the ball's height on a win, it takes the value of the zone it lands
        // in.
        Json pointer = Object("ScorePointer");
        pointer["id"] = "pointer";
        pointer["position"] = V3(-kGoalZoneWidth * 0.5 + 0.2, 1.0, -kGoalZoneDepth * 0.5 + 0.05);
        pointer["scale"] = V3(0.35, 0.12, 0.12);
        Visual(pointer, "Cube", "Pointer");
        Add(pointer, Box(1, 1, 1, true));
        Add(pointer, Body(0.1, true));
        Add(pointer, Comp("PointerControl"));
        AddChild(column, std::move(pointer));
        Rng rng(kSeed + 7u);
        for (const GoalZone& z : kGoalZones) {
            Json debris = Object("Debris" + std::to_string(z.value));
            debris["id"] = "debris" + std::to_string(z.value);
            Add(debris, Comp("DebrisControl"));
            for (int p = 0; p < kGoalDebrisPieces; ++p) {
                Json piece = Object("Piece");
                piece["position"] =
                    V3(rng.Range(-0.8f, 0.8f), rng.Range(-0.2f, 0.2f), -kGoalZoneDepth * 0.5 - 0.1);
                piece["rotation"] = V3(rng.Range(0, 90), rng.Range(0, 90), rng.Range(0, 90));
                piece["scale"] = V3(0.12, 0.12, 0.12);
                Visual(piece, "Cube", "Debris");
                Json mc = Comp("MeshCollider");
                mc["convex"] = true;
                Add(piece, mc);
                Add(piece, Body(0.05, true));
                AddChild(debris, std::move(piece));
            }
            AddChild(column, std::move(debris));
        }
        AddChild(root, std::move(column));
        EmitTemplate(path, root);
    }

    // Where the first swing's pivot stands (the rope end's pivot child at the start).
    static double FirstPivotY() { return kStartBallY + kPivotOffset * std::cos(kSwingStartAngle * kDegrees); }
    // Together with FirstPivotY this works out where the rope end's NextPivot child lies:
    // kPivotOffset along the ball's own up direction, tilted back by the start angle. At 0 degrees
    // it is straight above the ball; at 30 degrees it is half the offset behind it.
    static double FirstPivotZ() { return kStartZ - kPivotOffset * std::sin(kSwingStartAngle * kDegrees); }

    // The normal swing: the root turns about its local x; its first child holds the ball. The root faces
    // -z so that the ball swings forward at the bottom of the circle.
    static Json NormalSwing(double pivotY, double pivotZ) {
        Json o = Object("NormalSwing");
        o["id"] = "normalSwing";
        o["position"] = V3(0, pivotY, pivotZ);
        o["rotation"] = V3(kSwingStartAngle, 180, 0);
        Json ns = Comp("NorSwingControl");
        ns["MaxSpeed"] = kMaxSpeed;
        ns["forwardVecFactor"] = kForwardVecFactor;
        ns["m_Ball"] = Ref("swingBall");
        ns["_ibochin"] = Ref("hub");
        ns["SartPoint"] = Ref("startPoint");
        Add(o, ns);
        Json holder = Object("BallHolder");
        holder["position"] = V3(0, -kSwingRadius, 0);
        Json ball = Object("SwingBall");
        ball["id"] = "swingBall";
        ball["scale"] = V3(kBallRadius * 2, kBallRadius * 2, kBallRadius * 2);
        // This ball is only a picture, with no body or collider. The ball that physics moves is
        // the RopeEnd made by RopeSwing.
        Visual(ball, "Sphere", "Ball");
        AddChild(holder, std::move(ball));
        // Has to be added before the arm and the hub, because the swing's first child is taken as
        // the ball's holder.
        AddChild(o, std::move(holder));
        Json arm = SolidBox("Arm", 0, -kSwingRadius * 0.5, 0, 0.04, kSwingRadius, 0.04, "Arm", false);
        AddChild(o, std::move(arm));
        Json hub = Object("Hub");
        hub["id"] = "hub";
        hub["scale"] = V3(0.14, 0.14, 0.14);
        Visual(hub, "Sphere", "Hub");
        AddChild(o, std::move(hub));
        Json start = Object("SartPoint");
        start["id"] = "startPoint";
        // The same offset as the ball holder, so the marker and the ball begin at one place.
        start["position"] = V3(0, -kSwingRadius, 0);
        AddChild(o, std::move(start));
        return o;
    }

    // The rope swing: its first child is the rope end, the ball itself, with the ball's body and
    // colliders; the rope end's first child is where the next swing's pivot goes.
    static Json RopeSwing() {
        Json o = Object("RopeSwing");
        o["id"] = "ropeSwing";
        Json os = Comp("ObiSwingControl");
        os["_rigidbody"] = Ref("ropeEnd");
        os["MaxForce"] = kMaxForce;
        os["af"] = kForceGrowth;
        os["Vertical"] = kVertical;
        Add(o, os);
        Json end = Object("RopeEnd");
        // The course's ball is known by this id: the camera, the lesson's throw, the swing control
        // and the rope's anchor refer to it.
        end["id"] = "ropeEnd";
        end["layer"] = "Player";
        end["position"] = V3(0, kStartBallY, kStartZ);
        // Turned like the first swing, so that its pivot child is the first swing's pivot.
        end["rotation"] = V3(kSwingStartAngle, 180, 0);
        Json body = Body(kBallMass, false);
        body["drag"] = Round(kBallDrag);
        // The ball keeps the rotation it was thrown with, so the next pivot stays above it.
        for (const char* axis : {"freezeRotationX", "freezeRotationY", "freezeRotationZ"})
            body[axis] = true;
        Add(end, body);
        Json sc = Comp("SphereCollider");
        sc["radius"] = Round(kBallRadius);
        Add(end, sc);
        Add(end, Comp("BallEntity"));
        Json pivot = Object("NextPivot");
        pivot["position"] = V3(0, kPivotOffset, 0);
        // Added before the mesh, the wind effect and the tail, to stay the first child.
        AddChild(end, std::move(pivot));
        Json mesh = Object("BallMesh");
        mesh["scale"] = V3(kBallRadius * 2, kBallRadius * 2, kBallRadius * 2);
        Visual(mesh, "Sphere", "Ball");
        AddChild(end, std::move(mesh));
        // Starts inactive. PlayerControl gets it through the id "winds", set in Level.
        Json winds{{"template", EffectPath("WindsEffect")}, {"id", "winds"}, {"active", false}};
        AddChild(end, std::move(winds));
        // The rope hangs from the ball down to a light tail; the tail rides with the ball while the rig
        // is placed.
        Json tail = Object("RopeTail");
        tail["id"] = "ropeTail";
        tail["position"] = V3(0, 0, kRopeLength);
        Json tb = Body(kRopeTailMass, false);
        tb["drag"] = Round(kRopeTailDrag);
        Add(tail, tb);
        AddChild(end, std::move(tail));
        AddChild(o, std::move(end));
        Json rope = Comp("Rope");
        // The rope runs between two bodies, the ball and the light tail; both ids are given above
        // within this same swing.
        rope["anchor"] = Ref("ropeEnd");
        rope["end"] = Ref("ropeTail");
        rope["segmentCount"] = kRopeSegments;
        rope["segmentRadius"] = Round(kRopeWidth * 0.5);
        rope["segmentMass"] = Round(kRopeSegmentMass);
        Add(o, rope);
        Json line = Comp("LineRenderer");
        line["material"] = MaterialPath("Rope");
        line["width"] = Round(kRopeWidth);
        line["worldSpace"] = true;
        Add(o, line);
        Add(o, Comp("RopeLine")); // feeds the rope's points into the line every frame
        return o;
    }

    // The first-play lesson: its driver, the guided swing at the first pivot (with its own ball, turned by
    // the driver alone), and the landing and obstacle volumes. The lesson throws the course's own ball
    // through the rope rig, so that the segments, camera and results follow it as in ordinary play; the
    // hub lock keeps the ordinary swing out of the way until the lesson's last throw.
    static Json Tutorial(const TutorialDesc& t) {
        Json o = Object("Tutorial");
        o["id"] = "tutorial";
        Json driver = Comp("NewPeopelControl");
        // "guidedSwing" is made below, but "ropeSwing" here and "player" further down belong to
        // the Player object, so the result works only in a level that contains it.
        driver["_NewnorObj"] = Ref("guidedSwing");
        driver["_ObiObj"] = Ref("ropeSwing");
        Add(o, driver);
        Json lock = Comp("NewhandControl");
        lock["_playerControl"] = Ref("player");
        Add(o, lock);

        Json guided = Object("GuidedSwing");
        guided["id"] = "guidedSwing";
        // The same place and turn as NormalSwing has at the start, so both swings cover each other
        // and the change from one to the other shows no jump.
        guided["position"] = V3(0, FirstPivotY(), FirstPivotZ());
        guided["rotation"] = V3(kSwingStartAngle, 180, 0);
        Json nc = Comp("NewnorControl");
        nc["Speed"] = Round(t.speed);
        nc["m_Ball"] = Ref("guidedBall");
        Add(guided, nc);
        Json holder = Object("BallHolder");
        holder["position"] = V3(0, -kSwingRadius, 0);
        Json ball = Object("GuidedBall");
        ball["id"] = "guidedBall";
        ball["scale"] = V3(kBallRadius * 2, kBallRadius * 2, kBallRadius * 2);
        Visual(ball, "Sphere", "Ball");
        AddChild(holder, std::move(ball));
        AddChild(guided, std::move(holder));
        AddChild(guided, SolidBox("Arm", 0, -kSwingRadius * 0.5, 0, 0.04, kSwingRadius, 0.04, "Arm", false));
        Json hub = Object("Hub");
        hub["scale"] = V3(0.14, 0.14, 0.14);
        Visual(hub, "Sphere", "Hub");
        AddChild(guided, std::move(hub));
        AddChild(o, std::move(guided));

        // The volumes span the course's width; the landing one lies on the first tray, the obstacle one
        // over the first throw's path.
        const double width = kTrayHalfWidth * 2;
        // The description gives near and far edges along z, the box wants centre and size: near 2
        // and far 6 give centre 4 and depth 4. Far has to be the larger, or the depth turns
        // negative.
        Json landing = TriggerBox("LandingVolume", 0, kTutorialLandingY, (t.landingNear + t.landingFar) * 0.5,
                                  width, kTutorialLandingHeight, t.landingFar - t.landingNear);
        Json lc = Comp("NewTriggerControl");
        lc["_newplayercontrol"] = Ref("tutorial");
        Add(landing, lc);
        AddChild(o, std::move(landing));
        Json obstacle =
            TriggerBox("ObstacleVolume", 0, kTutorialObstacleY, (t.obstacleNear + t.obstacleFar) * 0.5, width,
                       kTutorialObstacleHeight, t.obstacleFar - t.obstacleNear);
        Json oc = Comp("NewTriggerControl2");
        oc["_newpeopleControl"] = Ref("tutorial");
        Add(obstacle, oc);
        AddChild(o, std::move(obstacle));
        return o;
    }

    void Level(const MapDesc& map) {
        Json root = Object("场景" + std::to_string(map.id));
        Json scene = Comp("HoppingBattle3DScene");
        scene["m_MapId"] = map.id;
        scene["m_GameTime"] = kGameTime;
        scene["m_TargetScore"] = kTargetScore;
        scene["m_Camera"] = Ref("camera");
        scene["m_LogicItemsParent"] = Ref("logic");
        scene["gameStartCamMoveTime"] = 0.5;
        scene["winPos"] = Ref("winPos");
        scene["leftDown"] = Ref("leftDown");
        scene["rightTop"] = Ref("rightTop");
        Add(root, scene);

        // The camera comes first: the scene takes the first camera of its tree.
        Json cam = Object("Main Camera");
        cam["id"] = "camera";
        cam["tag"] = "MainCamera";
        cam["position"] = V3(kCameraX, kStartBallY + kCameraY, kStartZ + kCameraDistance);
        cam["rotation"] = V3(kCameraPitch, kCameraYaw, 0);
        Json camera = Comp("Camera");
        camera["fieldOfView"] = kCameraFov;
        camera["farClip"] = kCameraFar;
        camera["clearFlags"] = "SolidColor";
        camera["backgroundColor"] = map.sky;
        Add(cam, camera);
        Json ft = Comp("FlowTarget");
        ft["target2"] = Ref("ropeEnd");
        ft["target1"] = Ref("swingBall");
        ft["distance"] = kCameraDistance;
        ft["X"] = kCameraX;
        ft["Y"] = kCameraY;
        Add(cam, ft);
        Add(cam, Comp("JITU")); // the developer's screenshot key
        AddChild(root, std::move(cam));

        Json light = Object("Directional Light");
        light["rotation"] = V3(50, -30, 0);
        Add(light, Comp("Light"));
        AddChild(root, std::move(light));

        Json logic = Object("逻辑物件");
        logic["id"] = "logic";
        Json player = Object("Player");
        player["id"] = "player";
        Json pc = Comp("PlayerControl");
        pc["_normalSwing"] = Ref("normalSwing");
        pc["_iboSwing"] = Ref("ropeSwing");
        pc["_StartEffect"] = EffectPath("StartEffect");
        pc["_RotationEffect"] = EffectPath("RotationEffect");
        pc["_WindsEffect"] = Ref("winds");
        pc["EndPoint"] = Ref("endPoint");
        Add(player, pc);
        if (map.cue > 0) {
            Json cue = Comp("ReleaseCue");
            cue["strength"] = Round(map.cue);
            cue["_playerControl"] = Ref("player");
            Add(player, cue);
        }
        AddChild(player, NormalSwing(FirstPivotY(), FirstPivotZ()));
        Json rope = RopeSwing();
        if (map.tutorial) {
            // The lesson's throw: a fixed direction and speed, on the course's ball.
            Json obi = Comp("NewobiControl");
            obi["Addforcevalue"] = 0.5;
            obi["ballRigidbody"] = Ref("ropeEnd");
            Add(rope, obi);
        }
        AddChild(player, std::move(rope));
        AddChild(logic, std::move(player));
        if (map.tutorial)
            AddChild(logic, Tutorial(*map.tutorial));

        Json lm = Object("LevelsManagers");
        Json lmc = Comp("LevelsManagers");
        lmc["firstLevel"] = SegmentPath(map.id, 1);
        lmc["twoLevel"] = SegmentPath(map.id, 2);
        lmc["threeLevel"] = SegmentPath(map.id, 3);
        lmc["fourLevel"] = SegmentPath(map.id, 4);
        lmc["WinPre"] = map.step != 0 ? GoalPath(map.id) : GoalPath();
        lmc["Distance"] = Round(map.distance);
        lmc["parents"] = Ref("course");
        Add(lm, lmc);
        AddChild(logic, std::move(lm));
        Json course = Object("Course");
        course["id"] = "course";
        AddChild(logic, std::move(course));
        Json end = Object("EndPoint");
        end["id"] = "endPoint";
        end["position"] = V3(0, 1, kEndPointZ);
        AddChild(logic, std::move(end));
        AddChild(root, std::move(logic));

        // Markers of the playing area and the goal.
        Json ld = Object("LeftDown");
        ld["id"] = "leftDown";
        ld["position"] = V3(-kAreaHalfWidth, 0, kStartZ - 4);
        AddChild(root, std::move(ld));
        Json rt = Object("RightTop");
        rt["id"] = "rightTop";
        rt["position"] = V3(kAreaHalfWidth, 0, kCourseLength);
        AddChild(root, std::move(rt));
        Json wp = Object("WinPos");
        wp["id"] = "winPos";
        wp["position"] = V3(0, 1, kEndPointZ);
        AddChild(root, std::move(wp));

        // Losing zones: a ball that falls off the course or flies past its end fails.
        Json lose = Object("LosingZones");
        auto zone = [&](const std::string& name, double cx, double cy, double cz, double sx, double sy,
                        double sz) {
            Json z = TriggerBox(name, cx, cy, cz, sx, sy, sz);
            Json rc = Comp("ResultCheck");
            rc["win"] = false;
            rc["Value"] = 0;
            rc["Point_Y"] = nullptr;
            Add(z, rc);
            AddChild(lose, std::move(z));
        };
        const double spanZ = kLoseBeyondZ + 20;
        // A course that steps down moves the losing zone below its lowest tray and its goal column.
        const double below = kLoseBelowY - std::max(0.0, map.step) * kSegmentCount;
        zone("Below", 0, below - kLoseDepth * 0.5, spanZ * 0.5 - 10, 60, kLoseDepth, spanZ);
        zone("Beyond", 0, 10, kLoseBeyondZ + 5, 60, 60, 10);
        AddChild(root, std::move(lose));

        // Scenery: the water far below, a start post under the first swing.
        Json water = Object("Water");
        water["position"] = V3(0, kWaterY, kCourseLength * 0.5);
        water["scale"] = V3(kWaterSize, kWaterSize, 1);
        water["rotation"] = V3(90, 0, 0);
        Visual(water, "Quad", MapMaterial(map.id, "Water"));
        AddChild(root, std::move(water));
        // The post stands beside the first swing on the side away from the camera, so that it is behind the
        // ball wherever the ball swings; a short bar carries the swing's hub.
        const double postX = -kStartPostAside;
        AddChild(root,
                 SolidBox("StartPost", postX, (FirstPivotY() + kWaterY) * 0.5, FirstPivotZ(), kStartPostWidth,
                          FirstPivotY() - kWaterY, kStartPostWidth, MapMaterial(map.id, "Rail"), false));
        AddChild(root,
                 SolidBox("StartBar", postX * 0.5, FirstPivotY(), FirstPivotZ(), kStartPostAside,
                          kStartPostWidth * 0.5, kStartPostWidth * 0.5, MapMaterial(map.id, "Rail"), false));
        EmitTemplate(LevelPath(map.id), root);
    }

  private:
    // Names of the blocks already emitted, over all maps; Block consults it before building.
    std::set<std::string> m_Blocks;
    // The same for scenery materials, one name for each colour met so far.
    std::set<std::string> m_Scenery;
};

// Leaves out untouched when the file cannot be opened. Binary mode passes line ends on to the
// parser as they are in the file.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace detail

// Pads to two digits: 3 gives "map03.txt" and 100 gives "map100.txt". The buffer has room for
// eight digits; snprintf would cut a longer name short.
std::string MapDescriptionFile(int mapId) {
    char name[16];
    std::snprintf(name, sizeof name, "map%02d.txt", mapId);
    return name;
}

namespace {
BuildResult BuildMaps(const std::vector<MapDesc>& maps) {
    BuildResult result;
    detail::Builder b;
    b.Materials();
    b.Cubes();
    b.Effects();
    b.Goal();
    for (const MapDesc& map : maps) {
        b.MapMaterials(map);
        if (map.step != 0)
            b.Goal(detail::GoalPath(map.id), map.step * kSegmentCount);
        for (int k = 1; k <= kSegmentCount && b.error.empty(); ++k)
            b.Segment(map, k);
        b.Level(map);
    }
    if (!b.error.empty()) {
        result.error = b.error;
        return result;
    }
    result.files = std::move(b.files);
    return result;
}
} // namespace

BuildResult BuildLevelFiles(const std::string& mapsDir) {
    BuildResult result;
    std::vector<MapDesc> maps;
    for (int id = 0; id < kMapCount; ++id) {
        const std::string path = mapsDir + "/" + MapDescriptionFile(id);
        std::string text;
        if (!detail::ReadFile(path, text)) {
            result.error = path + ": cannot read the map description";
            return result;
        }
        std::optional<MapDesc> map = ParseMap(text, path, result.error);
        if (!map)
            return result;
        if (map->id != id) {
            result.error =
                path + ": describes map " + std::to_string(map->id) + ", not " + std::to_string(id);
            return result;
        }
        maps.push_back(std::move(*map));
    }
    return BuildMaps(maps);
}

BuildResult BuildMapFiles(const MapDesc& map) {
    return BuildMaps({map});
}

// The folder names are appended without a separator, so ResourceRoot has to end with one. They
// must stay in step with the folders that the path helpers use for the emitted files.
std::vector<std::string> GeneratedFolders() {
    const std::string r = detail::ResourceRoot();
    return {r + "Materials", r + "Cubes", r + "Effects", r + "Blocks", r + "Segments", r + "Goal"};
}

} // namespace levelbuilder
