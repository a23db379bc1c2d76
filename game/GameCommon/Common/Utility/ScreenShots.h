#pragma once
// Review screenshots of a run: when a folder is set, each Take writes the next frame as
// "<folder>/<NNN>-<label>.png" with a running number, so the screens of a run can be looked through in order.
#include <string>

class ScreenShots {
  public:
    static void SetFolder(std::string folder);
    static const std::string& Folder();
    static bool Enabled() { return !Folder().empty(); }
    // Asks for a screenshot of the frame being made; returns the file name, or empty when shots are off.
    static std::string Take(const std::string& label);
    static int Count();
};
