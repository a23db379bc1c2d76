#pragma once
// The release stage of a build: the last digit of a build number.
#include <cstdint>

enum class BuildType : int32_t { Alpha = 0, Beta = 1, RC = 2, Release = 3 };
