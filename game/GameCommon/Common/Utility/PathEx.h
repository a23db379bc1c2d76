#pragma once
// Folder path helpers.
#include <string>

class PathEx {
  public:
    PathEx() = delete;

    // Removes trailing platform directory separators other than "/" (never the first character).
    static std::string TrimFolderEnd(const std::string& folder) { return TrimFolderEnd(folder, kSeparator); }
    static std::string TrimFolderEnd(const std::string& folder, char separator);

#ifdef _WIN32
    static constexpr char kSeparator = '\\';
#else
    static constexpr char kSeparator = '/';
#endif
};
