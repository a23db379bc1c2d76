/*
 * Turns caller paths into the form the resource store expects and builds folder-based names.
 * LoadTemplate passes through Load, which calls NormalisePath before asking the store, so an
 * ending added here is taken off again there. The helpers are pure string work with no shared
 * state.
 */
#include "GameCommon/Common/Resource/GameResourceManager.h"

#include <cstdio>

namespace {
std::string D2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return buf;
}

size_t LastElementStart(std::string_view p) {
    size_t slash = p.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}
} // namespace

bool GameResourceManager::NormalisePath(std::string_view resPath, bool usePool, std::string& out) {
    if (usePool)
        return false;
    // The match is case-sensitive and applies anywhere in the path; on this refusal Load returns
    // null without logging, and out stays untouched.
    if (resPath.find("Assets") != std::string_view::npos)
        return false;
    out = std::string(resPath);
    size_t start = LastElementStart(out);
    size_t dot = out.find_last_of('.');
    // A dot before the last separator belongs to a folder, so "v1.2/icon" is kept whole.
    if (dot == std::string::npos || dot < start)
        return true;
    const std::string ext = out.substr(dot);
    // Erasing repeats over the whole path, folders included: "a.png/b.png" becomes "a/b".
    for (size_t at = out.find(ext); at != std::string::npos; at = out.find(ext, at))
        out.erase(at, ext.size());
    return true;
}

std::shared_ptr<engine::Template> GameResourceManager::LoadTemplate(std::string_view assetPath) {
    std::string path(assetPath);
    static const std::string ext = ".prefab";
    // The ending shields names that contain a dot: "Panel.v2" becomes "Panel.v2.prefab" and
    // normalises back to "Panel.v2", where without it ".v2" would be lost.
    if (path.size() < ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0)
        path += ext;
    return Load<engine::Template>(path);
}

std::string GameResourceManager::GetRoleTemplatePath(int roleId) {
    // Role 7 gives "Roles/07/07", the padded id serving as both folder and file name.
    std::string s = D2(roleId);
    return Join(rolesTemplatesPath, s + "/" + s);
}

std::string GameResourceManager::Join(std::string_view folder, std::string_view name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return std::string(name);
    if (folder.empty())
        return std::string(name);
    std::string r(folder);
    if (r.back() != '/' && r.back() != '\\')
        r += '/';
    r += name;
    return r;
}

std::string GameResourceManager::DropLastExtension(std::string_view path) {
    std::string p(path);
    size_t start = LastElementStart(p);
    size_t dot = p.find_last_of('.');
    if (dot != std::string::npos && dot >= start)
        p.erase(dot);
    return p;
}
