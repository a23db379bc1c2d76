#pragma once
// The one theme of every screen: palette, type sizes, shapes, motion and the paths of the UI sprites, all on
// the 1080 x 1920 reference canvas. Panels read these instead of repeating numbers of their own.
#include "engine/math/Vec.h"

namespace UITheme {

// Palette.
inline constexpr engine::Color Ink{0x2B / 255.f, 0x2D / 255.f, 0x42 / 255.f, 1};
inline constexpr engine::Color Paper{1, 1, 1, 1};
inline constexpr engine::Color SkyTop{0x8C / 255.f, 0xCF / 255.f, 0xF5 / 255.f, 1};
inline constexpr engine::Color SkyBottom{0x4F / 255.f, 0xA8 / 255.f, 0xE8 / 255.f, 1};
inline constexpr engine::Color Coral{0xFF / 255.f, 0x6B / 255.f, 0x57 / 255.f, 1};
inline constexpr engine::Color Sun{0xFF / 255.f, 0xC9 / 255.f, 0x3C / 255.f, 1};
inline constexpr engine::Color Leaf{0x3D / 255.f, 0xD6 / 255.f, 0x8C / 255.f, 1};
inline constexpr engine::Color Mute{0xB8 / 255.f, 0xC0 / 255.f, 0xCC / 255.f, 1};
inline constexpr engine::Color Shade{0, 0, 0, 0.25f};
inline constexpr engine::Color Backdrop{0, 0, 0, 0.55f};
// Leaf and coral deepened for words on paper (the bright tones are too pale to read there): 5:1 and 4.8:1.
inline constexpr engine::Color LeafInk{0x15 / 255.f, 0x7F / 255.f, 0x4A / 255.f, 1};
inline constexpr engine::Color CoralInk{0xCA / 255.f, 0x43 / 255.f, 0x31 / 255.f, 1};

// Reference canvas and margins.
inline constexpr float ReferenceWidth = 1080;
inline constexpr float ReferenceHeight = 1920;
inline constexpr float SafeMargin = 48;
inline constexpr float PanelPadding = 48;
inline constexpr float PanelRadius = 40;
inline constexpr float ShadowOffset = 12;

// Type sizes.
inline constexpr int TitleSize = 120;  // the game's name
inline constexpr int HeadingSize = 96; // screen titles
inline constexpr int NumberSize = 72;  // level, coins earned
inline constexpr int ButtonSize = 48;
inline constexpr int BodySize = 36; // body text and hints
inline constexpr float TextOutline = 4;
// White text on colour reads over the sky and the 3D scene: an ink ring of TextOutline where it lies on an
// open backdrop, a soft ink shadow TextOutline down and right on buttons.
inline constexpr engine::Color TextOutlineColor = Ink;
inline constexpr engine::Color TextShadowColor{Ink.r, Ink.g, Ink.b, 0.45f};

// Buttons.
inline constexpr float PrimaryButtonHeight = 140;
inline constexpr float SecondaryButtonHeight = 110;
inline constexpr float IconButtonSize = 120;
inline constexpr float ButtonLip = 10;
inline constexpr float PressScale = 0.94f;
inline constexpr float PressTime = 0.08f;

// Motion.
inline constexpr float FadeTime = 0.25f;
inline constexpr float SlideDistance = 60;
inline constexpr float StarInterval = 0.15f;
inline constexpr float StarOvershoot = 1.2f;

// Fonts (files beside the resource folder's parent, in assets/Fonts), named so in templates ("font":
// "DejaVuSans-Bold"): bold for numbers, titles and button labels, the plain face for body text. Both take
// the characters they lack (Chinese) from the CJK face.
inline constexpr const char* FontBold = "DejaVuSans-Bold";
inline constexpr const char* FontBody = "DejaVuSans";
inline constexpr const char* FontCjk = "DroidSansFallbackFull";

// UI sprites (resource paths without extension; PNG files made by tools/SpriteBuilder from the SVG sources
// in assets/Art/UI). White shapes are tinted with the palette by the image's colour; icons carry their own.
namespace Sprites {
inline constexpr const char* Panel = "UI/Sprites/Common/Panel";     // white rounded rectangle, sliced
inline constexpr const char* Pill = "UI/Sprites/Common/Pill";       // white pill, sliced, for buttons/bars
inline constexpr const char* Circle = "UI/Sprites/Common/Circle";   // white disc, 120 px
inline constexpr const char* Ring = "UI/Sprites/Common/Ring";       // white ring, for radial fills
inline constexpr const char* SkyGradient = "UI/Sprites/Common/Sky"; // the sky gradient backdrop
inline constexpr const char* Logo = "UI/Sprites/Launch/Logo";       // the game's name, coral, outlined
inline constexpr const char* SplashBall = "UI/Sprites/Launch/Ball"; // the bouncing ball of the splash
inline constexpr const char* Coin = "UI/Sprites/Icons/Coin";
inline constexpr const char* Star = "UI/Sprites/Icons/Star";
inline constexpr const char* StarSlot = "UI/Sprites/Icons/StarSlot"; // an empty star
inline constexpr const char* Gear = "UI/Sprites/Icons/Gear";
inline constexpr const char* List = "UI/Sprites/Icons/List";
inline constexpr const char* Lock = "UI/Sprites/Icons/Lock";
inline constexpr const char* Play = "UI/Sprites/Icons/Play";
inline constexpr const char* Retry = "UI/Sprites/Icons/Retry";
inline constexpr const char* Next = "UI/Sprites/Icons/Next";
inline constexpr const char* Home = "UI/Sprites/Icons/Home";
inline constexpr const char* Close = "UI/Sprites/Icons/Close";
inline constexpr const char* Check = "UI/Sprites/Icons/Check";
inline constexpr const char* Music = "UI/Sprites/Icons/Music";
inline constexpr const char* Sound = "UI/Sprites/Icons/Sound";
inline constexpr const char* Vibration = "UI/Sprites/Icons/Vibration";
inline constexpr const char* Advert = "UI/Sprites/Icons/Advert";   // a small film/play badge
inline constexpr const char* Segment = "UI/Sprites/Icons/Segment"; // a course segment on the progress bar
inline constexpr const char* Flag = "UI/Sprites/Icons/Flag";       // the goal at the progress bar's end
inline constexpr const char* Finger = "UI/Sprites/Icons/Finger";   // the pointing hand of hints
inline constexpr const char* ToggleKnob = "UI/Sprites/Common/ToggleKnob";

// Round-ended shapes for heights a sliced Pill would squash (its ends would turn oval).
inline constexpr const char* PillSmall = "UI/Sprites/Common/PillSmall"; // white pill 110 high, sliced
inline constexpr const char* Bar = "UI/Sprites/Common/Bar"; // white bar 48 high, sliced: progress, sliders
// White beams fading from the middle, 512 px, to turn behind the stars of a win (tinted sun, part alpha).
inline constexpr const char* Rays = "UI/Sprites/Common/Rays";
} // namespace Sprites

} // namespace UITheme
