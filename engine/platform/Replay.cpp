/*
 * Writes runs as lines of JSON and reads them back under strict checks. Reading goes from
 * LoadReplay to ParseReplay, which splits the text, gives the first line to ParseHeader and later
 * ones to ParseFrame, and stops at the first fault with a message. For writing, Open must come
 * first; Event then collects input until EndFrame turns it into that frame's line, and Close adds
 * the end line. The two halves share field names, event codes and limits, so a change to one needs
 * the same change in the other.
 */
#include "engine/platform/Replay.h"

#include <fcntl.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

namespace {
using nlohmann::json;
using Written = nlohmann::ordered_json; // lines are written with their fields in the documented order

constexpr int kMaxDepth = 8;               // the deepest nesting a valid line has is 3
// ReplayMicros clamps to this same limit, so the recorder does not write a length that ParseFrame
// would refuse.
constexpr int64_t kMaxMicros = 60'000'000; // a frame of a minute (a long stall) at most
constexpr double kMaxCoordinate = 1e6;
constexpr int kMaxPointerId = 63;
constexpr int kMinSize = 16, kMaxSize = 8192;

// Whether brackets nest deeper than `limit` outside strings; the JSON parser recurses once per level, so a
// hostile line of nested brackets is refused before it is parsed.
bool NestsDeeper(std::string_view line, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : line) {
        if (inString) {
            // The character after a backslash is skipped, so in "a\"[" the escaped quote does not
            // end the string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Accepts only numbers written as integers, so 1.0 is refused. `out` may be written even when the
// range test fails; use it only after true.
bool WholeInRange(const json& v, int64_t lo, int64_t hi, int64_t& out) {
    if (!v.is_number_integer())
        return false;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // The parser stores non-negative integers as unsigned. Without this test
        // 18446744073709551615 would be cast to -1 and pass as the mouse's pointer id.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return false;
        out = static_cast<int64_t>(u);
    } else {
        out = v.get<int64_t>();
    }
    return out >= lo && out <= hi;
}

bool Coordinate(const json& v, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    // The limit also bounds what the narrowing to float loses: near 1e6, floats are 1/16 of a
    // pixel apart.
    if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
        return false;
    out = static_cast<float>(d);
    return true;
}

bool Size(const json& v, int& w, int& h) {
    int64_t a = 0, b = 0;
    // The array and its length are tested before v[0] and v[1] are touched, since indexing a const
    // array past its end is undefined. Both numbers are checked before w and h are set, so a
    // refused size leaves them as they were.
    if (!v.is_array() || v.size() != 2 || !WholeInRange(v[0], kMinSize, kMaxSize, a) ||
        !WholeInRange(v[1], kMinSize, kMaxSize, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool ParseEvent(const json& v, InputEvent& e) {
    if (!v.is_array() || v.empty() || !v[0].is_string())
        return false;
    const std::string& kind = v[0].get_ref<const std::string&>();
    if (kind == "kd" || kind == "ku") {
        int64_t key = 0;
        // Key numbers run from 1 to Key::Count - 1; 0 and Key::Count itself are refused before the
        // cast to Key.
        if (v.size() != 2 || !WholeInRange(v[1], 1, static_cast<int64_t>(Key::Count) - 1, key))
            return false;
        e = kind == "kd" ? InputEvent::KeyPress(static_cast<Key>(key))
                         : InputEvent::KeyRelease(static_cast<Key>(key));
        return true;
    }
    int64_t id = 0;
    Vec2 p;
    // The length and the three numbers are checked before the letter is known, so an unknown kind
    // is refused either here or at the end of the chain below.
    if (v.size() != 4 || !WholeInRange(v[1], kMousePointerId, kMaxPointerId, id) || !Coordinate(v[2], p.x) ||
        !Coordinate(v[3], p.y))
        return false;
    if (kind == "d")
        e = InputEvent::Down(p, static_cast<int>(id));
    else if (kind == "m")
        e = InputEvent::Move(p, static_cast<int>(id));
    else if (kind == "u")
        e = InputEvent::Up(p, static_cast<int>(id));
    else
        return false;
    return true;
}

// The inverse of ParseEvent: the codes and the order of the elements must match what it expects. A
// kind that is neither a key event nor a pointer press or release is written as a move.
Written EventJson(const InputEvent& e) {
    switch (e.kind) {
    case InputEventKind::KeyDown:
        return Written::array({"kd", static_cast<int>(e.key)});
    case InputEventKind::KeyUp:
        return Written::array({"ku", static_cast<int>(e.key)});
    default:
        break;
    }
    const char* kind = e.kind == InputEventKind::PointerDown ? "d"
                       : e.kind == InputEventKind::PointerUp ? "u"
                                                             : "m";
    return Written::array({kind, e.pointerId, e.position.x, e.position.y});
}

bool ParseHeader(const json& h, Replay& out, std::string& error) {
    // Indexing a const object with a missing key is undefined, which is why each field here is
    // looked up with contains() first.
    if (!h.is_object() || !h.contains("replay")) {
        error = "is not a replay";
        return false;
    }
    int64_t format = 0;
    if (!WholeInRange(h["replay"], 0, std::numeric_limits<int>::max(), format)) {
        error = "is not a replay";
        return false;
    }
    // Tested before the other fields, so that a file in another format is reported as such and not
    // as damaged.
    if (format != kReplayFormat) {
        error = "is in replay format " + std::to_string(format) + "; this build reads format " +
                std::to_string(kReplayFormat);
        return false;
    }
    // Returns false so that a check can set the message and leave in one statement. The line
    // number is fixed because the header is the first line.
    auto damaged = [&](const std::string& why) {
        error = "is damaged at line 1: " + why;
        return false;
    };
    if (!h.contains("version") || !h["version"].is_string() ||
        h["version"].get_ref<const std::string&>().empty())
        return damaged("no version");
    out.version = h["version"].get<std::string>();
    // WholeInRange would not do here: it stops at the signed 64-bit maximum, while a seed may use
    // the full unsigned range. A negative seed is refused, and so is one too large for 64 bits,
    // which the parser turns into a floating-point number.
    if (!h.contains("seed") || !h["seed"].is_number_integer() ||
        (!h["seed"].is_number_unsigned() && h["seed"].get<int64_t>() < 0))
        return damaged("no seed");
    out.seed = h["seed"].get<unsigned long long>();
    if (!h.contains("size") || !Size(h["size"], out.width, out.height))
        return damaged("no screen size (two whole numbers 16..8192)");
    // The game's facts may be absent, but the preferences must be there, even if as an empty
    // object.
    if (h.contains("game")) {
        if (!h["game"].is_object())
            return damaged("\"game\" is not an object");
        for (const auto& [k, v] : h["game"].items()) {
            if (!v.is_string())
                return damaged("the game fact \"" + k + "\" is not a string");
            out.game[k] = v.get<std::string>();
        }
    }
    if (!h.contains("prefs") || !h["prefs"].is_object())
        return damaged("no preferences");
    // The type in the JSON decides the type stored: 5 becomes an int32_t and "5" a string. true,
    // 1.5 and 3000000000 are refused, the last because it exceeds 32 bits.
    for (const auto& [k, v] : h["prefs"].items()) {
        int64_t n = 0;
        if (v.is_string())
            out.prefs[k] = v.get<std::string>();
        else if (WholeInRange(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n))
            out.prefs[k] = static_cast<int32_t>(n);
        else
            return damaged("the preference \"" + k + "\" is neither a 32-bit integer nor a string");
    }
    return true;
}

// Fields that are absent leave the defaults of ReplayFrame in place, so `f` must come in fresh:
// micros stays -1 for the fixed length and width stays 0 for an unchanged size. Fields with other
// names are ignored.
bool ParseFrame(const json& j, int lastFrame, ReplayFrame& f, std::string& why) {
    int64_t n = 0;
    if (!j.contains("f") || !WholeInRange(j["f"], 1, std::numeric_limits<int>::max() - 1, n)) {
        why = "no frame number";
        return false;
    }
    // Frame numbers must rise strictly: after frame 12, both 12 and 11 are refused, while a gap up
    // to 40 is normal. ParseReplay starts lastFrame at 0, so the first line may be frame 1.
    if (n <= lastFrame) {
        why = "frame " + std::to_string(n) + " does not follow frame " + std::to_string(lastFrame);
        return false;
    }
    f.frame = static_cast<int>(n);
    if (j.contains("us")) {
        if (!WholeInRange(j["us"], 0, kMaxMicros, f.micros)) {
            why = "a frame length that is not 0..60000000 microseconds";
            return false;
        }
    }
    if (j.contains("in")) {
        if (!j["in"].is_array()) {
            why = "\"in\" is not a list of events";
            return false;
        }
        for (const json& e : j["in"]) {
            InputEvent ev;
            if (!ParseEvent(e, ev)) {
                why = "an event that is not [\"d\"|\"m\"|\"u\", id, x, y] or [\"kd\"|\"ku\", key]";
                return false;
            }
            f.events.push_back(ev);
        }
    }
    if (j.contains("size") && !Size(j["size"], f.width, f.height)) {
        why = "a screen size that is not two whole numbers 16..8192";
        return false;
    }
    if (j.contains("pause")) {
        if (!j["pause"].is_boolean()) {
            why = "\"pause\" is not true or false";
            return false;
        }
        f.pausedBefore = j["pause"].get<bool>();
    }
    return true;
}
} // namespace

// An endFrame of 0 is a real end, so only a negative value falls back to the last line read. With
// lines for frames 12 and 40 and an end at 900 this gives 900; without the end line it gives 40,
// as quiet frames after 40 left no trace.
long long Replay::FramesToRun() const {
    if (endFrame >= 0)
        return endFrame;
    return frames.empty() ? 0 : frames.back().frame;
}

float ReplayFrameSeconds(int64_t micros) {
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}

int64_t ReplayMicros(float seconds) {
    // Negative lengths and NaN both become 0.
    if (!(seconds >= 0.f))
        return 0;
    // Rounds to the nearest microsecond instead of truncating: the float for 0.016712 s may lie
    // just below that value, and truncation would then give 16711.
    const double us = std::round(static_cast<double>(seconds) * 1e6);
    return us > static_cast<double>(kMaxMicros) ? kMaxMicros : static_cast<int64_t>(us);
}

bool ParseReplay(std::string_view text, Replay& out, std::string& error) {
    // Clears what an earlier read left. After a failure `out` holds whatever was read before the
    // fault, so use it only when this returns true.
    out = Replay();
    if (text.empty()) {
        error = "is empty";
        return false;
    }
    size_t at = 0;
    int lineNumber = 0;
    int lastFrame = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            // Cut while it was written: what came before is whole.
            if (lineNumber == 0) {
                error = "ends inside its first line (no whole header)";
                return false;
            }
            // A header, a whole line for frame 12 and then {"f":1 without a line break give one
            // frame, cut set and 12 frames to run.
            out.cut = true;
            break;
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = "is damaged at line " + std::to_string(lineNumber) + ": ";
        // Tested before the line is parsed, so even a blank line after the end line is refused.
        if (out.endFrame >= 0) {
            error = where + "a line after the end line";
            return false;
        }
        if (NestsDeeper(line, kMaxDepth)) {
            error = where + "nested too deeply";
            return false;
        }
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = lineNumber == 1 ? "is not a replay" : where + "not a JSON object";
            return false;
        }
        if (lineNumber == 1) {
            if (!ParseHeader(j, out, error))
                return false;
            continue;
        }
        if (j.contains("end")) {
            int64_t n = 0;
            // The end may equal the last frame with a line, or be 0 when no frame ran, but may not
            // come before a frame already read.
            if (!WholeInRange(j["end"], lastFrame, std::numeric_limits<int>::max() - 1, n)) {
                error = where + "an end before the last frame";
                return false;
            }
            out.endFrame = n;
            continue;
        }
        ReplayFrame f;
        std::string why;
        if (!ParseFrame(j, lastFrame, f, why)) {
            error = where + why;
            return false;
        }
        lastFrame = f.frame;
        out.frames.push_back(std::move(f));
    }
    return true;
}

bool LoadReplay(const std::string& path, Replay& out, std::string& error) {
    OutsideFile file = OutsideFile::Open(path, O_RDONLY);
    std::string text;
    if (!file.IsOpen() || !file.ReadAll(text, kReplayMaxBytes)) {
        // Only the size limit gets its own wording; other failures pass on the file's error.
        error = file.GetStatus() == OutsideFile::Status::TooLarge ? "is larger than 64 MB" : file.Error();
        return false;
    }
    return ParseReplay(text, out, error);
}

// ---- recording --------------------------------------------------------------------------------------------

bool ReplayRecorder::Open(const std::string& path, const std::string& version, unsigned long long seed,
                          int width, int height, const std::map<std::string, std::string>& game,
                          const PreferencesStore& prefs, std::string& error) {
    // O_TRUNC empties an existing file at once, so a recording already at this path is lost even
    // if the header then fails to write.
    m_File = OutsideFile::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (!m_File.IsOpen()) {
        error = m_File.Error();
        return false;
    }
    m_Path = path;
    // EndFrame compares against this size, so the first frame writes a size only if it differs
    // from the header's.
    m_Width = width;
    m_Height = height;
    Written values = Written::object();
    for (const std::string& k : prefs.Keys()) {
        if (prefs.IsString(k))
            values[k] = prefs.GetString(k);
        else
            values[k] = prefs.GetInt(k);
    }
    Written facts = Written::object();
    for (const auto& [k, v] : game)
        facts[k] = v;
    Written header = Written::object();
    header["replay"] = kReplayFormat;
    header["version"] = version;
    header["seed"] = seed;
    header["size"] = {width, height};
    header["game"] = std::move(facts);
    header["prefs"] = std::move(values);
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw. Frame lines hold only fixed names, codes, numbers and true, so
    // they need no such handling.
    WriteLine(header.dump(-1, ' ', false, Written::error_handler_t::replace));
    // WriteLine returns nothing; m_Failed is how its failure shows.
    if (m_Failed) {
        error = m_File.Error();
        m_File.Close(false);
        return false;
    }
    return true;
}

void ReplayRecorder::Event(const InputEvent& e) {
    // Without an open file events are dropped, so they do not pile up when nothing is being
    // recorded.
    if (m_File.IsOpen())
        m_Events.push_back(e);
}

void ReplayRecorder::EndFrame(int frame, float seconds, float fixedSeconds, int width, int height,
                              bool pausedBefore) {
    if (!m_File.IsOpen())
        return;
    const bool resized = width != m_Width || height != m_Height;
    // A frame that differs in nothing leaves no line, so an idle stretch from 13 to 39 shows only
    // as the jump from "f":12 to "f":40. The exact float comparison is intended: a length that
    // differs at all must be written.
    if (m_Events.empty() && seconds == fixedSeconds && !resized && !pausedBefore)
        return;
    Written line = Written::object();
    line["f"] = frame;
    if (seconds != fixedSeconds)
        line["us"] = ReplayMicros(seconds);
    if (!m_Events.empty()) {
        Written events = Written::array();
        for (const InputEvent& e : m_Events)
            events.push_back(EventJson(e));
        line["in"] = std::move(events);
        // Must follow the write into the line; events left here would be recorded again in the
        // next frame.
        m_Events.clear();
    }
    if (resized) {
        line["size"] = {width, height};
        // The new size becomes the one to compare with, so a change is written once and not in
        // each later frame.
        m_Width = width;
        m_Height = height;
    }
    if (pausedBefore)
        line["pause"] = true;
    WriteLine(line.dump());
}

bool ReplayRecorder::Close(long long lastFrame) {
    // With no file open nothing is written, and the result tells whether an earlier write failed.
    if (!m_File.IsOpen())
        return !m_Failed;
    // The inner braces form a name and value pair, which makes this an object; {"end", n} alone
    // would become an array. After a failed write WriteLine skips this line, so the file does not
    // claim a complete run.
    WriteLine(Written{{"end", lastFrame}}.dump());
    if (!m_File.Close(true))
        m_Failed = true;
    return !m_Failed;
}

void ReplayRecorder::WriteLine(const std::string& line) {
    // The first failure is final: later lines are skipped, which keeps a gap out of the middle of
    // the file and the error in the log to a single entry.
    if (m_Failed || !m_File.IsOpen())
        return;
    // One write per line, straight to the system: a killed run loses at most the frame being written.
    if (!m_File.Write(line + "\n")) {
        m_Failed = true;
        LogError("the recording \"" + m_Path + "\" cannot be written: " + m_File.Error() +
                 "; recording stops");
    }
}

} // namespace engine
