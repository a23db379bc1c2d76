#pragma once
// Builds the level content of the battle scene from one readable description per map (MapDescription.h): the
// level templates of maps 0 to 10, their course segments, the goal column, the blocks of cubes, the cube,
// effect and material files they reference. Everything is computed from the descriptions, the named
// constants below and fixed seeds, so the output is the same on every run; the LevelBuilder tool writes it
// under assets/Resources and a test checks that the committed files are current.
// The builder uses only the JSON library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace levelbuilder {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------------------
// Tuning: every distance (world units), mass and size of the level. The course runs along +z at x = 0.
// ---------------------------------------------------------------------------------------------------------

// The ball (the rope end of the rope swing) and the normal swing that carries it while the player holds.
constexpr float kBallRadius = 0.16f;
// The throw leaves with dir * (Vertical + ForceValue / mass): light enough that a long hold throws clearly
// farther (a far too long one over the next segment), heavy enough that 0.6 s and 2.5 s still both land.
constexpr float kBallMass = 12.f;
constexpr float kBallDrag = 0.05f;
constexpr float kSwingRadius = 0.6f; // pivot to ball on the normal swing
// The rope end's first child, where the next swing's pivot goes, stands one arm above the ball in the ball's
// own frame. The ball keeps the rotation of its release, so the next swing continues the circle the ball was
// thrown from and starts exactly where the ball lies: a press never moves the ball.
constexpr float kPivotOffset = kSwingRadius;
// The first swing hangs straight below its pivot, the ball on its post.
constexpr float kSwingStartAngle = 0.f;
constexpr float kStartZ = 0.f;      // where the ball starts (rope end z)
constexpr float kStartBallY = 1.5f; // ball centre at the start, on its post above the course
// The rope that trails the ball.
constexpr int kRopeSegments = 8;
constexpr float kRopeLength = 0.9f;
constexpr float kRopeSegmentMass = 0.02f;
constexpr float kRopeTailMass = 0.05f;
constexpr float kRopeTailDrag = 1.f;
constexpr float kRopeWidth = 0.035f;

// Swing and throw settings stored on the rigs (the HUD sets MaxSpeed, Vertical and forwardVecFactor again).
constexpr float kMaxSpeed = 5.f;
constexpr float kVertical = 5.f;
constexpr float kForwardVecFactor = 0.5f;
constexpr float kMaxForce = 70.f;
constexpr float kForceGrowth = 15.f;

// The course: LevelsManagers places the first segment 3.5 ahead of the ball, the others the map's distance.
constexpr float kFirstSegmentAhead = 3.5f; // fixed by the course builder, kept here for the geometry below
constexpr float kSegmentSinkDepth = 9.f;   // how far a reached segment sinks
constexpr int kSegmentCount = 4;

// A segment is a tray: a floor with a back wall and low side rails, blocks of cubes standing on it. Local z
// runs from the tray's back (nearest the thrower) to its front, where the back wall stands; the floor's top
// is at local y 0. Each map's description sets the tray's length, its wall's height and the distance ahead of
// the ball at which segments are placed: the tray reaches back to just ahead of where the ball lay, so that a
// steep throw still comes down on it, and its back wall catches a flat fast one.
constexpr float kTrayHalfWidth = 0.8f;
constexpr float kFloorThickness = 0.3f;
constexpr float kBackWallThickness = 0.2f;
constexpr float kRailHeight = 0.25f;
constexpr float kRailThickness = 0.08f;
constexpr float kLandingTriggerHeight = 0.6f; // the "Finish" volume above the floor
constexpr float kWallTopLandingHeight = 0.5f; // the "Finish" volumes over the back wall's and blocks' tops
constexpr float kTrackerHeight = 0.35f;       // the cube tracker covers the bottom rows of every block

// The first-play lesson's volumes: the landing one just above the first tray's floor (its top at y 0.88),
// the obstacle one tall enough for the first throw's arc to pass through it.
constexpr float kTutorialLandingY = 1.2f;
constexpr float kTutorialLandingHeight = 0.7f;
constexpr float kTutorialObstacleY = 2.4f;
constexpr float kTutorialObstacleHeight = 3.f;

// Cubes: one scene object per cube, spaced kCubeSize apart; the collider is a little smaller so that
// neighbours do not touch (the support probe under a cube must only reach the cube below).
constexpr float kCubeSize = 0.1f;
constexpr float kCubeColliderScale = 0.95f;
constexpr float kCubeMass = 0.05f;
constexpr float kRocketCubeScale = 0.085f; // the figure's cubes are scaled to this by their controller
constexpr float kBombSize = 0.2f;
constexpr float kBombBlastSize = 1.2f; // diameter of the blast sphere
constexpr float kBombBlastTime = 0.2f;

// The goal column: winning zones stacked upward (shuffled at the start of a level), then the score pointer.
constexpr float kGoalZoneWidth = 2.4f;
constexpr float kGoalZoneDepth = 6.f;   // deep, so that the last throw lands in it like on a tray
constexpr float kGoalColumnDrop = 1.5f; // the zones start this far below the column's root + 0.5
struct GoalZone {
    int value;
    float height;
    const char* color;
};
constexpr GoalZone kGoalZones[] = {
    {10, 1.3f, "#4D96FF"}, {20, 1.1f, "#6BCB77"},  {30, 0.9f, "#FFD93D"},
    {50, 0.7f, "#FF9F1C"}, {100, 0.5f, "#FF4D6D"},
};
constexpr int kGoalDebrisPieces = 4;

// Losing zones: everything below this height and beyond the course end fails the ball.
constexpr float kLoseBelowY = -1.5f;
constexpr float kLoseDepth = 40.f;
constexpr float kCourseLength = 32.f; // generous: segments land wherever the ball lies
constexpr float kLoseBeyondZ = kCourseLength + 8.f;
constexpr float kEndPointZ = 25.f; // progress is measured toward this z
constexpr float kAreaHalfWidth = 4.f;

// Scenery and camera.
constexpr float kWaterY = -12.f;
constexpr float kWaterSize = 400.f;
constexpr float kCameraX = 1.2f;
constexpr float kCameraY = 3.6f;
constexpr float kCameraDistance = -2.2f;
constexpr float kCameraPitch = 50.f;
constexpr float kCameraYaw = -25.f;
constexpr float kCameraFov = 75.f;
constexpr float kCameraFar = 300.f;
// The start post stands this far beside the first swing, across the course away from the camera (which
// looks from +x), clear of the ball's circle.
constexpr float kStartPostAside = 0.3f;
constexpr float kStartPostWidth = 0.12f;

// The level records.
constexpr int kMapCount = 11; // maps 0 to 10
constexpr int kGameTime = 120;
constexpr int kTargetScore = 30;
constexpr uint32_t kSeed = 20240611u;

// ---------------------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------------------

struct GeneratedFile {
    std::string path; // relative to the resources root, with its extension
    std::string text;
};
struct BuildResult {
    std::vector<GeneratedFile> files; // every generated file, in a fixed order
    std::string error;                // the first problem of a map description; empty when none
};
// Builds everything from the map descriptions map00.txt ... map10.txt in `mapsDir`.
BuildResult BuildLevelFiles(const std::string& mapsDir);
// Builds the files of one map alone, with the shared materials, cubes, effects and goal it uses.
struct MapDesc;
BuildResult BuildMapFiles(const MapDesc& map);
// The folders under the resources root that hold only generated files (a file there that the builder does
// not produce is stale). Level templates share their folder with the map files, so only they are listed.
std::vector<std::string> GeneratedFolders();
// The description file of a map, relative to the descriptions folder.
std::string MapDescriptionFile(int mapId);

} // namespace levelbuilder
