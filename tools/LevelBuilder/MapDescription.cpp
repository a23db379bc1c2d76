#include "tools/LevelBuilder/MapDescription.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace levelbuilder {

namespace {

// The words of one statement, read left to right.
class Words {
  public:
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            m_Words.push_back(w);
    }
    bool Empty() const { return m_Pos >= m_Words.size(); }
    std::string Next() { return Empty() ? std::string() : m_Words[m_Pos++]; }
    bool Number(double& out) {
        if (Empty())
            return false;
        const std::string& w = m_Words[m_Pos];
        char* end = nullptr;
        out = std::strtod(w.c_str(), &end);
        if (end == w.c_str() || *end)
            return false;
        ++m_Pos;
        return true;
    }
    std::string Rest() {
        std::string r;
        while (!Empty())
            r += (r.empty() ? "" : " ") + Next();
        return r;
    }

  private:
    std::vector<std::string> m_Words;
    size_t m_Pos = 0;
};

// The largest drop (or rise) between two trays: a throw from the lowest tray still reaches the goal column.
constexpr double kMaxStep = 2.0;

bool IsColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool Size3(const std::string& s, int& a, int& b, int& c) {
    char x1, x2;
    std::istringstream in(s);
    return (in >> a >> x1 >> b >> x2 >> c) && x1 == 'x' && x2 == 'x' && in.peek() == EOF && a > 0 && b > 0 &&
           c > 0;
}

} // namespace

std::optional<MapDesc> ParseMap(const std::string& text, const std::string& file, std::string& error) {
    MapDesc map;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::string shape; // the shape whose rows are being read
    auto fail = [&](const std::string& message) {
        error = file + ":" + std::to_string(lineNo) + ": " + message;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts at a '#' followed by a blank (colours and shape rows have none after theirs).
        std::string line = raw;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') &&
                (i + 1 == line.size() ? line.find_first_not_of(" \t") == i : line[i + 1] == ' ')) {
                line.resize(i);
                break;
            }
        Words w(line);
        if (w.Empty())
            continue;
        const std::string key = w.Next();
        if (key == "|") {
            if (shape.empty())
                return fail("a shape row outside a shape");
            std::string row = w.Next();
            if (row.empty() || row.find_first_not_of(".#") != std::string::npos || !w.Empty())
                return fail("a shape row is '.' and '#' only");
            map.shapes[shape].push_back(row);
            continue;
        }
        shape.clear();
        SegmentDesc* seg = map.segments.empty() ? nullptr : &map.segments.back();
        auto needSegment = [&]() { return seg != nullptr; };
        if (key == "map") {
            double id;
            if (!w.Number(id) || id < 0)
                return fail("map wants its number");
            map.id = static_cast<int>(id);
        } else if (key == "title") {
            map.title = w.Rest();
        } else if (key == "colors") {
            while (!w.Empty()) {
                std::string what = w.Next(), value = w.Next();
                if (!IsColor(value))
                    return fail("colour " + what + " wants #rrggbb, not '" + value + "'");
                if (what == "sky")
                    map.sky = value;
                else if (what == "water")
                    map.water = value;
                else if (what == "floor")
                    map.floor = value;
                else if (what == "wall")
                    map.wall = value;
                else if (what == "rail")
                    map.rail = value;
                else
                    return fail("unknown colour '" + what + "'");
            }
        } else if (key == "course") {
            while (!w.Empty()) {
                std::string what = w.Next();
                bool ok;
                if (what == "distance")
                    ok = w.Number(map.distance) && map.distance > 0;
                else if (what == "tray")
                    ok = w.Number(map.trayBack) && w.Number(map.trayFront) && map.trayBack < map.trayFront;
                else if (what == "wall")
                    ok = w.Number(map.wallHeight) && map.wallHeight > 0;
                else if (what == "step")
                    ok = w.Number(map.step) && std::abs(map.step) <= kMaxStep;
                else
                    return fail("unknown course setting '" + what + "'");
                if (!ok)
                    return fail("course " + what + " wants a sensible number");
            }
        } else if (key == "tutorial") {
            TutorialDesc t;
            while (!w.Empty()) {
                std::string what = w.Next();
                bool ok;
                if (what == "speed")
                    ok = w.Number(t.speed) && t.speed > 0;
                else if (what == "landing")
                    ok = w.Number(t.landingNear) && w.Number(t.landingFar) && t.landingNear < t.landingFar;
                else if (what == "obstacle")
                    ok =
                        w.Number(t.obstacleNear) && w.Number(t.obstacleFar) && t.obstacleNear < t.obstacleFar;
                else
                    return fail("unknown tutorial setting '" + what + "'");
                if (!ok)
                    return fail("tutorial " + what + " wants a sensible number");
            }
            if (t.landingNear == t.landingFar || t.obstacleNear == t.obstacleFar)
                return fail("tutorial wants its landing and obstacle spans");
            map.tutorial = t;
        } else if (key == "shape") {
            shape = w.Next();
            if (shape.empty())
                return fail("shape wants a name");
            map.shapes[shape].clear();
        } else if (key == "segment") {
            if (map.segments.size() == 4)
                return fail("a map has four segments");
            map.segments.emplace_back();
        } else if (key == "block" || key == "breakable") {
            if (!needSegment())
                return fail(key + " outside a segment");
            BlockDesc b;
            if (!Size3(w.Next(), b.nx, b.ny, b.nz))
                return fail(key + " wants its size as <nx>x<ny>x<nz>");
            while (!w.Empty()) {
                std::string what = w.Next();
                if (what == "at") {
                    if (!w.Number(b.x) || !w.Number(b.z))
                        return fail("at wants x and z");
                } else if (what == "colors") {
                    b.colorA = w.Next();
                    b.colorB = w.Next();
                } else if (what == "pattern") {
                    std::string p = w.Next();
                    if (p == "checker")
                        b.pattern = CubePattern::Checker;
                    else if (p == "rows")
                        b.pattern = CubePattern::Rows;
                    else if (p == "columns")
                        b.pattern = CubePattern::Columns;
                    else
                        return fail("unknown pattern '" + p + "'");
                } else if (what == "thin" && key == "block") {
                    if (!w.Number(b.keep) || b.keep <= 0 || b.keep > 1)
                        return fail("thin wants the share of cubes kept, above 0 and at most 1");
                } else if (what == "hollow" && key == "block") {
                    b.hollow = true;
                } else
                    return fail("unknown " + key + " setting '" + what + "'");
            }
            if (b.colorA.empty() || b.colorB.empty())
                return fail(key + " wants two colours");
            if (key == "block")
                seg->blocks.push_back(b);
            else if (seg->breakable)
                return fail("a segment has one breakable block");
            else
                seg->breakable = b;
        } else if (key == "figure") {
            if (!needSegment())
                return fail("figure outside a segment");
            FigureDesc f;
            f.shape = w.Next();
            while (!w.Empty()) {
                std::string what = w.Next();
                if (what == "at") {
                    if (!w.Number(f.x) || !w.Number(f.z))
                        return fail("at wants x and z");
                } else if (what == "color")
                    f.color = w.Next();
                else
                    return fail("unknown figure setting '" + what + "'");
            }
            if (!map.shapes.count(f.shape))
                return fail("no shape '" + f.shape + "' above");
            seg->figure = f;
        } else if (key == "bomb") {
            if (!needSegment())
                return fail("bomb outside a segment");
            double n;
            if (w.Next() != "on" || !w.Number(n) || n < 1 || n > static_cast<double>(seg->blocks.size()))
                return fail("bomb wants 'on <block number>' of a block above it");
            seg->bombOn = static_cast<int>(n);
        } else if (key == "patrol" || key == "bob" || key == "spin") {
            if (!needSegment())
                return fail(key + " outside a segment");
            MoverDesc m;
            m.kind = key == "patrol" ? MoverDesc::Kind::Patrol
                                     : (key == "bob" ? MoverDesc::Kind::Bob : MoverDesc::Kind::Spin);
            while (!w.Empty()) {
                std::string what = w.Next();
                bool ok = true;
                if (what == "at")
                    ok = w.Number(m.x) && (m.kind != MoverDesc::Kind::Spin || w.Number(m.y)) && w.Number(m.z);
                else if (what == "size")
                    ok = w.Number(m.sx) && w.Number(m.sy) && w.Number(m.sz);
                else if (what == "length")
                    ok = w.Number(m.sy);
                else if (what == "speed")
                    ok = w.Number(m.speed) && m.speed > 0;
                else if (what == "color")
                    ok = IsColor(m.color = w.Next());
                else if (what == "points") {
                    double x, z;
                    while (w.Number(x)) {
                        if (!w.Number(z))
                            return fail("points come as x z pairs");
                        m.points.emplace_back(x, z);
                    }
                } else
                    return fail("unknown " + key + " setting '" + what + "'");
                if (!ok)
                    return fail(key + " " + what + " wants numbers (or a #rrggbb colour)");
            }
            if (m.kind == MoverDesc::Kind::Patrol && m.points.size() < 2)
                return fail("patrol wants at least two points");
            if (m.color.empty())
                return fail(key + " wants a colour");
            seg->movers.push_back(m);
        } else
            return fail("unknown statement '" + key + "'");
    }
    if (map.id < 0)
        return fail("the description starts with 'map <number>'");
    if (map.segments.size() != 4)
        return fail("a map has four segments, this one " + std::to_string(map.segments.size()));
    for (size_t i = 0; i < map.segments.size(); ++i) {
        if (!map.segments[i].breakable)
            return fail("segment " + std::to_string(i + 1) + " has no breakable block");
        if (map.segments[i].blocks.empty())
            return fail("segment " + std::to_string(i + 1) + " has no block");
    }
    return map;
}

} // namespace levelbuilder
