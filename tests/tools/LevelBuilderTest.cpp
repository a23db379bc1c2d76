/*
 * Builds the level content from the map descriptions once and checks the parsed result, both
 * against the committed files byte for byte and against the structure and geometry that play
 * relies on. Content holds that single build, and the tests share it read-only through Get(). Walk
 * visits a template with its nested templates expanded, while FindNamed and FindComponent look at
 * the JSON they are given and expand nothing. Several tests parse a map's description again and
 * compare its figures with the generated segments. The loading test goes through the resource
 * store and so reads the committed files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/math/Quat.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/reflect/TypeInfo.h"
#include "tools/LevelBuilder/LevelBuilder.h"
#include "tools/LevelBuilder/MapDescription.h"

using levelbuilder::Json;

namespace {

const std::filesystem::path kResources = std::filesystem::path(HOPPING_SOURCE_DIR) / "assets" / "Resources";
const std::string kMaps = std::string(HOPPING_SOURCE_DIR) + "/tools/LevelBuilder/maps";

// Reads in binary, so the bytes can be compared with the generated text without newline
// translation. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives a path with forward slashes in UTF-8, the form of the generated paths, some of which hold
// Chinese names. In C++20 generic_u8string returns char8_t text, so the characters are copied into
// a plain string.
std::string Generic(const std::filesystem::path& p) {
    auto u8 = p.generic_u8string();
    return std::string(u8.begin(), u8.end());
}

// The generated files by path, parsed once.
struct Content {
    std::vector<levelbuilder::GeneratedFile> files;
    std::map<std::string, Json> templates; // resource path (no extension) -> parsed JSON
    std::set<std::string> assets;          // every generated file's resource path (no extension)

    Content() {
        levelbuilder::BuildResult built = levelbuilder::BuildLevelFiles(kMaps);
        // The fatal ASSERT macros do not compile in a constructor, so a failed build is reported
        // here and the tests go on with whatever files came back.
        EXPECT_EQ(built.error, "");
        files = std::move(built.files);
        for (const auto& f : files) {
            // Resource paths are written without an extension, so it is cut at the last dot:
            // a/b.prefab becomes a/b.
            std::string res = f.path.substr(0, f.path.rfind('.'));
            assets.insert(res);
            if (f.path.ends_with(".prefab"))
                templates[res] = Json::parse(f.text);
        }
    }
    // The static local is built on the first call and then shared, so the build and the parsing
    // run once per process. It is const so that no test can change what a later one sees.
    static const Content& Get() {
        static const Content c;
        return c;
    }

    // Walks a template's scene objects with nested templates expanded; `fn` gets each object and its path of
    // object names from the root.
    void Walk(const Json& o, const std::string& path,
              const std::function<void(const Json&, const std::string&)>& fn) const {
        // An instance is replaced by a copy of the nested template's root with the instance's own
        // values laid over it, for the five listed keys only. Other keys, such as components and
        // children, come from the nested file. at() throws for a path that was not generated.
        if (o.contains("template")) {
            const Json& nested = templates.at(o["template"].get<std::string>());
            Json merged = nested;
            for (const char* k : {"name", "position", "active", "tag", "layer"})
                if (o.contains(k))
                    merged[k] = o[k];
            // The parent's path is passed on because the merged object adds its own name to it.
            // Going through Walk again also resolves a nested root that is itself an instance. The
            // copy ends with this call, so an address taken inside it must not be kept after the
            // walk.
            Walk(merged, path, fn);
            return;
        }
        std::string here = path + "/" + o.value("name", std::string("?"));
        // Parents come before their children, and children in file order, so "first" in the tests
        // means first in depth-first order.
        fn(o, here);
        if (o.contains("children"))
            for (const Json& c : o["children"])
                Walk(c, here, fn);
    }
    // Looks at one object only, neither at its children nor into a nested template. Gives the
    // first component of the type, as a pointer into o, or null when there is none.
    static const Json* FindComponent(const Json& o, const std::string& type) {
        if (!o.contains("components"))
            return nullptr;
        for (const Json& c : o["components"])
            if (c["type"] == type)
                return &c;
        return nullptr;
    }
};

std::string LevelPath(int map) {
    return "B_Battle/Battle/Maps/场景" + std::to_string(map);
}
// Segments count from 1 in paths, while a parsed description's list counts from 0, which is why
// the tests index it with k - 1.
std::string SegmentPath(int map, int k) {
    return "B_Battle/Battle/Segments/Map" + std::to_string(map) + "/Segment" + std::to_string(k);
}

// Collects every string value under `j` that looks like a resource path of the battle content.
void CollectPaths(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.starts_with("B_Battle/"))
            out.push_back(s);
    } else if (j.is_structured()) {
        for (const Json& e : j)
            CollectPaths(e, out);
    }
}

} // namespace

// Compares generated and committed content both ways: every generated file must be committed with
// the same bytes, and the generated folders must hold no file that the build no longer makes.
TEST(LevelBuilder, CommittedContentIsCurrent) {
    const auto& files = Content::Get().files;
    ASSERT_FALSE(files.empty());
    // The build is deterministic: a second build in the same process gives the same bytes.
    const auto again = levelbuilder::BuildLevelFiles(kMaps).files;
    ASSERT_EQ(again.size(), files.size());
    std::set<std::string> generated;
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(again[i].path, files[i].path);
        // Comparing inside EXPECT_TRUE keeps a failure down to the path; EXPECT_EQ would print
        // both texts.
        EXPECT_TRUE(again[i].text == files[i].text) << files[i].path << " differs between two builds";
        generated.insert(files[i].path);
        std::filesystem::path p = kResources / std::filesystem::u8path(files[i].path);
        ASSERT_TRUE(std::filesystem::exists(p))
            << files[i].path << " is not committed; run build/default/tools/LevelBuilder";
        EXPECT_TRUE(ReadAll(p) == files[i].text)
            << files[i].path << " is stale; run build/default/tools/LevelBuilder";
    }
    for (const auto& folder : levelbuilder::GeneratedFolders()) {
        std::filesystem::path dir = kResources / std::filesystem::u8path(folder);
        // A folder that does not exist holds no stale file, and iterating over it would throw.
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file())
                continue;
            EXPECT_TRUE(generated.count(Generic(std::filesystem::relative(e.path(), kResources))))
                << e.path() << " is not generated any more; run build/default/tools/LevelBuilder";
        }
    }
}

TEST(LevelBuilder, EveryReferencedPathAndIdExists) {
    const Content& c = Content::Get();
    for (const auto& [path, root] : c.templates) {
        std::vector<std::string> paths;
        // The template is searched as written, without expanding instances; a nested template is
        // an entry of its own and gets its own turn.
        CollectPaths(root, paths);
        for (const auto& p : paths)
            EXPECT_TRUE(c.assets.count(p)) << path << " refers to missing " << p;
        // Every {"ref": id} names an id of the same file, and no id is used twice.
        std::map<std::string, int> ids;
        // References are gathered first and checked after the scan, since one may stand before the
        // id that it names.
        std::vector<std::string> refs;
        std::function<void(const Json&)> scan = [&](const Json& j) {
            if (j.is_object()) {
                if (j.contains("id") && j["id"].is_string())
                    ++ids[j["id"].get<std::string>()];
                // Only an object with "ref" as its single key is taken as a reference; a "ref"
                // beside other keys is left alone.
                if (j.size() == 1 && j.contains("ref"))
                    refs.push_back(j["ref"].get<std::string>());
            }
            if (j.is_structured())
                for (const Json& e : j)
                    scan(e);
        };
        scan(root);
        for (const auto& [id, n] : ids)
            EXPECT_EQ(n, 1) << path << ": id " << id << " is used " << n << " times";
        for (const auto& r : refs)
            EXPECT_TRUE(ids.count(r)) << path << ": no id " << r;
    }
}

TEST(LevelBuilder, EveryLevelHasEveryPartTheRulesNeed) {
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        const Content& c = Content::Get();
        // Asserted before at(), which would throw, so that a missing level fails with its map
        // number from the trace.
        ASSERT_TRUE(c.templates.count(LevelPath(map)));
        const Json& level = c.templates.at(LevelPath(map));
        ASSERT_TRUE(Content::FindComponent(level, "HoppingBattle3DScene"));
        // The first camera of the tree is the main camera and follows the ball.
        std::vector<std::string> cameras;
        int players = 0, balls = 0;
        bool logicFound = false;
        c.Walk(level, "", [&](const Json& o, const std::string& path) {
            if (Content::FindComponent(o, "Camera")) {
                cameras.push_back(path);
                if (cameras.size() == 1) {
                    EXPECT_EQ(o.value("tag", ""), "MainCamera");
                    EXPECT_TRUE(Content::FindComponent(o, "FlowTarget"));
                    EXPECT_TRUE(Content::FindComponent(o, "JITU")) << "the camera has no screenshot key";
                }
            }
            // This matches the logic parent and everything below it, whereas the check on
            // PlayerControl has a closing slash and so accepts only objects below the parent.
            if (path.find("/逻辑物件") != std::string::npos)
                logicFound = true;
            if (Content::FindComponent(o, "PlayerControl")) {
                ++players;
                EXPECT_NE(path.find("/逻辑物件/"), std::string::npos)
                    << "PlayerControl outside the logic parent";
            }
            if (Content::FindComponent(o, "BallEntity")) {
                ++balls;
                EXPECT_EQ(o.value("layer", ""), "Player");
                EXPECT_TRUE(Content::FindComponent(o, "RigidBody"));
                EXPECT_TRUE(Content::FindComponent(o, "SphereCollider"));
            }
        });
        EXPECT_TRUE(logicFound);
        EXPECT_EQ(players, 1);
        EXPECT_GE(balls, 1);
        ASSERT_FALSE(cameras.empty());
        // The rope end is the rope swing's first child and its own first child is the next pivot.
        const Json* rope = nullptr;
        c.Walk(level, "", [&](const Json& o, const std::string&) {
            if (Content::FindComponent(o, "ObiSwingControl"))
                rope = &o;
        });
        ASSERT_TRUE(rope);
        // The order of children matters here: the rope end and its pivot are taken by index, not
        // by name.
        const Json& end = (*rope)["children"][0];
        EXPECT_TRUE(Content::FindComponent(end, "BallEntity"));
        EXPECT_EQ(Content::FindComponent(*rope, "ObiSwingControl")->at("_rigidbody")["ref"], end["id"]);
        EXPECT_EQ(end["children"][0]["name"], "NextPivot");
    }
}

namespace {
engine::Vec3 ToVec(const Json& a) {
    return engine::Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
}
// Searches depth first, starting with the object itself, in the JSON as written. Unlike Walk it
// does not expand instances, so the name must stand in the same file; gives null when it does not.
const Json* FindNamed(const Json& o, const std::string& name) {
    if (o.value("name", std::string()) == name)
        return &o;
    if (o.contains("children"))
        for (const Json& c : o["children"])
            if (const Json* f = FindNamed(c, name))
                return f;
    return nullptr;
}
} // namespace

// The first press moves the normal swing to the rope end's pivot child: the template's swing already hangs
// there and holds the ball exactly where it lies. The pivot child stands one arm above the ball in the ball's
// own frame, which keeps the rotation of its release, so no later press moves the ball either.
TEST(LevelBuilder, APressNeverMovesTheBall) {
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        const Json& level = Content::Get().templates.at(LevelPath(map));
        const Json* end = FindNamed(level, "RopeEnd");
        const Json* swing = FindNamed(level, "NormalSwing");
        ASSERT_TRUE(end && swing);
        const Json* pivot = FindNamed(*end, "NextPivot");
        const Json* holder = FindNamed(*swing, "BallHolder");
        ASSERT_TRUE(pivot && holder);
        const engine::Vec3 endPos = ToVec((*end)["position"]);
        const engine::Quat endRot = engine::Quat::Euler(ToVec((*end)["rotation"]));
        // A child's place is its parent's position plus its own offset turned by the parent's
        // rotation. The positions of the rope end and the swing are compared as written, so both
        // must be given in frames that match.
        const engine::Vec3 pivotWorld = endPos + endRot * ToVec((*pivot)["position"]);
        const engine::Vec3 swingPos = ToVec((*swing)["position"]);
        EXPECT_NEAR((pivotWorld - swingPos).Magnitude(), 0.f, 1e-3f);
        const engine::Quat swingRot = engine::Quat::Euler(ToVec((*swing)["rotation"]));
        const engine::Vec3 ball = swingPos + swingRot * ToVec((*holder)["position"]);
        EXPECT_NEAR((ball - endPos).Magnitude(), 0.f, 1e-3f) << "the first press moves the ball";
        // A ball thrown from any swing angle: its rope end takes the holder's rotation, and the next swing
        // (same rotation, moved to the pivot child) holds the ball where it lies.
        for (float angle : {0.f, 40.f, 95.f, 200.f}) {
            const engine::Quat r = engine::Quat::Euler(angle, 180, 0);
            const engine::Vec3 lying(0, 1.2f, 7.f);
            const engine::Vec3 nextPivot = lying + r * ToVec((*pivot)["position"]);
            // The lying position cancels out: what remains is r applied to the sum of the pivot's
            // and the holder's offsets, which is zero just when the two are opposite. With the
            // pivot at (0, 2, 0) the holder must be at (0, -2, 0). The angles and the lying
            // position are therefore samples, not values from the level.
            EXPECT_NEAR((nextPivot + r * ToVec((*holder)["position"]) - lying).Magnitude(), 0.f, 1e-3f)
                << angle;
        }
    }
}

// A ball that lies against a segment's back wall gets the next segment placed ahead of it: the new tray
// starts beyond the wall (no two trays in one place) and close to it, so that a steep throw lands on it.
TEST(LevelBuilder, TheNextSegmentStartsJustBeyondTheBackWallTheBallLiesAgainst) {
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        const Content& c = Content::Get();
        const Json& level = c.templates.at(LevelPath(map));
        // Stays negative when no LevelsManagers component is found, which the assertion after the
        // walk catches.
        float distance = -1;
        c.Walk(level, "", [&](const Json& o, const std::string&) {
            if (const Json* lm = Content::FindComponent(o, "LevelsManagers"))
                distance = lm->at("Distance").get<float>();
        });
        ASSERT_GT(distance, 0.f);
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k) {
            const Json& seg = c.templates.at(SegmentPath(map, k));
            const Json* floor = FindNamed(seg, "Floor");
            const Json* wall = FindNamed(seg, "BackWall");
            ASSERT_TRUE(floor && wall);
            // The position is the box's centre and the scale its full depth, so the near face lies
            // half the depth toward smaller z.
            const float floorNear = ToVec((*floor)["position"]).z - ToVec((*floor)["scale"]).z * 0.5f;
            const float wallNear = ToVec((*wall)["position"]).z - ToVec((*wall)["scale"]).z * 0.5f;
            const float wallFar = wallNear + ToVec((*wall)["scale"]).z;
            const float ballZ = wallNear - levelbuilder::kBallRadius;
            // The next root lies Distance ahead of the ball and its floor begins floorNear from
            // that root; this segment's own floor stands in for the next one's. Say wallNear is 3,
            // the wall's depth 0.5, the radius 0.25, Distance 4 and floorNear -3: the ball is at
            // 2.75, the next floor starts at 3.75 and the wall ends at 3.5, which leaves a gap of
            // 0.25.
            const float nextNear = ballZ + distance + floorNear;
            EXPECT_GT(nextNear, wallFar) << "segment " << k;
            EXPECT_LT(nextNear, wallFar + 1.5f) << "segment " << k;
        }
    }
}

// A ball can come to rest on a tray's floor, on top of its back wall or on top of a standing block; wherever
// it lies it is in a landing volume of the segment's root, so that the segment counts as reached and presses
// are taken again.
TEST(LevelBuilder, ABallRestingOnTheFloorTheBackWallOrABlockLiesInALandingVolume) {
    const Content& c = Content::Get();
    for (int map = 0; map < levelbuilder::kMapCount; ++map)
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k) {
            std::string error;
            auto desc = levelbuilder::ParseMap(ReadAll(kMaps + "/" + levelbuilder::MapDescriptionFile(map)),
                                               "m", error);
            ASSERT_TRUE(desc) << error;
            SCOPED_TRACE("map " + std::to_string(map) + " segment " + std::to_string(k));
            const Json& seg = c.templates.at(SegmentPath(map, k));
            const Json* floor = FindNamed(seg, "Floor");
            const Json* wall = FindNamed(seg, "BackWall");
            ASSERT_TRUE(floor && wall);
            const engine::Vec3 f = ToVec((*floor)["position"]), fs = ToVec((*floor)["scale"]);
            const engine::Vec3 w = ToVec((*wall)["position"]), ws = ToVec((*wall)["scale"]);
            const float r = levelbuilder::kBallRadius;
            // A resting ball's centre lies one radius above the surface: the box's centre, plus
            // half its height, plus r. Both points are at x 0 and in the middle of their box in z.
            const engine::Vec3 onFloor(0, f.y + fs.y * 0.5f + r, f.z), onWall(0, w.y + ws.y * 0.5f + r, w.z);
            // Tests the ball's centre against the trigger boxes on the segment's root and passes
            // over other colliders. Points and box centres are both in the root's frame, so
            // nothing is transformed. A point on a face counts as inside.
            auto inLanding = [&](engine::Vec3 p) {
                for (const Json& comp : seg["components"]) {
                    if (comp["type"] != "BoxCollider" || !comp.value("isTrigger", false))
                        continue;
                    const engine::Vec3 centre =
                        comp.contains("center") ? ToVec(comp["center"]) : engine::Vec3();
                    const engine::Vec3 size = ToVec(comp["size"]);
                    if (std::abs(p.x - centre.x) <= size.x * 0.5f &&
                        std::abs(p.y - centre.y) <= size.y * 0.5f &&
                        std::abs(p.z - centre.z) <= size.z * 0.5f)
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(inLanding(onFloor));
            EXPECT_TRUE(inLanding(onWall));
            const float floorTop = f.y + fs.y * 0.5f;
            // A block stands on the floor, so its top is ny cubes above it: with ny 3 the ball's
            // centre is at floorTop + 3 * kCubeSize + r.
            for (const auto& block : desc->segments[static_cast<size_t>(k - 1)].blocks)
                EXPECT_TRUE(inLanding(engine::Vec3(static_cast<float>(block.x),
                                                   floorTop + block.ny * levelbuilder::kCubeSize + r,
                                                   static_cast<float>(block.z))))
                    << "on block " << block.nx << "x" << block.ny << "x" << block.nz;
        }
}

// A tray holds the ball for as long as its description says, and not at all without a hold.
TEST(LevelBuilder, EveryTrayHoldsTheBallAsItsDescriptionSays) {
    const Content& c = Content::Get();
    bool any = false;
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        std::string error;
        auto desc =
            levelbuilder::ParseMap(ReadAll(kMaps + "/" + levelbuilder::MapDescriptionFile(map)), "m", error);
        ASSERT_TRUE(desc) << error;
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k) {
            SCOPED_TRACE("map " + std::to_string(map) + " segment " + std::to_string(k));
            const Json* sink = Content::FindComponent(c.templates.at(SegmentPath(map, k)), "MoveDownControl");
            ASSERT_TRUE(sink);
            const double hold = desc->segments[static_cast<size_t>(k - 1)].hold;
            // A missing holdTime is read as 0, so a tray without a hold may leave the key out.
            EXPECT_NEAR(sink->value("holdTime", 0.0), hold, 1e-6);
            // Without this record the test would also pass on maps that hold nowhere, comparing
            // zero with zero.
            any = any || hold > 0;
        }
    }
    EXPECT_TRUE(any) << "some tray holds the ball";
}

// A map's step lowers each tray below the one before (floor, blocks and landing volume together, the
// segment's root staying where the course places it), and its goal column as a fifth tray would lie.
TEST(LevelBuilder, TraysStepDownByTheMapsStepAndTheGoalColumnWithThem) {
    const Content& c = Content::Get();
    bool stepped = false;
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        std::string error;
        auto desc =
            levelbuilder::ParseMap(ReadAll(kMaps + "/" + levelbuilder::MapDescriptionFile(map)), "m", error);
        ASSERT_TRUE(desc) << error;
        const float step = static_cast<float>(desc->step);
        stepped = stepped || step != 0;
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k) {
            const Json& seg = c.templates.at(SegmentPath(map, k));
            // The first tray keeps its height and each later one lies a step lower: for a step of
            // 0.3 the drops are 0, 0.3, 0.6 and 0.9. A negative step raises the trays instead.
            const float drop = step * static_cast<float>(k - 1);
            // A missing position counts as no offset. A height on the root would add to the
            // heights of its parts, which already contain the drop.
            EXPECT_FALSE(seg.contains("position") && ToVec(seg["position"]).y != 0) << "segment " << k;
            const Json* floor = FindNamed(seg, "Floor");
            ASSERT_TRUE(floor);
            // With a step of 0.3, segment 3 must have its floor's centre at -0.15 - 0.6 = -0.75.
            EXPECT_NEAR(ToVec((*floor)["position"]).y, -0.15f - drop, 1e-4f) << "segment " << k;
            // This takes the root's first BoxCollider, so the landing volume must be listed before
            // any other box.
            const Json* landing = Content::FindComponent(seg, "BoxCollider");
            ASSERT_TRUE(landing);
            const engine::Vec3 centre = ToVec(landing->at("center"));
            // The centre less half the height is the bottom face of the volume, which must lie at
            // the tray's own level.
            EXPECT_NEAR(centre.y - ToVec(landing->at("size")).y * 0.5f, -drop, 1e-4f) << "segment " << k;
            // Only direct children are searched, and by id, not by name; this one block stands for
            // the others of the segment.
            const Json* block = nullptr;
            for (const Json& child : seg["children"])
                if (child.value("id", "") == "block1")
                    block = &child;
            ASSERT_TRUE(block);
            EXPECT_NEAR(ToVec((*block)["position"]).y, -drop, 1e-4f) << "segment " << k;
        }
        // The goal's path is read from the level, because the height of its zones depends on the
        // map's step.
        std::string goalPath;
        c.Walk(c.templates.at(LevelPath(map)), "", [&](const Json& o, const std::string&) {
            if (const Json* lm = Content::FindComponent(o, "LevelsManagers"))
                goalPath = lm->at("WinPre").get<std::string>();
        });
        ASSERT_TRUE(c.templates.count(goalPath)) << goalPath;
        const Json* zones = FindNamed(c.templates.at(goalPath), "Zones");
        ASSERT_TRUE(zones);
        // A fifth tray would have four steps above it, so for a step of 0.3 the zones lie 1.2
        // lower than kGoalColumnDrop alone puts them. The 4 matches the four segments of a map and
        // has to change with them.
        EXPECT_NEAR(ToVec((*zones)["position"]).y, -levelbuilder::kGoalColumnDrop - 4 * step, 1e-4f);
    }
    EXPECT_TRUE(stepped) << "some map steps its trays down";
}

TEST(LevelBuilder, SegmentsCarryTheirTrackerBreakableBlockAndCubes) {
    const Content& c = Content::Get();
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k) {
            SCOPED_TRACE("map " + std::to_string(map) + " segment " + std::to_string(k));
            const Json& seg = c.templates.at(SegmentPath(map, k));
            EXPECT_EQ(seg.value("tag", ""), "Finish");
            EXPECT_TRUE(Content::FindComponent(seg, "MoveDownControl"));
            const Json* box = Content::FindComponent(seg, "BoxCollider");
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->value("isTrigger", false));
            // The first tracker in depth-first order is the segment's own, and the breakable block sits under
            // the tracker's parent (the segment root).
            std::vector<std::string> trackers;
            // The walk expands templates, so these counts include the cubes inside every block,
            // not just what the segment's own file spells out.
            int cubes = 0, breakables = 0, rockets = 0, bombs = 0, blocks = 0;
            c.Walk(seg, "", [&](const Json& o, const std::string& path) {
                if (Content::FindComponent(o, "CollisiondetectionControl"))
                    trackers.push_back(path);
                if (Content::FindComponent(o, "VulnerAbControl")) {
                    ++breakables;
                    // A path such as /Segment1/Name has two slashes, so the breakable block must
                    // be a direct child of the root.
                    EXPECT_EQ(std::count(path.begin(), path.end(), '/'), 2) << path;
                }
                if (Content::FindComponent(o, "RocketControl"))
                    ++rockets;
                if (Content::FindComponent(o, "BombEntity"))
                    ++bombs;
                if (Content::FindComponent(o, "BlockEntity"))
                    ++blocks;
                // Bombs count as cubes here: they need the same layer and a kinematic body, and
                // they add to the total.
                if (Content::FindComponent(o, "CubeEntity") || Content::FindComponent(o, "BombEntity")) {
                    ++cubes;
                    EXPECT_EQ(o.value("layer", ""), "Cube") << path;
                    const Json* b = Content::FindComponent(o, "RigidBody");
                    // The assertion returns from the callback alone, so the walk goes on with the
                    // next object; it guards the use of b below.
                    ASSERT_TRUE(b) << path;
                    EXPECT_TRUE(b->value("isKinematic", false)) << path;
                }
            });
            ASSERT_FALSE(trackers.empty());
            EXPECT_EQ(trackers[0], "/Segment" + std::to_string(k) + "/CubeTracker");
            EXPECT_EQ(breakables, 1);
            EXPECT_LE(rockets, 1);
            EXPECT_LE(bombs, 1);
            EXPECT_GE(blocks, 2);
            EXPECT_GE(cubes, 200);
            EXPECT_LE(cubes, 1400) << "more cubes than a segment's physics should carry";
        }
    }
}

// A cube with a cube right below it checks that support and falls when it goes; one with none below (the row
// on the floor, a lintel over a gap that thinning left) needs no support, so no block falls apart at the
// start.
TEST(LevelBuilder, BlocksHoldTheirCubesAndOnlyCubesOverACubeNeedSupport) {
    const Content& c = Content::Get();
    int blocks = 0;
    for (const auto& [path, block] : c.templates) {
        if (!path.starts_with("B_Battle/Battle/Blocks/"))
            continue;
        SCOPED_TRACE(path);
        ++blocks;
        const Json* be = Content::FindComponent(block, "BlockEntity");
        ASSERT_TRUE(be);
        // The cubes' parent is taken as the first child, and the id check makes sure that it is
        // the one BlockEntity names.
        const Json& cubes = block["children"][0];
        ASSERT_EQ(be->at("normalObj")["ref"], cubes["id"]);
        EXPECT_GE(cubes["children"].size(), 20u);
        EXPECT_LE(cubes["children"].size(), 500u);
        std::set<std::tuple<long, long, long>> cells;
        // Turns a position into whole hundredths, so that small floating-point differences cannot
        // hide a neighbour: 0.25 becomes 25.
        auto cell = [](const Json& p) {
            return std::tuple<long, long, long>(std::lround(p[0].get<double>() * 100),
                                                std::lround(p[1].get<double>() * 100),
                                                std::lround(p[2].get<double>() * 100));
        };
        // All cells are gathered before any cube is judged, because the cube below may come later
        // in the list.
        for (const Json& cube : cubes["children"])
            cells.insert(cell(cube["position"]));
        for (const Json& cube : cubes["children"]) {
            const Json& t = c.templates.at(cube["template"].get<std::string>());
            std::string dir = Content::FindComponent(t, "CubeEntity")->at("checkDir").get<std::string>();
            auto [x, y, z] = cell(cube["position"]);
            // Looks one cube size down in the same column, with the size rounded to hundredths as
            // well. This finds the neighbour only while the rounded rows lie that same distance
            // apart, which is sure when the cube size is a whole number of hundredths: for a size
            // of 0.13, a cube at 39 looks for one at 26.
            const bool below = cells.count({x, y - std::lround(levelbuilder::kCubeSize * 100), z}) > 0;
            EXPECT_EQ(dir, below ? "down" : "none") << "cube at y " << y;
        }
    }
    EXPECT_GE(blocks, 11) << "the maps share too few blocks to look different";
}

TEST(LevelBuilder, GoalColumnZonesWinWithDifferentValues) {
    const Content& c = Content::Get();
    const Json& goal = c.templates.at("B_Battle/Battle/Goal/WinColumn");
    std::set<int> values;
    int zones = 0, pointers = 0;
    c.Walk(goal, "", [&](const Json& o, const std::string&) {
        if (const Json* rc = Content::FindComponent(o, "ResultCheck")) {
            ++zones;
            EXPECT_TRUE(rc->at("win").get<bool>());
            // A set drops repeats, so its size matches the zone count at the end only if all the
            // values differ.
            values.insert(rc->at("Value").get<int>());
            EXPECT_EQ(rc->at("Point_Y")["ref"], "pointer");
        }
        if (Content::FindComponent(o, "PointerControl")) {
            ++pointers;
            EXPECT_TRUE(Content::FindComponent(o, "BoxCollider")->value("isTrigger", false));
            EXPECT_TRUE(Content::FindComponent(o, "RigidBody")->value("isKinematic", false));
        }
    });
    EXPECT_EQ(pointers, 1);
    // The count comes from the builder's own table, so a zone added there needs no change here.
    EXPECT_EQ(zones, static_cast<int>(std::size(levelbuilder::kGoalZones)));
    EXPECT_EQ(values.size(), static_cast<size_t>(zones));
}

namespace {

// The component classes a template names that no module registers.
std::set<std::string> UnregisteredClasses(const Json& root) {
    std::set<std::string> missing;
    std::function<void(const Json&)> scan = [&](const Json& j) {
        // A string under a "type" key at any depth counts as a class name, while a number there is
        // skipped. Nested templates are not opened; a generated one is scanned as a file of its
        // own.
        if (j.is_object() && j.contains("type") && j["type"].is_string() &&
            !engine::TypeRegistry::Find(j["type"].get<std::string>()))
            missing.insert(j["type"].get<std::string>());
        if (j.is_structured())
            for (const Json& e : j)
                scan(e);
    };
    scan(root);
    return missing;
}

} // namespace

// Checks the helper itself, so that an empty result in the loading test means something. Names
// must be found at the top and deep among children, while a "type" that is a number, or that is a
// value and not a key, must be ignored.
TEST(LevelBuilder, FindsTheClassesNoModuleRegisters) {
    const struct {
        const char* json;
        std::set<std::string> missing;
    } cases[] = {
        {R"({"type": "BoxCollider"})", {}},
        {R"({"type": "NoSuchComponent"})", {"NoSuchComponent"}},
        {R"({"children": [{"components": [{"type": "RigidBody"}, {"type": "NoSuchPart"}]}]})",
         {"NoSuchPart"}},
        {R"({"type": 3, "name": "type"})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnregisteredClasses(Json::parse(c.json)), c.missing) << c.json;
}

// Every generated template names only registered component classes (from the physics, rendering and
// gameplay modules) and loads through the resource store.
TEST(LevelBuilder, EveryTemplateLoadsThroughTheResourceStore) {
    const Content& c = Content::Get();
    // Names are gathered over all templates before the assertion, so one failure lists every
    // missing class with its template.
    std::set<std::string> missing;
    for (const auto& [path, root] : c.templates)
        for (const std::string& m : UnregisteredClasses(root))
            missing.insert(m + " (" + path + ")");
    std::string list;
    for (const auto& m : missing)
        list += " " + m;
    ASSERT_TRUE(missing.empty()) << "templates name component classes that no module registers:" << list;
    engine::AssembledScene scene;
    engine::ResourceStore store(kResources);
    // The store is a local, so it is made current for the loads and cleared again before it goes
    // out of scope.
    engine::ResourceStore::SetCurrent(&store);
    // Catches a load that gives a template but logs an error on the way.
    engine::LogCapture log;
    // Loads by resource path from the committed folder; the generated JSON supplies only the list
    // of paths.
    for (const auto& [path, root] : c.templates)
        EXPECT_TRUE(store.LoadTemplate(path)) << path;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.All();
    engine::ResourceStore::SetCurrent(nullptr);
}

// Learners get the release cue at full strength on the first levels after the lesson; it fades over the next
// ones and is gone after them. Every segment tells when it is about to sink.
TEST(LevelBuilder, TheReleaseCueFadesOverTheFirstLevelsAndEverySegmentTellsItsSinking) {
    const Content& c = Content::Get();
    float last = 1;
    for (int map = 0; map < levelbuilder::kMapCount; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        // Stays 0 for a level without a ReleaseCue, so a missing cue and one of strength 0 count
        // the same.
        float strength = 0;
        c.Walk(c.templates.at(LevelPath(map)), "", [&](const Json& o, const std::string&) {
            if (const Json* cue = Content::FindComponent(o, "ReleaseCue")) {
                EXPECT_TRUE(Content::FindComponent(o, "PlayerControl")) << "the cue reads the swing hub";
                EXPECT_EQ(cue->at("_playerControl")["ref"], o["id"]);
                strength = cue->at("strength").get<float>();
            }
        });
        if (map == 0) {
            EXPECT_EQ(strength, 0.f) << "the lesson has hints of its own";
        } else if (map <= 3) {
            EXPECT_EQ(strength, 1.f);
        } else {
            // Maps 4 and 5 must stay below full strength and never rise above the map before: 0.6
            // then 0.3 passes, 0.3 then 0.6 fails. From map 6 on the strength must be exactly 0.
            EXPECT_LE(strength, last) << "the cue only fades";
            EXPECT_LT(strength, 1.f);
            if (map >= 6) {
                EXPECT_EQ(strength, 0.f);
            }
        }
        // The lesson's 0 is no part of the fade, so it is not carried over.
        if (map > 0)
            last = strength;
        for (int k = 1; k <= levelbuilder::kSegmentCount; ++k)
            EXPECT_TRUE(Content::FindComponent(c.templates.at(SegmentPath(map, k)), "SinkTell")) << k;
    }
}
