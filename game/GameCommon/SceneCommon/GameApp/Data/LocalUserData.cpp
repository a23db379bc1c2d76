/*
 * Converts the profile between its in-memory form and JSON text. Saving goes from User2Data, which
 * copies the user's fields, to ToJson; loading goes through FromJson, which parses the text first
 * and then looks up each member by name. A missing or mistyped member leaves its field as it was,
 * so the defaults show through only when a fresh record is filled.
 */
#include "GameCommon/SceneCommon/GameApp/Data/LocalUserData.h"
#include "GameCommon/Common/Utility/JsonText.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"

namespace {
using Json = nlohmann::ordered_json;

// A JSON number as an integer of type T, clamped to T's range; false for anything else.
template <class T> bool ReadNumber(const Json& v, T& out) {
    using L = std::numeric_limits<T>;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t range would not survive the signed read below.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        out = u > static_cast<uint64_t>(L::max()) ? L::max() : static_cast<T>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        out = static_cast<T>(std::clamp<int64_t>(i, L::min(), L::max()));
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // For int64_t the upper limit rounds up to 2^63 as a double, so >= also catches that
        // value, which the cast could not hold. Fractions are cut toward zero: 2.9 gives 2.
        if (d >= static_cast<double>(L::max()))
            out = L::max();
        else if (d <= static_cast<double>(L::min()))
            out = L::min();
        else
            out = static_cast<T>(d);
        return true;
    }
    return false;
}

template <class T> void ReadMember(const Json& doc, const char* name, T& out) {
    auto it = doc.find(name);
    if (it != doc.end())
        ReadNumber(*it, out);
}

void ReadList(const Json& doc, const char* name, LocalUserData::IntList& out) {
    auto it = doc.find(name);
    if (it == doc.end())
        return;
    // An explicit null clears the list, whereas a missing member or another type leaves it alone.
    if (it->is_null()) {
        out.reset();
        return;
    }
    if (!it->is_array())
        return;
    std::vector<int32_t> list;
    list.reserve(it->size());
    for (const Json& e : *it) {
        // An entry that is no number becomes 0 instead of being skipped, so later entries keep
        // their index: [3, "x", 5] gives 3, 0, 5.
        int32_t n = 0;
        ReadNumber(e, n);
        list.push_back(n);
    }
    out = std::move(list);
}

Json ListJson(const LocalUserData::IntList& list) {
    return list ? Json(*list) : Json(nullptr);
}
} // namespace

void LocalUserData::InitTestData() {
    id = 0;
    level = 0;
    // Empty lists, unlike null ones, are written as []. Coins, diamonds and login days are not
    // reset here, hence the need for a fresh record.
    blueprints = std::vector<int32_t>();
    acquiredDailyRewared = std::vector<int32_t>();
    levelStars = std::vector<int32_t>(static_cast<size_t>(std::max(0, Game::maxLevel())), 0);
}

LocalUserData LocalUserData::User2Data(const GameUser& user) {
    LocalUserData d;
    d.id = user.id();
    d.coin = user.coin();
    d.diamond = user.diamond();
    d.level = user.level();
    d.loginDays = user.loginDays();
    d.blueprints = user.blueprints();
    d.acquiredDailyRewared = user.acquiredDailyReward();
    d.acquiredMissionReward = user.acquiredMissionReward();
    d.levelStars = user.levelStars();
    return d;
}

std::string LocalUserData::ToJson() const {
    // The ordered JSON type keeps members in the order they are assigned, so moving a line below
    // changes the stored text.
    Json doc = Json::object();
    doc["id"] = id;
    doc["coin"] = coin;
    doc["diamond"] = diamond;
    doc["level"] = level;
    doc["blueprints"] = ListJson(blueprints);
    doc["loginDays"] = loginDays;
    doc["acquiredDailyRewared"] = ListJson(acquiredDailyRewared);
    doc["acquiredMissionReward"] = ListJson(acquiredMissionReward);
    doc["levelStars"] = ListJson(levelStars);
    return doc.dump();
}

bool LocalUserData::FromJson(std::string_view text, std::string& error) {
    Json doc;
    // A failed parse returns before a field of the record is touched.
    if (!ParseJsonObject(text, doc, error))
        return false;
    ReadMember(doc, "id", id);
    ReadMember(doc, "coin", coin);
    ReadMember(doc, "diamond", diamond);
    ReadMember(doc, "level", level);
    ReadList(doc, "blueprints", blueprints);
    ReadMember(doc, "loginDays", loginDays);
    ReadList(doc, "acquiredDailyRewared", acquiredDailyRewared);
    ReadList(doc, "acquiredMissionReward", acquiredMissionReward);
    ReadList(doc, "levelStars", levelStars);
    return true;
}
