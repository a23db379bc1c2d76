/*
 * Drives the input state of a headless scene and reads it back frame by frame. Events come in by
 * three ways: queued directly, scripted for a frame or a time, or handed over as SDL events. They
 * show in the flags, touches and positions once a frame has run, so each test feeds events first,
 * then calls Frame, then checks. Went-down and went-up flags last for one frame, while held lasts
 * from press to release.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {
struct InputTest : ::testing::Test {
    AssembledScene scene;
    // Bound to the scene above it, so the scene must stay declared first.
    Input& input = Input::Of(scene);
    void Frame() { scene.Frame(1.f / 60.f); }
};

struct Flags {
    bool down, up, held;
};
} // namespace

TEST_F(InputTest, PrimaryPointerFlagsHoldForTheirFrame) {
    // Pressed in frame 2 and held for three frames (2, 3 and 4), so the release falls in frame 5,
    // where held is already false.
    input.Script().Hold(2, 3, {10, 20});
    const Flags expected[] = {{false, false, false}, {true, false, true},  {false, false, true},
                              {false, false, true},  {false, true, false}, {false, false, false}};
    for (int frame = 1; frame <= 6; ++frame) {
        Frame();
        const Flags& e = expected[frame - 1];
        EXPECT_EQ(input.PointerWentDown(), e.down) << "frame " << frame;
        EXPECT_EQ(input.PointerWentUp(), e.up) << "frame " << frame;
        EXPECT_EQ(input.PointerHeld(), e.held) << "frame " << frame;
    }
    // The position outlives the release: frame 6 has no pointer down but still reports the last
    // place.
    EXPECT_EQ(input.PointerPosition(), (Vec2{10, 20}));
}

TEST_F(InputTest, TapInOneFrameIsDownAndUpButNotHeld) {
    input.Script().Tap(1, {5, 5});
    Frame();
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerWentUp());
    // Held tells the state once all of the frame's events are applied, so a tap shorter than a
    // frame shows only in the went-down and went-up flags and in the list of changes.
    EXPECT_FALSE(input.PointerHeld());
    ASSERT_EQ(input.FrameChanges().size(), 2u);
    EXPECT_EQ(input.FrameChanges()[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(input.FrameChanges()[1].kind, InputEventKind::PointerUp);
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointer) {
    input.Queue(InputEvent::Down({100, 100}, 0));
    Frame();
    input.Queue(InputEvent::Down({300, 300}, 1));
    input.Queue(InputEvent::Move({110, 120}, 0));
    Frame();
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_FALSE(input.PointerWentDown()); // a second finger is not the primary pointer
    EXPECT_EQ(input.PointerPosition(), (Vec2{110, 120}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    input.Queue(InputEvent::Up({110, 120}, 0));
    Frame();
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.TouchCount(), 2); // the lifted finger stays listed for its last frame
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    // GetTouch takes a place in the list, not a finger id: with finger 0 gone, finger 1 moves up
    // to place 0.
    EXPECT_EQ(input.GetTouch(0).id, 1);
    EXPECT_FALSE(input.PointerHeld()); // the remaining finger did not start as the primary pointer
}

TEST_F(InputTest, WithoutMultiTouchASecondFingerIsIgnored) {
    input.SetMultiTouchEnabled(false);
    input.Queue(InputEvent::Down({1, 1}, 0));
    input.Queue(InputEvent::Down({2, 2}, 1));
    // The ignored finger's release must be dropped along with its press; of the three queued
    // events, one change is left.
    input.Queue(InputEvent::Up({2, 2}, 1));
    Frame();
    EXPECT_EQ(input.TouchCount(), 1);
    ASSERT_EQ(input.FrameChanges().size(), 1u);
    EXPECT_EQ(input.FrameChanges()[0].pointerId, 0);
}

TEST_F(InputTest, KeysWentDownHeldAndUp) {
    input.Script()
        .AtFrame(1, InputEvent::KeyPress(Key::Space))
        .AtFrame(3, InputEvent::KeyRelease(Key::Space));
    Frame();
    EXPECT_TRUE(input.KeyWentDown(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
    Frame();
    EXPECT_FALSE(input.KeyWentDown(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    Frame();
    EXPECT_TRUE(input.KeyWentUp(Key::Space));
    // In the frame of the release the key already counts as not held, just as it counts as held in
    // the frame of the press.
    EXPECT_FALSE(input.KeyHeld(Key::Space));
}

TEST_F(InputTest, TimedScriptEntriesWaitForTheRealClock) {
    input.Script().AtTime(0.05, InputEvent::Down({1, 1}));
    Frame(); // 1/60 s
    Frame(); // 2/60 s
    EXPECT_FALSE(input.PointerHeld());
    Frame(); // 3/60 s = 0.05 s
    EXPECT_TRUE(input.PointerWentDown());
    // An entry leaves the script once it has been played, so it can't fire again.
    EXPECT_TRUE(input.Script().Empty());
}

TEST_F(InputTest, PauseReleasesWhatIsHeld) {
    input.Queue(InputEvent::Down({1, 1}));
    input.Queue(InputEvent::KeyPress(Key::Escape));
    Frame();
    // No release is queued here: the pause alone ends the press and the key, and the next frame
    // reports both through the usual went-up flags.
    scene.SendAppPaused(true);
    Frame();
    EXPECT_TRUE(input.PointerWentUp());
    EXPECT_TRUE(input.KeyWentUp(Key::Escape));
    EXPECT_FALSE(input.PointerHeld());
}

TEST_F(InputTest, WindowEventsAreConvertedToBottomLeftPixels) {
    // The expected positions rest on this size. SDL counts y from the top, so the mouse's 60
    // becomes 960 - 60 = 900. Finger coordinates are fractions of the window: 0.5 * 540 = 270
    // across and (1 - 0.25) * 960 = 720 up.
    scene.GetScreen().SetSize(540, 960);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 60;
    input.HandleSdlEvent(&e);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number; the touch is expected under the small id 0 instead.
    touch.tfinger.fingerId = 777;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    input.HandleSdlEvent(&touch);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    // Android's back button is expected to arrive as Escape.
    back.key.keysym.sym = SDLK_AC_BACK;
    input.HandleSdlEvent(&back);
    SDL_Event repeat = back;
    repeat.key.keysym.sym = SDLK_SPACE;
    // A repeat without a first press must not count as one, so Space stays up.
    repeat.key.repeat = 1;
    input.HandleSdlEvent(&repeat);
    Frame();
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_EQ(input.PositionOf(kMousePointerId), (Vec2{40, 900}));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).id, 0);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{270, 720}));
    EXPECT_TRUE(input.KeyWentDown(Key::Escape));
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    // Keeps the finger id 777, by which the release finds the touch that began above.
    SDL_Event lift = touch;
    lift.type = SDL_FINGERUP;
    input.HandleSdlEvent(&lift);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}
