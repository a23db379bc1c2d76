#include "tools/LevelBuilder/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/LevelBuilder/TemplateJson.h"

namespace levelbuilder {

namespace detail {

const std::vector<PaletteEntry>& Palette() {
    static const std::vector<PaletteEntry> p = {
        {"Red", "#FF4D4D"},    {"RedLight", "#FF8A80"},    {"Orange", "#FF9F1C"}, {"OrangeLight", "#FFC46B"},
        {"Yellow", "#FFD93D"}, {"YellowLight", "#FFF09A"}, {"Green", "#3BC45B"},  {"GreenLight", "#8EE59F"},
        {"Cyan", "#22C7E8"},   {"CyanLight", "#8BE6F7"},   {"Purple", "#9D4EDD"}, {"PurpleLight", "#C99BF0"},
        {"Pink", "#FF5FAE"},   {"PinkLight", "#FFA6D3"},
    };
    return p;
}

const std::vector<BlockSpec>& Blocks() {
    static const std::vector<BlockSpec> b = {
        {"BlockTower", 8, 12, 3, 0, 1, 0},  // 288 cubes
        {"BlockWide", 12, 8, 3, 4, 5, 1},   // 288
        {"BlockSlab", 10, 10, 3, 8, 9, 2},  // 300
        {"BlockCore", 9, 11, 3, 2, 3, 0},   // 297
        {"BlockSmall", 6, 8, 3, 10, 11, 1}, // 144, the breakable block's intact version
    };
    return b;
}
constexpr int kBreakableBlock = 4;

// Which blocks each segment holds, in order from the thrower: two blocks of cubes, then the breakable block.
struct SegmentSpec {
    Placement first, second;
    float breakableZ;
    float rocketZ; // the cube figure stands at the side of the tray
    float rocketX;
    int rocketColor;
    int bombBlock; // 0: the bomb stands on the first block, 1: on the second
};
const std::vector<SegmentSpec>& Segments() {
    static const std::vector<SegmentSpec> s = {
        {{0, -0.3f}, {1, 0.75f}, 0.25f, -0.9f, -0.5f, 12, 0},
        {{2, -0.35f}, {3, 0.7f}, 0.2f, -0.9f, 0.5f, 6, 1},
        {{1, -0.3f}, {0, 0.8f}, 0.25f, -0.9f, -0.5f, 4, 0},
        {{3, -0.35f}, {2, 0.75f}, 0.2f, -0.9f, 0.5f, 0, 1},
    };
    return s;
}

// The cube figure's voxels (x across, y up), drawn in rows from the top: a small rocket.
const std::vector<std::string>& RocketShape() {
    static const std::vector<std::string> rows = {
        "..#..", ".###.", ".###.", ".#.#.", ".###.", ".###.", ".###.", "##.##", "#...#",
    };
    return rows;
}

class Builder {
  public:
    std::vector<GeneratedFile> files;

    void Emit(const std::string& resPath, const std::string& ext, std::string text) {
        files.push_back({resPath + ext, std::move(text)});
    }
    void EmitTemplate(const std::string& resPath, const Json& root) {
        Emit(resPath, ".prefab", WriteTemplate(root));
    }

    void Materials() {
        auto mat = [&](const std::string& name, const std::string& color, bool lit = true,
                       bool transparent = false) {
            Json m{{"shading", lit ? "lit" : "unlit"}, {"color", color}};
            if (transparent)
                m["transparent"] = true;
            Emit(MaterialPath(name), ".mat", m.dump() + "\n");
        };
        for (const auto& p : Palette())
            mat("Cube_" + std::string(p.name), p.color);
        mat("Bomb", "#2B2D42");
        mat("Ball", "#FFFFFF");
        mat("Hub", "#FFB703");
        mat("Arm", "#E0E0E0");
        mat("Floor", "#F4F1DE");
        mat("Wall", "#E07A5F");
        mat("Rail", "#3D405B");
        mat("Water", kWaterColor, false);
        mat("Pointer", "#FFFFFF", false);
        mat("Debris", "#FFE066");
        for (const auto& z : kGoalZones) {
            mat("Goal_" + std::to_string(z.value), z.color);
        }
        mat("Rope", "#FFB703", false);
        mat("Particle", "#FFFFFF", false, true);
    }

    void Cubes() {
        const double c = kCubeColliderScale;
        for (int i = 0; i < static_cast<int>(Palette().size()); ++i) {
            std::string material = "Cube_" + std::string(Palette()[i].name);
            // A cube of a block: kinematic trigger until released, falling when the cube below it is gone.
            for (int base = 0; base < 2; ++base) {
                Json o = Object("Cube");
                o["layer"] = "Cube";
                o["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
                Visual(o, "Cube", material);
                Add(o, Box(c, c, c, true));
                Add(o, Body(kCubeMass, true));
                Json ce = Comp("CubeEntity");
                ce["checkDir"] = base ? "none" : "down";
                Add(o, ce);
                EmitTemplate(CubePath(base ? "CubeBase" : "Cube", i), o);
            }
            // A loose cube of a broken block: solid and dynamic from the start.
            Json o = Object("Cube");
            o["layer"] = "Cube";
            o["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
            Visual(o, "Cube", material);
            Add(o, Box(c, c, c, false));
            Add(o, Body(kCubeMass, false));
            EmitTemplate(CubePath("Loose", i), o);
        }
        // The figure's cube: a unit cube that its controller scales down; it only drops when released.
        for (int i : {0, 4, 6, 12}) {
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
    // and needs no support.
    static Json CubeGrid(const BlockSpec& b, const char* kind, bool baseRow, double yBottom) {
        Json list = Json::array();
        for (int y = 0; y < b.ny; ++y)
            for (int z = 0; z < b.nz; ++z)
                for (int x = 0; x < b.nx; ++x) {
                    bool a;
                    switch (b.pattern) {
                    case 1:
                        a = (y / 2) % 2 == 0;
                        break;
                    case 2:
                        a = (x / 2) % 2 == 0;
                        break;
                    default:
                        a = (x + y + z) % 2 == 0;
                        break;
                    }
                    int color = a ? b.colorA : b.colorB;
                    const char* k = (baseRow && y == 0) ? "CubeBase" : kind;
                    Json c{{"template", CubePath(k, color)}};
                    c["position"] = V3((x - (b.nx - 1) * 0.5) * kCubeSize, yBottom + (y + 0.5) * kCubeSize,
                                       (z - (b.nz - 1) * 0.5) * kCubeSize);
                    list.push_back(std::move(c));
                }
        return list;
    }

    // A block: its own trigger volume takes the air walls down on first touch, the destroy trigger in its
    // middle bursts it. The block's origin is at the middle of its bottom face.
    void Block(const BlockSpec& b) {
        const double w = b.nx * kCubeSize, h = b.ny * kCubeSize, d = b.nz * kCubeSize;
        Json root = Object(b.name);
        root["id"] = "block";
        Json be = Comp("BlockEntity");
        be["normalObj"] = Ref("cubes");
        be["destroyTriggers"] = Json::array({Ref("destroyTrigger")});
        be["airWalls"] = Json::array({Ref("airWallLeft"), Ref("airWallRight")});
        be["burstFXPref"] = EffectPath("BurstEffect");
        be["burstLeft"] = 0.5;
        be["isChildsKinematic"] = true;
        Add(root, be);
        Add(root, Box(w + 0.3, h + 0.15, d + 0.4, true, 0, (h + 0.15) * 0.5, 0));
        Json cubes = Object("Cubes");
        cubes["id"] = "cubes";
        cubes["children"] = CubeGrid(b, "Cube", true, 0);
        AddChild(root, std::move(cubes));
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
        m_BlockCubes.push_back({b.name, b.nx * b.ny * b.nz});
        EmitTemplate(BlockPath(b.name), root);
    }

    void AllBlocks() {
        for (const auto& b : Blocks())
            Block(b);
    }

    // The breakable block: the intact version with its own tracker, the broken version made of loose cubes.
    Json Breakable(double z, int segment) {
        const BlockSpec& b = Blocks()[kBreakableBlock];
        const double w = b.nx * kCubeSize, h = b.ny * kCubeSize, d = b.nz * kCubeSize;
        Json o = Object("Breakable");
        o["position"] = V3(0, 0, z);
        Json va = Comp("VulnerAbControl");
        va["norblacks"] = Ref("norblacks");
        va["vublacks"] = Ref("vublacks");
        va["_collisioncon"] = Ref("tracker");
        Add(o, va);
        Add(o, Box(w + 0.1, h + 0.1, d + 0.1, true, 0, h * 0.5, 0));
        Json nor = Object("Intact");
        nor["id"] = "norblacks";
        Json cd = Comp("CollisiondetectionControl");
        cd["SuccessEffect"] = EffectPath("SuccessEffect");
        Add(nor, cd);
        Add(nor, Box(w + 0.05, h + 0.05, d + 0.05, true, 0, h * 0.5, 0));
        Json block{{"template", BlockPath(b.name)}, {"name", "IntactBlock"}};
        AddChild(nor, std::move(block));
        AddChild(o, std::move(nor));
        Json vu = Object("Broken");
        vu["id"] = "vublacks";
        vu["active"] = false;
        Rng rng(kSeed + 101u * static_cast<uint32_t>(segment));
        Json loose = CubeGrid(b, "Loose", false, 0);
        for (auto& c : loose) {
            // Shaken apart a little so that the pieces tumble when the broken version appears.
            Json& p = c["position"];
            p = V3(p[0].get<double>() * 1.15 + rng.Range(-0.01f, 0.01f), p[1].get<double>() * 1.05 + 0.01,
                   p[2].get<double>() * 1.15 + rng.Range(-0.01f, 0.01f));
            c["rotation"] = V3(rng.Range(-12, 12), rng.Range(-12, 12), rng.Range(-12, 12));
        }
        vu["children"] = std::move(loose);
        AddChild(o, std::move(vu));
        return o;
    }

    // The cube figure: layer-8 box colliders in the figure's shape, replaced by small cubes on the first
    // frame.
    Json Rocket(double x, double z, int color) {
        Json o = Object("Rocket");
        o["position"] = V3(x, 0, z);
        Json rc = Comp("RocketControl");
        rc["cubePre"] = CubePath("RocketCube", color);
        rc["_collisionde"] = Ref("tracker");
        Add(o, rc);
        const auto& rows = RocketShape();
        int n = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            int y = static_cast<int>(rows.size() - 1 - r);
            for (size_t cx = 0; cx < rows[r].size(); ++cx) {
                if (rows[r][cx] != '#')
                    continue;
                for (int dz = 0; dz < 2; ++dz) {
                    Json v = Object("Voxel");
                    v["layer"] = 8;
                    v["position"] = V3((static_cast<double>(cx) - (rows[r].size() - 1) * 0.5) * kCubeSize,
                                       (y + 0.5) * kCubeSize, (dz - 0.5) * kCubeSize);
                    v["scale"] = V3(kCubeSize, kCubeSize, kCubeSize);
                    Add(v, Box(1, 1, 1, false));
                    AddChild(o, std::move(v));
                    ++n;
                }
            }
        }
        m_RocketCubes = n;
        return o;
    }

    // One course segment: a tray with a landing trigger on its root, the cube tracker, two blocks of cubes,
    // the breakable block, the figure and a bomb.
    void Segment(int k) {
        const SegmentSpec& s = Segments()[static_cast<size_t>(k - 1)];
        const double len = kTrayFront - kTrayBack, mid = (kTrayFront + kTrayBack) * 0.5;
        Json root = Object("Segment" + std::to_string(k));
        root["tag"] = "Finish";
        Add(root, Comp("MoveDownControl"));
        Add(root,
            Box(kTrayHalfWidth * 2, kLandingTriggerHeight, len, true, 0, kLandingTriggerHeight * 0.5, mid));
        // The tracker comes first so that it is the segment's first tracker in child order.
        Json tracker =
            TriggerBox("CubeTracker", 0, kTrackerHeight * 0.5, mid, kTrayHalfWidth * 2, kTrackerHeight, len);
        tracker["id"] = "tracker";
        Json cd = Comp("CollisiondetectionControl");
        cd["SuccessEffect"] = EffectPath("SuccessEffect");
        Components(tracker).insert(Components(tracker).begin(), cd);
        AddChild(root, std::move(tracker));
        AddChild(root, SolidBox("Floor", 0, -kFloorThickness * 0.5, mid, kTrayHalfWidth * 2, kFloorThickness,
                                len, "Floor"));
        AddChild(root,
                 SolidBox("BackWall", 0, kBackWallHeight * 0.5 - kFloorThickness * 0.5,
                          kTrayFront + kBackWallThickness * 0.5, kTrayHalfWidth * 2 + 2 * kRailThickness,
                          kBackWallHeight + kFloorThickness * 0.5, kBackWallThickness, "Wall"));
        for (int side = 0; side < 2; ++side)
            AddChild(root, SolidBox(side ? "RailRight" : "RailLeft",
                                    (side ? 1 : -1) * (kTrayHalfWidth + kRailThickness * 0.5),
                                    kRailHeight * 0.5 - kFloorThickness * 0.5, mid, kRailThickness,
                                    kRailHeight + kFloorThickness * 0.5, len, "Rail"));
        int bombOn = s.bombBlock;
        const Placement* places[2] = {&s.first, &s.second};
        for (int i = 0; i < 2; ++i) {
            const BlockSpec& b = Blocks()[static_cast<size_t>(places[i]->block)];
            Json blk{{"template", BlockPath(b.name)},
                     {"id", i ? "blockB" : "blockA"},
                     {"position", V3(0, 0, places[i]->z)}};
            AddChild(root, std::move(blk));
            if (i == bombOn) {
                Json bomb = Object("Bomb");
                bomb["layer"] = "Cube";
                bomb["position"] = V3(0, b.ny * kCubeSize + kBombSize * 0.5, places[i]->z);
                bomb["scale"] = V3(kBombSize, kBombSize, kBombSize);
                Visual(bomb, "Sphere", "Bomb");
                Add(bomb, Box(1, 1, 1, true));
                Add(bomb, Body(kCubeMass, true));
                Json be = Comp("BombEntity");
                be["checkDir"] = "none";
                be["block"] = Ref(i ? "blockB" : "blockA");
                be["BomEffectPre"] = EffectPath("BombEffect");
                be["bigSize"] = Round(kBombBlastSize);
                be["bigTime"] = Round(kBombBlastTime);
                Add(bomb, be);
                AddChild(root, std::move(bomb));
            }
        }
        AddChild(root, Breakable(s.breakableZ, k));
        AddChild(root, Rocket(s.rocketX, s.rocketZ, s.rocketColor));
        EmitTemplate(SegmentPath(k), root);
    }

    // The goal column: winning zones stacked by WinScoresControl, the score pointer, debris per zone.
    void Goal() {
        Json root = Object("WinColumn");
        Json column = Object("Zones");
        column["position"] = V3(0, -kGoalColumnDrop, 0);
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
        // The score pointer: shown at the ball's height on a win, it takes the value of the zone it lands in.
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
        EmitTemplate(GoalPath(), root);
    }

    // Where the first swing's pivot stands (the rope end's pivot child at the start).
    static double FirstPivotY() { return kStartBallY + kPivotOffset * std::cos(kFirstPivotAngle * kDegrees); }
    static double FirstPivotZ() { return kStartZ + kPivotOffset * std::sin(kFirstPivotAngle * kDegrees); }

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
        Visual(ball, "Sphere", "Ball");
        AddChild(holder, std::move(ball));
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
        start["position"] = V3(0, -kSwingRadius, 0);
        AddChild(o, std::move(start));
        return o;
    }

    // The rope swing: its first child is the rope end, the ball itself, with the ball's body and colliders;
    // the rope end's first child is where the next swing's pivot goes.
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
        end["id"] = "ropeEnd";
        end["layer"] = "Player";
        end["position"] = V3(0, kStartBallY, kStartZ);
        // Turned so that the first pivot stands where the first swing wants it.
        end["rotation"] = V3(-kPivotTilt - kFirstPivotAngle, 180, 0);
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
        const double tilt = kPivotTilt * kDegrees;
        pivot["position"] = V3(0, kPivotOffset * std::cos(tilt), kPivotOffset * std::sin(tilt));
        AddChild(end, std::move(pivot));
        Json mesh = Object("BallMesh");
        mesh["scale"] = V3(kBallRadius * 2, kBallRadius * 2, kBallRadius * 2);
        Visual(mesh, "Sphere", "Ball");
        AddChild(end, std::move(mesh));
        Json winds{{"template", EffectPath("WindsEffect")}, {"id", "winds"}, {"active", false}};
        AddChild(end, std::move(winds));
        // The rope hangs from the ball down to a light tail; the tail rides with the ball while the rig is
        // placed.
        Json tail = Object("RopeTail");
        tail["id"] = "ropeTail";
        tail["position"] = V3(0, 0, kRopeLength);
        Json tb = Body(kRopeTailMass, false);
        tb["drag"] = Round(kRopeTailDrag);
        Add(tail, tb);
        AddChild(end, std::move(tail));
        AddChild(o, std::move(end));
        Json rope = Comp("Rope");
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

    void Level() {
        Json root = Object("场景" + std::to_string(kMapId));
        Json scene = Comp("HoppingBattle3DScene");
        scene["m_MapId"] = kMapId;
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
        camera["backgroundColor"] = kSkyColor;
        Add(cam, camera);
        Json ft = Comp("FlowTarget");
        ft["target2"] = Ref("ropeEnd");
        ft["target1"] = Ref("swingBall");
        ft["distance"] = kCameraDistance;
        ft["X"] = kCameraX;
        ft["Y"] = kCameraY;
        Add(cam, ft);
        AddChild(root, std::move(cam));

        Json light = Object("Directional Light");
        light["rotation"] = V3(50, -30, 0);
        Add(light, Comp("Light"));
        AddChild(root, std::move(light));

        Json logic = Object("逻辑物件");
        logic["id"] = "logic";
        Json player = Object("Player");
        Json pc = Comp("PlayerControl");
        pc["_normalSwing"] = Ref("normalSwing");
        pc["_iboSwing"] = Ref("ropeSwing");
        pc["_StartEffect"] = EffectPath("StartEffect");
        pc["_RotationEffect"] = EffectPath("RotationEffect");
        pc["_WindsEffect"] = Ref("winds");
        pc["EndPoint"] = Ref("endPoint");
        Add(player, pc);
        AddChild(player, NormalSwing(FirstPivotY(), FirstPivotZ()));
        AddChild(player, RopeSwing());
        AddChild(logic, std::move(player));

        Json lm = Object("LevelsManagers");
        Json lmc = Comp("LevelsManagers");
        lmc["firstLevel"] = SegmentPath(1);
        lmc["twoLevel"] = SegmentPath(2);
        lmc["threeLevel"] = SegmentPath(3);
        lmc["fourLevel"] = SegmentPath(4);
        lmc["WinPre"] = GoalPath();
        lmc["Distance"] = kSegmentDistance;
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
        zone("Below", 0, kLoseBelowY - kLoseDepth * 0.5, spanZ * 0.5 - 10, 60, kLoseDepth, spanZ);
        zone("Beyond", 0, 10, kLoseBeyondZ + 5, 60, 60, 10);
        AddChild(root, std::move(lose));

        // Scenery: the water far below, a start post under the first swing.
        Json water = Object("Water");
        water["position"] = V3(0, kWaterY, kCourseLength * 0.5);
        water["scale"] = V3(kWaterSize, kWaterSize, 1);
        water["rotation"] = V3(90, 0, 0);
        Visual(water, "Quad", "Water");
        AddChild(root, std::move(water));
        AddChild(root, SolidBox("StartPost", 0, (FirstPivotY() + kWaterY) * 0.5, FirstPivotZ() - 0.25, 0.12,
                                FirstPivotY() - kWaterY, 0.12, "Rail", false));
        EmitTemplate(LevelPath(kMapId), root);
    }

    struct BlockCount {
        std::string name;
        int cubes;
    };
    std::vector<BlockCount> m_BlockCubes;
    int m_RocketCubes = 0;
};

} // namespace detail

// Every generated file, in a fixed order.
std::vector<GeneratedFile> BuildLevelFiles() {
    detail::Builder b;
    b.Materials();
    b.Cubes();
    b.Effects();
    b.AllBlocks();
    for (int k = 1; k <= kSegmentCount; ++k)
        b.Segment(k);
    b.Goal();
    b.Level();
    return std::move(b.files);
}

// The folders under the resources root that hold only generated files (a file there that the builder does
// not produce is stale). Level templates share their folder with the map files, so only they are listed.
std::vector<std::string> GeneratedFolders() {
    const std::string r = detail::ResourceRoot();
    return {r + "Materials", r + "Cubes", r + "Effects", r + "Blocks", r + "Segments", r + "Goal"};
}

// Cube counts per block template, for reports.
std::vector<std::pair<std::string, int>> BlockCubeCounts() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& b : detail::Blocks())
        out.emplace_back(b.name, b.nx * b.ny * b.nz);
    return out;
}

} // namespace levelbuilder
