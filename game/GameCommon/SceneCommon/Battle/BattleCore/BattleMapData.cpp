/*
 * Converts a map record to and from JSON text. Reading goes through one table of member names and
 * target fields, with a strict integer check for each value; writing uses the same four names, so
 * its output can be read back.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "GameCommon/Common/Utility/JsonText.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

bool ReadInt32(const Json& v, int32_t& out) {
    using L = std::numeric_limits<int32_t>;
    // Unsigned values are tested first because the library's is_number_integer also accepts them,
    // and a huge one would wrap in int64_t.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(L::max()))
            return false;
    } else if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < L::min() || i > L::max())
            return false;
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // A whole float such as 3.0 is accepted, while 3.5 is refused.
        if (d != std::trunc(d) || d < L::min() || d > L::max())
            return false;
    } else {
        return false;
    }
    out = static_cast<int32_t>(v.get<double>());
    return true;
}
} // namespace

bool BattleMapData::FromJson(std::string_view text, std::string& error) {
    Json doc;
    if (!ParseJsonObject(text, doc, error))
        return false;
    const std::pair<const char*, int32_t*> members[] = {
        {"mapId", &mapId}, {"mode", &mode}, {"targetScore", &targetScore}, {"limitTime", &limitTime}};
    for (auto& [name, field] : members) {
        auto it = doc.find(name);
        if (it == doc.end())
            continue;
        // Members are stored as they are read, so after a failure the earlier ones already hold
        // new values.
        if (!ReadInt32(*it, *field)) {
            error = std::string("member \"") + name + "\" is not a 32-bit integer: " + it->dump();
            return false;
        }
    }
    return true;
}

std::string BattleMapData::ToJson() const {
    Json doc = Json::object();
    doc["mapId"] = mapId;
    doc["mode"] = mode;
    doc["targetScore"] = targetScore;
    doc["limitTime"] = limitTime;
    return doc.dump();
}
