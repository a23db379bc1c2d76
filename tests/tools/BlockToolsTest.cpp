// The level-building commands and the map description reader of the level builder.
#include <gtest/gtest.h>

#include "tools/LevelBuilder/BlockTools.h"
#include "tools/LevelBuilder/MapDescription.h"

using levelbuilder::Cell;
using levelbuilder::Json;

// CutChoice takes a cube count, the share to keep and a random source, and returns the indices to
// remove. Keeping half of 10 gives a cap of 5, yet a choice of 6 is still accepted, so the bound
// is one above the cap.
TEST(BlockTools, ThinningRemovesEachCubeByChanceAndAtMostOneMoreThanItsCap) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        levelbuilder::detail::Rng rng(seed);
        const auto chosen = levelbuilder::CutChoice(10, 0.5, rng);
        EXPECT_LE(chosen.size(), 6u) << "cap 5, so at most 6";
        // Strictly rising indices prove that the choice is sorted and names no cube twice.
        for (size_t i = 1; i < chosen.size(); ++i)
            EXPECT_LT(chosen[i - 1], chosen[i]);
    }
    levelbuilder::detail::Rng rng(7);
    EXPECT_TRUE(levelbuilder::CutChoice(100, 1.0, rng).empty()) << "keeping every cube removes none";
}

TEST(BlockTools, InnerThinningTakesOnlyCubesWithNeighboursBelowAboveLeftAndRight) {
    // The wall is a single layer in z, so no cube has a neighbour in front or behind; if those
    // were needed too, nothing could be chosen here.
    std::vector<Cell> cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            cells.push_back({x, y, 0});
    levelbuilder::detail::Rng rng(3);
    // Chance 1.0 takes every cube that may go, which makes the result exact. Of the 16 cells only
    // (1,1), (2,1), (1,2) and (2,2) have all four neighbours.
    const auto chosen = levelbuilder::CutInnerChoice(cells, 1.0, rng);
    ASSERT_EQ(chosen.size(), 4u) << "the 2x2 middle of a 4x4 wall";
    // The choice holds indices into cells, so each one is looked up there and must lie off the
    // border.
    for (size_t i : chosen) {
        EXPECT_GT(cells[i].x, 0);
        EXPECT_LT(cells[i].x, 3);
        EXPECT_GT(cells[i].y, 0);
        EXPECT_LT(cells[i].y, 3);
    }
}

TEST(BlockTools, BuildingPutsOneKinematicTriggerCubePerMarker) {
    using levelbuilder::detail::V3;
    // The second argument is an origin that is taken off a marker: (1.5, 2, 3) less (1, 0, 0)
    // gives (0.5, 2, 3). These coordinates are exact in binary, so they can be compared without a
    // tolerance.
    const levelbuilder::Json block =
        levelbuilder::GenerateBlock({V3(1, 2, 3), V3(1.5, 2, 3)}, V3(1, 0, 0), 0.1321, "Cube_Red");
    EXPECT_EQ(block["name"], "NewObj");
    ASSERT_EQ(block["children"].size(), 2u);
    // Children come in marker order, so index 1 is the second marker's cube.
    const Json& cube = block["children"][1];
    EXPECT_EQ(cube["position"], V3(0.5, 2, 3));
    EXPECT_EQ(cube["scale"], V3(0.1321, 0.1321, 0.1321));
    // Both flags start false, so a cube that lacks either component fails just as one with the
    // flag off does.
    bool trigger = false, kinematic = false;
    for (const Json& c : cube["components"]) {
        if (c["type"] == "BoxCollider")
            trigger = c["isTrigger"].get<bool>();
        if (c["type"] == "RigidBody")
            kinematic = c["isKinematic"].get<bool>();
    }
    EXPECT_TRUE(trigger);
    EXPECT_TRUE(kinematic);
}

TEST(MapDescription, ProblemsNameTheFileAndLine) {
    const std::string segment =
        "segment\nblock 2x2x2 at 0 0 colors Red Pink\nbreakable 2x2x2 at 0 1 colors Red Pink\n";
    const std::string four = segment + segment + segment + segment;
    std::string tenBigBlocks; // each block within bounds, together more cubes than a map may hold
    for (int i = 0; i < 10; ++i)
        tenBigBlocks += "block 16x16x16 colors Red Pink\n";
    struct Case {
        std::string text;
        const char* error;
    };
    // Among the sizes, 64x64x1 passes with 4096 cubes and 64x64x2 fails with 8192. The width
    // 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits and look like a good size.
    const Case cases[] = {
        {"map 3\n" + four, ""},
        {four, "m.txt:12: the description starts with 'map <number>'"},
        {"map 3\n" + segment, "a map has four segments, this one 1"},
        {"map 3\ncolors sky blue\n" + four, "m.txt:2: colour sky wants #rrggbb, not 'blue'"},
        {"map 3\nsegment\nblock 2x2 at 0 0 colors Red Pink\n",
         "m.txt:3: block wants its size as <nx>x<ny>x<nz>"},
        {"map 3\nsegment\nfigure nothing at 0 0 color Red\n", "m.txt:3: no shape 'nothing' above"},
        {"map 3\nsegment\npatrol speed 1 size 1 1 1 color #112233 points 0 0\n",
         "patrol wants at least two points"},
        {"map 3\nbomb on 1\n", "m.txt:2: bomb outside a segment"},
        {"map 3\nsegment\nbreakable 2x2x2 at 0 0 colors Red Pink\n" + segment + segment + segment,
         "segment 1 has no block"},
        {"map 3\nshape s\n| ..#x\n", "m.txt:3: a shape row is '.' and '#' only"},
        {"map 3\ntutorial speed 5 landing 1 4 obstacle 0.5 1.5\n" + four, ""},
        {"map 3\ntutorial speed 5 landing 4 1 obstacle 0.5 1.5\n" + four,
         "m.txt:2: tutorial landing wants a sensible number"},
        {"map 3\ntutorial speed 5 landing 1 4\n" + four,
         "m.txt:2: tutorial wants its landing and obstacle spans"},
        {"map 3\ntutorial pace 5\n" + four, "m.txt:2: unknown tutorial setting 'pace'"},
        // Numbers out of range: sizes that would build millions of cubes or overflow, and coordinates that
        // are not finite (they would be written as null).
        {"map 3\nsegment\nblock 2000x2000x2000 at 0 0 colors Red Pink\n", "m.txt:3: block wants its size"},
        {"map 3\nsegment\nblock 65536x65536x2 at 0 0 colors Red Pink\n", "m.txt:3: block wants its size"},
        {"map 3\nsegment\nbreakable 4294967297x1x1 at 0 0 colors Red Pink\n",
         "m.txt:3: breakable wants its size"},
        {"map 3\nsegment\nblock 64x64x2 at 0 0 colors Red Pink\n", "m.txt:3: block wants its size"},
        {"map 3\nsegment\nblock 64x64x1 at 0 0 colors Red Pink\nbreakable 2x2x2 at 0 1 colors Red Pink\n" +
             segment + segment + segment,
         ""},
        {"map 3\nsegment\n" + tenBigBlocks, "m.txt:12: the blocks of a map hold at most"},
        {"map 3\nsegment\nblock 2x2x2 at nan 0 colors Red Pink\n", "m.txt:3: at wants x and z"},
        {"map 3\nsegment\nblock 2x2x2 at 0 -inf colors Red Pink\n", "m.txt:3: at wants x and z"},
        {"map 3\nsegment\nfigure s at 1e300 0 color Red\n", "m.txt:3: at wants x and z"},
        {"map 3\ncourse distance inf\n", "m.txt:2: course distance wants a sensible number"},
        {"map 3\ncourse tray nan 1\n", "m.txt:2: course tray wants a sensible number"},
        {"map 3\ntutorial speed nan landing 1 4 obstacle 0.5 1.5\n", "m.txt:2: tutorial speed wants"},
        {"map 3\nsegment\nbob at 0 0 size nan 0.3 0.3 color #112233\n", "m.txt:3: bob size wants numbers"},
        {"map 3\nsegment\nspin at 0 0 0 length 0 color #112233\n", "m.txt:3: spin length wants numbers"},
        {"map 3\nsegment\npatrol speed 1 color #112233 points 0 0 nan 1\n",
         "m.txt:3: unknown patrol setting 'nan'"},
        {"map 1e300\n", "m.txt:1: map wants its number"},
        {"map 2.5\n", "m.txt:1: map wants its number"},
        {"map 3\nsegment\nblock 2x2x2 colors Red Pink\nbomb on 1.5\n", "m.txt:4: bomb wants"},
        {"map 3\ncue 0.5\n" + four, ""},
        {"map 3\ncue 1.5\n" + four, "m.txt:2: cue wants one strength from 0 to 1"},
        {"map 3\ncue -0.1\n" + four, "m.txt:2: cue wants one strength from 0 to 1"},
        {"map 3\ncue\n" + four, "m.txt:2: cue wants one strength from 0 to 1"},
        {"map 3\ncue 0.5 0.5\n" + four, "m.txt:2: cue wants one strength from 0 to 1"},
        {"map 3\ncourse distance 4 step 0.3\n" + four, ""},
        {"map 3\ncourse step -1\n" + four, ""},
        {"map 3\ncourse step 2.1\n" + four, "m.txt:2: course step wants a sensible number"},
        {"map 3\ncourse step\n" + four, "m.txt:2: course step wants a sensible number"},
        {"map 3\n" + segment + "hold 1.5\n" + segment + segment + segment, ""},
        {"map 3\nhold 1\n", "m.txt:2: hold outside a segment"},
        {"map 3\nsegment\nhold 0\n", "m.txt:3: hold wants one time in seconds"},
        {"map 3\nsegment\nhold 10.5\n", "m.txt:3: hold wants one time in seconds"},
        {"map 3\nsegment\nhold\n", "m.txt:3: hold wants one time in seconds"},
        {"map 3\nsegment\nhold 1 2\n", "m.txt:3: hold wants one time in seconds"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto map = levelbuilder::ParseMap(c.text, "m.txt", error);
        // An empty expectation marks text that must parse. Every such case is map 3 with four
        // segments, which the checks in this branch rely on.
        if (!*c.error) {
            ASSERT_TRUE(map) << error;
            EXPECT_EQ(map->id, 3);
            EXPECT_EQ(map->segments.size(), 4u);
        } else {
            EXPECT_FALSE(map) << c.text;
            // The expected text is matched as a part of the message, so a case may leave out the
            // file and line or the end of the wording.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(MapDescription, CommentsColoursAndShapeRowsReadApart) {
    const std::string segment =
        "segment\nblock 2x2x2 at 0 0 colors Red Pink\nbreakable 2x2x2 at 0 1 colors Red Pink\n";
    std::string error;
    // The sign # opens comments here, but it also begins a colour and stands in shape rows, so
    // this text mixes all three uses.
    auto map =
        levelbuilder::ParseMap("# a comment\nmap 4 # trailing\ncolors sky #ABCDEF\nshape s\n| #.#\n| .#.\n" +
                                   segment + segment + segment + segment,
                               "m.txt", error);
    ASSERT_TRUE(map) << error;
    // The colour keeps its # and its capitals.
    EXPECT_EQ(map->sky, "#ABCDEF");
    ASSERT_EQ(map->shapes.at("s").size(), 2u);
    // Rows are kept in the order written, without the leading bar and space.
    EXPECT_EQ(map->shapes.at("s")[0], "#.#");
}
