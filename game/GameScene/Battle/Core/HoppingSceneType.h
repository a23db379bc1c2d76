#pragma once
// Kinds of level scenery; the sounds "sound_swamp", "sound_sand" and "sound_water" match them.
enum class HoppingSceneType : int { Swamp = 0, Sand = 1, Water = 2 };
