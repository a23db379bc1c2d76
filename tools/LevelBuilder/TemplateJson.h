#pragma once
// Small writers of template JSON for the level builder: scene objects, engine components, resource paths,
// and the file layout of one scene object per line.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/LevelBuilder/LevelBuilder.h"

namespace levelbuilder::detail {

// Bright readable colours, in pairs of a base and a lighter tint.
struct PaletteEntry {
    const char* name;
    const char* color;
};
const std::vector<PaletteEntry>& Palette();

// A small deterministic generator (the same numbers on every platform).
class Rng {
  public:
    explicit Rng(uint32_t seed) : m_State(seed ? seed : 1u) {}
    uint32_t Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10000u) / 9999.f; }

  private:
    uint32_t m_State;
};

inline double Round(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}
constexpr double kDegrees = 3.14159265358979 / 180.0; // radians per degree
inline Json V3(double x, double y, double z) {
    return Json::array({Round(x), Round(y), Round(z)});
}
inline Json Ref(const std::string& id) {
    return Json{{"ref", id}};
}

inline std::string ResourceRoot() {
    return "B_Battle/Battle/";
}
inline std::string MaterialPath(const std::string& name) {
    return ResourceRoot() + "Materials/" + name;
}
inline std::string CubePath(const std::string& kind, int color) {
    return ResourceRoot() + "Cubes/" + kind + "_" + Palette()[color].name;
}
inline std::string EffectPath(const std::string& name) {
    return ResourceRoot() + "Effects/" + name;
}
inline std::string BlockPath(const std::string& name) {
    return ResourceRoot() + "Blocks/" + name;
}
inline std::string SegmentPath(int mapId, int k) {
    return ResourceRoot() + "Segments/Map" + std::to_string(mapId) + "/Segment" + std::to_string(k);
}
inline std::string GoalPath() {
    return ResourceRoot() + "Goal/WinColumn";
}
// The goal column of a map whose trays step down: its zones lie as much lower as a fifth tray would.
inline std::string GoalPath(int mapId) {
    return GoalPath() + "_Map" + std::to_string(mapId);
}
inline std::string LevelPath(int mapId) {
    return ResourceRoot() + "Maps/场景" + std::to_string(mapId);
}

Json Object(const std::string& name);
Json& Components(Json& o);
Json& Children(Json& o);
void Add(Json& o, Json component);
void AddChild(Json& o, Json child);

// Engine components, each written in one place so their stored field names are kept together.
Json Comp(const char* type);
void Visual(Json& o, const char* primitive, const std::string& material);
Json Box(double sx, double sy, double sz, bool trigger, double cx = 0, double cy = 0, double cz = 0);
Json Body(double mass, bool kinematic);
// A particle emitter: a burst at the start of each cycle plus an optional steady rate.
Json Particles(const char* color, double size, double speed, double lifetime, int burst, double rate,
               bool loop);
// A static box with a mesh, placed by centre and size (scale carries the size; the collider is unit).
Json SolidBox(const std::string& name, double cx, double cy, double cz, double sx, double sy, double sz,
              const std::string& material, bool collider = true);
// An invisible trigger volume placed by centre and size.
Json TriggerBox(const std::string& name, double cx, double cy, double cz, double sx, double sy, double sz);
// Writes a template with one scene object per line, so that diffs of generated files stay readable.
std::string WriteTemplate(const Json& root);

} // namespace levelbuilder::detail
