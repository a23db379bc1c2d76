#pragma once
// A map's readable description: its colours, the course's knobs, and per segment the blocks of cubes, the
// breakable block, the cube figure, the bomb and the moving scenery. One text file per map; ParseMap reads
// it and reports the first problem as "file:line: message".
//
// The format, one statement per line, '#' starts a comment:
//   map <id>
//   title <words>
//   colors sky <#rgb> water <#rgb> floor <#rgb> wall <#rgb> rail <#rgb>
//   course distance <units> tray <back z> <front z> wall <height> step <units>
//                           step: how much lower each segment's tray lies than the one before (negative:
//                           higher)
//   cue <strength>          how strongly the release cue shows while the player holds, 0 (none) to 1
//   shape <name>            followed by its rows, top first, each "| ..#.." ('#' is a cube)
//   segment                 starts the next of the four segments; what follows belongs to it:
//     block <nx>x<ny>x<nz> at <x> <z> colors <A> <B> [pattern checker|rows|columns] [thin <keep>] [hollow]
//     breakable <nx>x<ny>x<nz> at <x> <z> colors <A> <B> [pattern ...]
//     figure <shape> at <x> <z> color <A>
//     bomb on <block number, from 1>
//     patrol speed <units/s> size <sx> <sy> <sz> color <#rgb> points <x> <z> <x> <z> ...
//     bob at <x> <z> size <sx> <sy> <sz> color <#rgb>
//     spin at <x> <y> <z> length <l> color <#rgb>
//     hold <seconds>        the tray holds the ball this long after it lands before it takes a press (a
//                           ring fills around the ball meanwhile); it sinks 0.8 s after the next press
//   tutorial speed <degrees/frame> landing <near z> <far z> obstacle <near z> <far z>
//                           the first-play lesson: a guided swing, and the landing and obstacle volumes
//                           along the course (world z)
// Positions are in the segment's frame: x across, z along the course, y up from the floor's top.
// Every number is finite and at most 1000 either way; a block has 1 to 64 cubes a side and at most 4096
// cubes, and the blocks of one map at most 40000.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levelbuilder {

enum class CubePattern { Checker, Rows, Columns };

struct BlockDesc {
    int nx = 1, ny = 1, nz = 1;
    double x = 0, z = 0;
    std::string colorA, colorB; // palette names
    CubePattern pattern = CubePattern::Checker;
    double keep = 1;     // share of cubes kept by the thinning tool (1: all)
    bool hollow = false; // the inner cubes removed by the inner-thinning tool
};

struct FigureDesc {
    std::string shape;
    double x = 0, z = 0;
    std::string color;
};

struct MoverDesc {
    enum class Kind { Patrol, Bob, Spin } kind = Kind::Patrol;
    double x = 0, y = 0, z = 0;
    double sx = 0.3, sy = 0.3, sz = 0.3; // size of the moving body (spin: sx across, sy the bar's length)
    double speed = 3;                    // patrol only
    std::vector<std::pair<double, double>> points; // patrol: (x, z) of each path point
    std::string color;
};

struct SegmentDesc {
    std::vector<BlockDesc> blocks;
    std::optional<BlockDesc> breakable;
    std::optional<FigureDesc> figure;
    int bombOn = 0; // block number from 1; 0 for none
    std::vector<MoverDesc> movers;
    double hold = 0; // seconds the tray holds the ball before it takes a press
};

// The first-play lesson's rigs: the guided swing's speed and the z spans of its trigger volumes.
struct TutorialDesc {
    double speed = 5;
    double landingNear = 0, landingFar = 0;
    double obstacleNear = 0, obstacleFar = 0;
};

struct MapDesc {
    int id = -1;
    std::string title;
    std::string sky = "#8FD3FF", water = "#2E86DE", floor = "#F4F1DE", wall = "#E07A5F", rail = "#3D405B";
    double distance = 4, trayBack = -3.3, trayFront = 1.8, wallHeight = 2.5;
    double cue = 0;  // the release cue's strength, 0 to 1
    double step = 0; // the drop from one segment's tray to the next
    std::map<std::string, std::vector<std::string>> shapes;
    std::vector<SegmentDesc> segments;
    std::optional<TutorialDesc> tutorial;
};

// Parses one description; on failure returns nothing and sets `error` to "<file>:<line>: <message>".
std::optional<MapDesc> ParseMap(const std::string& text, const std::string& file, std::string& error);

} // namespace levelbuilder
