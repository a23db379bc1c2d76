#pragma once
// Access to the app's folders.
#include <string>

class OrvoAppPathEx {
  public:
    OrvoAppPathEx() = delete;

    // The engine's folder for persistent app data.
    static std::string persistentDataPath();
    // Kept for platforms that back up documents; nothing to do here.
    static void SetiOSDocumentsOffline() {}
};
