#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"

#include <ctime>

#include "engine/assets/ResourceStore.h"

namespace {
DeviceFacts* g_Current = nullptr;
}

LocalDateTime DeviceFacts::LocalNow() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::filesystem::path DeviceFacts::DataFolder() const {
    if (engine::ResourceStore* store = engine::ResourceStore::Current())
        return store->Root().parent_path();
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

DeviceFacts& DeviceFacts::Current() {
    if (g_Current)
        return *g_Current;
    static DeviceFacts system;
    return system;
}

void DeviceFacts::SetCurrent(DeviceFacts* facts) {
    g_Current = facts;
}
