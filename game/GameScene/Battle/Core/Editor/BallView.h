#pragma once
// What the player sees of the ball in a frame of a level in play: the share of the ball that the built frame
// shows (nothing of the course, the start post or the HUD in front of it; the swing rigs that carry the ball
// hide nothing, and the cubes of the blocks it smashes are counted apart), whether the ball is in flight, and
// whether the landing ahead of it (the next tray still standing, or the goal column) is in view. Used by the
// tests that keep every level's ball and landing in view, and by the automatic player to know where the ball
// is.
#include "engine/math/Vec.h"

namespace engine {
class Scene;
struct FrameDrawList;
} // namespace engine
class HoppingBattleController;

struct BallViewSample {
    engine::Vec3 ball;            // where the shown ball is
    float ballShare = 0;          // share of the ball the frame shows, 0 to 1, cubes of blocks left out
    float ballShareWithCubes = 0; // the same with the cubes counted as hiding it
    bool insideCourse =
        false;           // the ball's centre is inside a solid piece of a tray (a swing through its floor)
    bool flying = false; // thrown and not yet on a tray
    bool landingKnown = false;  // a landing ahead was found
    bool landingInView = false; // that landing shows: in view, under no overlay, the middle of a tray's
                                // landing volume with nothing of the course in front of it
};

class BallView {
  public:
    // The ball the player sees: the thrown ball while the rope swing carries it, else the ball of the swing
    // that is up (the first-play lesson's guided swing, or the normal swing). False when there is none.
    static bool ShownBall(const HoppingBattleController& controller, engine::Vec3& position);
    // Whether a point lies inside one of the course's landing volumes (the ball is on a tray).
    static bool OnTray(engine::Scene& scene, engine::Vec3 point);
    // Measures `frame` (built for the scene's screen) for the level in play. False while no level is in
    // play: before the start, once the ball is in a winning zone of the goal or a ball
    // has won or failed, or without a camera.
    static bool Measure(engine::Scene& scene, const engine::FrameDrawList& frame, BallViewSample& out);
};
