/*
 * Strips trailing separators from a folder path by counting them from the end.
 */
#include "GameCommon/Common/Utility/PathEx.h"

std::string PathEx::TrimFolderEnd(const std::string& folder, char separator) {
    if (folder.empty())
        return folder;
    size_t count = 0;
    // Stops before index 0, so a path made only of backslashes keeps one.
    for (size_t i = folder.size() - 1; i >= 1; --i) {
        if (folder[i] != separator || folder[i] == '/')
            break;
        ++count;
    }
    return folder.substr(0, folder.size() - count);
}
