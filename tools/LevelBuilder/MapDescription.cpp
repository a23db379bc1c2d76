/*
 * Turns the text of one map description into a MapDesc, or into the first problem found with its
 * file and line. ParseMap runs a fresh MapParser, which cuts the comment off each line, splits the
 * rest into Words and lets Statement pick a reader by the first word. The readers write into the
 * shared m_Map, and the first one to fail ends the parse. Order matters: shape rows go to the
 * shape opened last, segment statements to the last segment, and a bomb or figure can only refer
 * to what stands above it. What can't be judged line by line is checked at the end by Complete.
 */
#include "tools/LevelBuilder/MapDescription.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace levelbuilder {

namespace {

// The limits of what a description may ask for. The largest real block holds a few hundred cubes and the
// largest map a few thousand; these stop a mistyped size from building millions of scene objects.
constexpr double kMaxMagnitude = 1000; // every number read: positions, sizes, speeds, spans (world units)
constexpr int kMaxBlockSide = 64;      // cubes along one side of a block
constexpr long kMaxBlockCubes = 4096;  // cubes in one block
// Compared with the running total in Block, which counts each block's full box, so thinning or
// hollowing a block doesn't make room for more.
constexpr long kMaxMapCubes = 40000;   // cubes in all the blocks of one map

// The words of one statement, read left to right.
class Words {
  public:
    // Extraction splits on whitespace of every kind, so tabs, runs of blanks and a carriage return
    // at the line's end never reach the readers.
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        for (std::string w; in >> w;)
            m_Words.push_back(w);
    }
    bool Empty() const { return m_Pos >= m_Words.size(); }
    // Past the end this gives an empty string instead of failing. The readers count on it: a
    // missing word then fails their own check, as an empty colour fails IsColor.
    std::string Next() { return Empty() ? std::string() : m_Words[m_Pos++]; }
    // A finite number no larger than kMaxMagnitude either way ("nan", "inf" and 1e300 are refused).
    bool Number(double& out) {
        // On failure neither `out` nor the position changes, so the refused word can still be read
        // as something else. The points loop in Mover needs this to find where its numbers end.
        if (Empty())
            return false;
        const std::string& w = m_Words[m_Pos];
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // `end` at the start means no number was found; `*end` not zero means something follows
        // it, so "3.5x" is refused as a whole.
        if (end == w.c_str() || *end || !std::isfinite(v) || std::fabs(v) > kMaxMagnitude)
            return false;
        out = v;
        ++m_Pos;
        return true;
    }
    // A whole number in [lo, hi].
    bool Whole(int& out, int lo, int hi) {
        double v;
        const size_t at = m_Pos;
        // The range is tested on the double, before the cast, so the cast can't overflow. "3.0"
        // passes as 3, "2.5" doesn't. An empty range (lo above hi) refuses everything, which Bomb
        // uses.
        if (!Number(v) || v != std::floor(v) || v < lo || v > hi) {
            // Number has already stepped past a word such as "2.5"; going back keeps the rule that
            // a failed read consumes nothing.
            m_Pos = at;
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    std::string Rest() {
        std::string r;
        // Words are joined by one blank each, so wider gaps in a title shrink to one.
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
constexpr double kMaxHold = 10.0; // seconds a tray may hold the ball

// Accepts '#' with six or eight hex digits after it.
bool IsColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    // isxdigit is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool Size3(const std::string& s, int& a, int& b, int& c) {
    char x1, x2;
    std::istringstream in(s);
    // "4x3x2" reads as number, letter, number, letter, number. The peek refuses anything left
    // over, as in "4x3x2x1", and a number too large for int fails the extraction itself.
    if (!(in >> a >> x1 >> b >> x2 >> c) || x1 != 'x' || x2 != 'x' || in.peek() != EOF)
        return false;
    for (int n : {a, b, c})
        if (n < 1 || n > kMaxBlockSide)
            return false;
    // With sides of at most 64 the product stays within 262144, so it can't overflow. 64x64x1 is
    // exactly 4096 and passes; 64x64x2 is refused.
    return static_cast<long>(a) * b * c <= kMaxBlockCubes;
}

// Reads a description one statement at a time; each kind of statement has its own reader, which returns
// false once it has set the error.
class MapParser {
  public:
    // Both strings are held by reference and must outlive the parser.
    MapParser(const std::string& file, std::string& error) : m_File(file), m_Error(error) {}

    std::optional<MapDesc> Parse(const std::string& text) {
        std::istringstream in(text);
        for (std::string raw; std::getline(in, raw);) {
            // Blank and comment lines are counted too, so the number in a message matches the line
            // in the file.
            ++m_Line;
            Words w(StripComment(raw));
            // Empty lines skip Statement and so leave an open shape open: its rows may have blank
            // or comment lines between them.
            if (!w.Empty() && !Statement(w))
                return std::nullopt;
        }
        if (!Complete())
            return std::nullopt;
        // Moves the map out of the member, so a parser is good for one Parse only.
        return std::move(m_Map);
    }

  private:
    // Returns false so that a reader can report and stop in one `return Fail(...)`.
    bool Fail(const std::string& message) {
        m_Error = m_File + ":" + std::to_string(m_Line) + ": " + message;
        return false;
    }

    // A comment starts at a '#' followed by a blank (colours and shape rows have none after theirs).
    static std::string StripComment(std::string line) {
        // In "colors sky #8FD3FF # pale" only the second '#' has a blank on both sides, so the cut
        // falls there. A '#' that ends the line counts only if nothing but blanks comes before it;
        // otherwise the one-cube row "| #" would lose its cube.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') &&
                (i + 1 == line.size() ? line.find_first_not_of(" \t") == i : line[i + 1] == ' ')) {
                line.resize(i);
                break;
            }
        return line;
    }

    bool Statement(Words& w) {
        const std::string key = w.Next();
        if (key == "|")
            return ShapeRow(w);
        // Any statement other than a row closes the open shape. Without this a stray row further
        // down would be added to a shape finished long before.
        m_Shape.clear();
        if (key == "map")
            return MapId(w);
        if (key == "title") {
            m_Map.title = w.Rest();
            return true;
        }
        if (key == "colors")
            return Colors(w);
        if (key == "course")
            return Course(w);
        if (key == "cue") {
            if (!w.Number(m_Map.cue) || m_Map.cue < 0 || m_Map.cue > 1 || !w.Empty())
                return Fail("cue wants one strength from 0 to 1");
            return true;
        }
        if (key == "tutorial")
            return Tutorial(w);
        if (key == "shape")
            return Shape(w);
        if (key == "segment") {
            // A fifth segment is caught here, at its own line; too few can only be noticed in
            // Complete.
            if (m_Map.segments.size() == 4)
                return Fail("a map has four segments");
            m_Map.segments.emplace_back();
            return true;
        }
        const bool inSegment = !m_Map.segments.empty();
        // These words are tested as a group first, so that a misplaced one is reported as outside
        // a segment and not as unknown.
        if (key == "block" || key == "breakable" || key == "figure" || key == "bomb" || key == "patrol" ||
            key == "bob" || key == "spin" || key == "hold") {
            if (!inSegment)
                return Fail(key + " outside a segment");
            // The reference holds for this statement only: adding the next segment may move the
            // whole vector.
            SegmentDesc& seg = m_Map.segments.back();
            if (key == "hold") {
                if (!w.Number(seg.hold) || seg.hold <= 0 || seg.hold > kMaxHold || !w.Empty())
                    return Fail("hold wants one time in seconds, over 0 and at most " +
                                std::to_string(static_cast<int>(kMaxHold)));
                return true;
            }
            if (key == "block" || key == "breakable")
                return Block(w, key, seg);
            if (key == "figure")
                return Figure(w, seg);
            if (key == "bomb")
                return Bomb(w, seg);
            return Mover(w, key, seg);
        }
        return Fail("unknown statement '" + key + "'");
    }

    bool ShapeRow(Words& w) {
        if (m_Shape.empty())
            return Fail("a shape row outside a shape");
        std::string row = w.Next();
        if (row.empty() || row.find_first_not_of(".#") != std::string::npos || !w.Empty())
            return Fail("a shape row is '.' and '#' only");
        // Rows are kept in reading order, so index 0 is the top one.
        m_Map.shapes[m_Shape].push_back(row);
        return true;
    }

    bool MapId(Words& w) {
        if (!w.Whole(m_Map.id, 0, static_cast<int>(kMaxMagnitude)))
            return Fail("map wants its number, a whole number from 0 to " +
                        std::to_string(static_cast<int>(kMaxMagnitude)));
        return true;
    }

    bool Colors(Words& w) {
        while (!w.Empty()) {
            // The two are read in this order, name then value. A name without a value leaves
            // `value` empty, which IsColor refuses.
            std::string what = w.Next(), value = w.Next();
            if (!IsColor(value))
                return Fail("colour " + what + " wants #rrggbb, not '" + value + "'");
            if (what == "sky")
                m_Map.sky = value;
            else if (what == "water")
                m_Map.water = value;
            else if (what == "floor")
                m_Map.floor = value;
            else if (what == "wall")
                m_Map.wall = value;
            else if (what == "rail")
                m_Map.rail = value;
            else
                return Fail("unknown colour '" + what + "'");
        }
        return true;
    }

    bool Course(Words& w) {
        // Settings may come in any order, and those left out keep the defaults of MapDesc.
        while (!w.Empty()) {
            std::string what = w.Next();
            bool ok;
            // The number lands in m_Map before its range is tested. That does no harm, as a
            // refused value ends the parse and the map is dropped.
            if (what == "distance")
                ok = w.Number(m_Map.distance) && m_Map.distance > 0;
            else if (what == "tray")
                ok =
                    w.Number(m_Map.trayBack) && w.Number(m_Map.trayFront) && m_Map.trayBack < m_Map.trayFront;
            else if (what == "wall")
                ok = w.Number(m_Map.wallHeight) && m_Map.wallHeight > 0;
            else if (what == "step")
                ok = w.Number(m_Map.step) && std::abs(m_Map.step) <= kMaxStep;
            else
                return Fail("unknown course setting '" + what + "'");
            if (!ok)
                return Fail("course " + what + " wants a sensible number");
        }
        return true;
    }

    bool Tutorial(Words& w) {
        TutorialDesc t;
        while (!w.Empty()) {
            std::string what = w.Next();
            bool ok;
            if (what == "speed")
                ok = w.Number(t.speed) && t.speed > 0;
            else if (what == "landing")
                ok = w.Number(t.landingNear) && w.Number(t.landingFar) && t.landingNear < t.landingFar;
            else if (what == "obstacle")
                ok = w.Number(t.obstacleNear) && w.Number(t.obstacleFar) && t.obstacleNear < t.obstacleFar;
            else
                return Fail("unknown tutorial setting '" + what + "'");
            if (!ok)
                return Fail("tutorial " + what + " wants a sensible number");
        }
        // Both spans start as 0 to 0 and an accepted one has near below far, so equal ends mean
        // the span was never given. Speed may be left out and stays 5.
        if (t.landingNear == t.landingFar || t.obstacleNear == t.obstacleFar)
            return Fail("tutorial wants its landing and obstacle spans");
        m_Map.tutorial = t;
        return true;
    }

    bool Shape(Words& w) {
        m_Shape = w.Next();
        if (m_Shape.empty())
            return Fail("shape wants a name");
        // Creates the entry, or empties it when the name was used before, so a repeated shape
        // replaces the earlier rows.
        m_Map.shapes[m_Shape].clear();
        return true;
    }

    bool Block(Words& w, const std::string& key, SegmentDesc& seg) {
        BlockDesc b;
        if (!Size3(w.Next(), b.nx, b.ny, b.nz))
            return Fail(key + " wants its size as <nx>x<ny>x<nz>, each from 1 to " +
                        std::to_string(kMaxBlockSide) + " and at most " + std::to_string(kMaxBlockCubes) +
                        " cubes");
        // Breakable blocks count as well. Nine blocks of 4096 make 36864 and pass; a tenth brings
        // 40960 and is refused.
        m_Cubes += static_cast<long>(b.nx) * b.ny * b.nz;
        if (m_Cubes > kMaxMapCubes)
            return Fail("the blocks of a map hold at most " + std::to_string(kMaxMapCubes) + " cubes");
        while (!w.Empty()) {
            std::string what = w.Next();
            if (what == "at") {
                if (!w.Number(b.x) || !w.Number(b.z))
                    return Fail("at wants x and z");
            } else if (what == "colors") {
                // The names are taken as they are; a missing one comes back empty and is caught
                // after the loop.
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
                    return Fail("unknown pattern '" + p + "'");
            } else if (what == "thin" && key == "block") {
                // Like hollow, this is for plain blocks only; on a breakable one the word falls
                // through to the unknown setting error.
                if (!w.Number(b.keep) || b.keep <= 0 || b.keep > 1)
                    return Fail("thin wants the share of cubes kept, above 0 and at most 1");
            } else if (what == "hollow" && key == "block") {
                b.hollow = true;
            } else
                return Fail("unknown " + key + " setting '" + what + "'");
        }
        if (b.colorA.empty() || b.colorB.empty())
            return Fail(key + " wants two colours");
        // The order of this list is what a bomb's block number refers to. The breakable block is
        // kept apart and has no number.
        if (key == "block")
            seg.blocks.push_back(b);
        else if (seg.breakable)
            return Fail("a segment has one breakable block");
        else
            seg.breakable = b;
        return true;
    }

    bool Figure(Words& w, SegmentDesc& seg) {
        FigureDesc f;
        f.shape = w.Next();
        while (!w.Empty()) {
            std::string what = w.Next();
            if (what == "at") {
                if (!w.Number(f.x) || !w.Number(f.z))
                    return Fail("at wants x and z");
            } else if (what == "color")
                f.color = w.Next();
            else
                return Fail("unknown figure setting '" + what + "'");
        }
        // Shapes belong to the map, not to a segment, so figures in several segments can share
        // one, provided it is declared above them.
        if (!m_Map.shapes.count(f.shape))
            return Fail("no shape '" + f.shape + "' above");
        seg.figure = f;
        return true;
    }

    bool Bomb(Words& w, SegmentDesc& seg) {
        // The upper limit is the number of blocks read so far in this segment. With none the range
        // is 1 to 0, so no number fits.
        if (w.Next() != "on" || !w.Whole(seg.bombOn, 1, static_cast<int>(seg.blocks.size())))
            return Fail("bomb wants 'on <block number>' of a block above it");
        return true;
    }

    bool Mover(Words& w, const std::string& key, SegmentDesc& seg) {
        MoverDesc m;
        // Statement passes only patrol, bob or spin, so whatever is not one of the first two is a
        // spin.
        m.kind = key == "patrol" ? MoverDesc::Kind::Patrol
                                 : (key == "bob" ? MoverDesc::Kind::Bob : MoverDesc::Kind::Spin);
        while (!w.Empty()) {
            std::string what = w.Next();
            bool ok = true;
            // Only spin takes three numbers here. For the others the middle read is skipped and y
            // stays 0, so "at 1 2" means x 1, z 2.
            if (what == "at")
                ok = w.Number(m.x) && (m.kind != MoverDesc::Kind::Spin || w.Number(m.y)) && w.Number(m.z);
            else if (what == "size")
                ok = w.Number(m.sx) && w.Number(m.sy) && w.Number(m.sz) && m.sx > 0 && m.sy > 0 && m.sz > 0;
            else if (what == "length")
                ok = w.Number(m.sy) && m.sy > 0;
            else if (what == "speed")
                ok = w.Number(m.speed) && m.speed > 0;
            else if (what == "color")
                ok = IsColor(m.color = w.Next());
            else if (what == "points") {
                double x, z;
                // Pairs are read until a word is no number; that word stays unread and becomes the
                // next setting. "points 0 1 2 3 color #FFD93D" gives (0, 1) and (2, 3), then the
                // colour. An odd count fails on the missing z.
                while (w.Number(x)) {
                    if (!w.Number(z))
                        return Fail("points come as x z pairs");
                    m.points.emplace_back(x, z);
                }
            } else
                return Fail("unknown " + key + " setting '" + what + "'");
            if (!ok)
                return Fail(key + " " + what + " wants numbers (or a #rrggbb colour)");
        }
        if (m.kind == MoverDesc::Kind::Patrol && m.points.size() < 2)
            return Fail("patrol wants at least two points");
        if (m.color.empty())
            return Fail(key + " wants a colour");
        seg.movers.push_back(m);
        return true;
    }

    // What the whole description must hold once read.
    bool Complete() {
        // The id starts at -1 and MapId accepts nothing below 0, so a negative one means that no
        // map number was read. Errors raised from here on carry the number of the last line.
        if (m_Map.id < 0)
            return Fail("the description starts with 'map <number>'");
        if (m_Map.segments.size() != 4)
            return Fail("a map has four segments, this one " + std::to_string(m_Map.segments.size()));
        // After this loop every segment is sure to have a value in `breakable` and at least one
        // plain block. Messages count segments from 1.
        for (size_t i = 0; i < m_Map.segments.size(); ++i) {
            if (!m_Map.segments[i].breakable)
                return Fail("segment " + std::to_string(i + 1) + " has no breakable block");
            if (m_Map.segments[i].blocks.empty())
                return Fail("segment " + std::to_string(i + 1) + " has no block");
        }
        return true;
    }

    const std::string& m_File;
    std::string& m_Error;
    MapDesc m_Map;
    int m_Line = 0;
    // Empty means that no shape is open, which is how ShapeRow recognises a stray row.
    std::string m_Shape; // the shape whose rows are being read
    long m_Cubes = 0;    // cubes in the blocks read so far
};

} // namespace

// `error` is written only on failure and isn't cleared on success, so judge the outcome by the
// returned optional.
std::optional<MapDesc> ParseMap(const std::string& text, const std::string& file, std::string& error) {
    return MapParser(file, error).Parse(text);
}

} // namespace levelbuilder
