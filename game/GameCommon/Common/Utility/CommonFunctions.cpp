/*
 * Gathers independent helpers that keep no state between calls. The time formatters first reduce
 * their input to whole 32-bit seconds with TruncateInt and pad through D2. The name searches walk
 * the transform tree recursively, and the pointer-taking helpers accept null as nothing to do.
 */
#include "GameCommon/Common/Utility/CommonFunctions.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "GameCommon/Common/Utility/FloatExt.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
// Truncation toward zero into 32 bits, saturating instead of wrapping.
int32_t TruncateInt(double d) {
    // NaN fails both range tests below and would reach the cast, where converting it is undefined
    // behaviour.
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

// At least two digits, the sign in front.
std::string D2(long long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

// An inactive transform ends the walk for its whole subtree, so nothing below it is collected.
// Parents come before their children in the output.
void CollectByName(Transform& t, std::string_view name, std::vector<Transform*>& out) {
    if (!t.Owner().ActiveInHierarchy())
        return;
    if (t.Owner().Name() == name)
        out.push_back(&t);
    for (Transform* c : t.Children())
        CollectByName(*c, name, out);
}
} // namespace

std::string CommonFunctions::TimeToDHMS(double secondsd) {
    const long long s = TruncateInt(secondsd);
    // For 90061 seconds the remainder after one day is 3661, giving h 1, m 1, c 1 and the text "1d
    // 01:01:01".
    const long long h = (s % 86400) / 3600, m = (s % 86400 % 3600) / 60, c = s % 60;
    std::string hms = D2(h) + ":" + D2(m) + ":" + D2(c);
    if (s < 86400)
        return hms;
    return std::to_string(s / 86400) + "d " + hms;
}

std::string CommonFunctions::TimeToMS(double secondsd) {
    const long long s = TruncateInt(secondsd);
    // 3725 seconds gives "62:05", as minutes never roll over into hours.
    return D2(s / 60) + ":" + D2(s % 60);
}

Transform* CommonFunctions::FindInChild(Transform* trans, std::string_view name) {
    if (!trans)
        return nullptr;
    if (trans->Owner().Name() == name)
        return trans;
    // Each child's subtree is searched completely before the next sibling, so a deep match under
    // the first child wins over a direct second child.
    for (Transform* c : trans->Children())
        if (Transform* hit = FindInChild(c, name))
            return hit;
    return nullptr;
}

std::vector<Transform*> CommonFunctions::FindAllInChild(Transform* trans, std::string_view name) {
    std::vector<Transform*> out;
    if (trans)
        CollectByName(*trans, name, out);
    return out;
}

bool CommonFunctions::Vector3Equal(Vec3 a, Vec3 b, int precision) {
    // Components are scaled and truncated, not compared by distance. With precision 2, 1.231 and
    // 1.238 both become 123 and match, while 1.238 and 1.241 become 123 and 124 and differ.
    const float p = static_cast<float>(FloatExt::TruncateLong(std::pow(10.0, precision)));
    for (int i = 0; i < 3; ++i)
        if (FloatExt::TruncateLong(p * a[i]) != FloatExt::TruncateLong(p * b[i]))
            return false;
    return true;
}

std::string CommonFunctions::GetShowedName(std::string_view name, bool showExtend) {
    if (name.empty())
        return {};
    // Characters, not bytes: count UTF-8 lead bytes.
    size_t chars = 0, cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes have the bit form 10xxxxxx and belong to a character already
        // counted.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        // Reached at the first byte of a ninth character, so the cut never splits a character. A
        // name of exactly 8 leaves cut at the end and is returned whole, without dots.
        if (chars == 8) {
            cut = i;
            break;
        }
        ++chars;
    }
    if (cut == name.size())
        return std::string(name);
    std::string shown(name.substr(0, cut));
    if (showExtend)
        shown += "...";
    return shown;
}

double CommonFunctions::GetTimeStampSeconds() {
    using namespace std::chrono;
    // Reads the wall clock, which can jump when the system time is adjusted, so differences are
    // not a reliable measure of elapsed time.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void CommonFunctions::ClearList(std::vector<Ref<SceneObject>>* list) {
    if (!list)
        return;
    for (auto& r : *list)
        if (SceneObject* o = r.Get())
            o->GetScene().Destroy(o);
    list->clear();
}
