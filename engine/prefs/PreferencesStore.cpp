#include "engine/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Not owned; the store's destructor clears it, so Current never returns a destroyed store that was
// installed here.
PreferencesStore* g_Current = nullptr;
PreferencesStore::FaultHook g_FaultHook;
PreferencesStore::WrittenHook g_WrittenHook;

// Built on first use, so a static store in any source file can register. The list is complete
// before that store's constructor ends, and is therefore destroyed after it.
std::vector<PreferencesStore*>& LiveStores() {
    static std::vector<PreferencesStore*> stores;
    return stores;
}

bool StepAllowed(PrefsWriteStep step) {
    return !g_FaultHook || g_FaultHook(step);
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Creates the temporary file of a save exclusively, so that nothing planted under its name (a link, a file
// that others can read) is ever written through. What an interrupted save left there is removed first; a
// name held by something that cannot be removed (a folder) gives way to a unique name beside it.
OutsideFile CreateTemporary(std::filesystem::path& temp) {
    OutsideFile file;
    for (int attempt = 0; attempt < 2; ++attempt) {
        file = OutsideFile::Open(temp, O_WRONLY | O_CREAT | O_EXCL);
        if (file.IsOpen() || file.ErrorNumber() != EEXIST)
            return file;
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
            break;
    }
    std::string unique = temp.string() + ".XXXXXX";
    int fd = ::mkostemp(unique.data(), O_CLOEXEC);
    if (fd < 0)
        return file;
    temp = unique;
    return OutsideFile::Adopt(fd);
}

// The store's file is a few kilobytes; one far larger is not a store the game wrote, and is never read whole.
constexpr uint64_t kMaxFileBytes = 1 << 20;

// Length of the UTF-8 sequence at the start of `s` (1 to 4), or 0 when it is not one: overlong forms,
// surrogates and code points past U+10FFFF are not text.
size_t Utf8SequenceLength(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80)
        return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (s.size() < n || b(1) < lo || b(1) > hi)
        return 0;
    for (size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF)
            return 0;
    return n;
}

// Replaces each byte that is not part of valid UTF-8 inside a JSON string with U+FFFD, so that one bad byte
// does not make the whole file unparseable, and notes which strings (numbered in the order they appear, keys
// and values alike) held one. Bytes outside strings are left as they are: there they are damage to the file.
std::string ReplaceInvalidText(const std::string& text, std::set<size_t>& badStrings) {
    std::string out;
    out.reserve(text.size());
    bool inString = false, escaped = false;
    size_t strings = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
                ++strings;
            }
            out += c;
            ++i;
            continue;
        }
        if (escaped)
            escaped = false;
        else if (c == '\\')
            escaped = true;
        else if (c == '"')
            inString = false;
        const size_t n = Utf8SequenceLength(std::string_view(text).substr(i));
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            badStrings.insert(strings - 1);
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// Brings any JSON integer into range: 3000000000 becomes 2147483647 and -3000000000 becomes
// -2147483648. Unsigned values are tested first, because one above the int64_t maximum would turn
// negative in the signed path and clamp to the wrong end.
int32_t ClampToInt32(const nlohmann::json& v) {
    using L = std::numeric_limits<int32_t>;
    if (v.is_number_unsigned())
        return v.get<uint64_t>() > static_cast<uint64_t>(L::max()) ? L::max() : v.get<int32_t>();
    int64_t i = v.get<int64_t>();
    return static_cast<int32_t>(std::clamp<int64_t>(i, L::min(), L::max()));
}
} // namespace

PreferencesStore::PreferencesStore() {
    LiveStores().push_back(this);
}

PreferencesStore::PreferencesStore(std::filesystem::path folder) {
    LiveStores().push_back(this);
    // With `m_File` left empty the store is memory-only, the same as with the default constructor.
    if (folder.empty())
        return;
    m_File = folder / kFileName;
    Load();
}

// The last flush needs the members intact, so it comes first; then the store leaves the list, so
// that FlushAll cannot reach a dead pointer.
PreferencesStore::~PreferencesStore() {
    Flush();
    auto& stores = LiveStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
    if (g_Current == this)
        g_Current = nullptr;
}

PreferencesStore& PreferencesStore::Current() {
    if (g_Current)
        return *g_Current;
    const char* message = "preferences: no preferences store is installed";
    LogError(message);
    throw std::logic_error(message);
}

PreferencesStore* PreferencesStore::Installed() {
    return g_Current;
}

// Takes no ownership. Null goes back to the memory-only store.
void PreferencesStore::SetCurrent(PreferencesStore* store) {
    g_Current = store;
}

void PreferencesStore::SetWrittenHook(WrittenHook hook) {
    g_WrittenHook = std::move(hook);
}

void PreferencesStore::SetFaultHook(FaultHook hook) {
    g_FaultHook = std::move(hook);
}

void PreferencesStore::FlushAll() {
    for (PreferencesStore* s : LiveStores())
        if (s->m_Pending)
            s->Flush();
}

void PreferencesStore::Load() {
    OutsideFile file = OutsideFile::Open(m_File, O_RDONLY);
    switch (file.GetStatus()) {
    case OutsideFile::Status::Missing:
        return; // first run: an empty store
    case OutsideFile::Status::NotRegular:
        MoveAside("not a regular file");
        return;
    case OutsideFile::Status::Open:
        break;
    default:
        MoveAside(file.Error());
        return;
    }
    std::string text;
    if (!file.ReadAll(text, kMaxFileBytes)) {
        MoveAside(file.GetStatus() == OutsideFile::Status::TooLarge
                      ? "larger than " + std::to_string(kMaxFileBytes / (1 << 20)) + " MB"
                      : file.Error());
        return;
    }
    if (text.empty()) {
        MoveAside("empty");
        return;
    }
    std::set<size_t> badStrings;
    text = ReplaceInvalidText(text, badStrings);
    // Which top-level keys hold a string (as the key itself or anywhere in the value) that was not text.
    std::map<std::string, bool, std::less<>> unreadable;
    std::string topKey;
    size_t stringIndex = 0;
    auto noteStrings = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        const bool isKey = event == Event::key;
        if (isKey && depth == 1) {
            topKey = parsed.get<std::string>();
            unreadable[topKey] = false; // a repeated key: the last one counts, as in the parsed object
        }
        if ((isKey || (event == Event::value && parsed.is_string())) && badStrings.count(stringIndex++))
            unreadable[topKey] = true;
        return true;
    };
    nlohmann::json doc = nlohmann::json::parse(text, noteStrings, false);
    if (doc.is_discarded()) {
        MoveAside("not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        MoveAside("not a JSON object");
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> dropped;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (auto u = unreadable.find(it.key()); u != unreadable.end() && u->second)
            dropped.push_back("\"" + it.key() + "\" (not valid UTF-8 text)");
        else if (it.value().is_number_integer())
            values[it.key()] = ClampToInt32(it.value());
        else if (it.value().is_string())
            values[it.key()] = it.value().get<std::string>();
        else
            dropped.push_back("\"" + it.key() + "\" (neither an integer nor a string)");
    }
    m_Values = std::move(values);
    if (!dropped.empty())
        DropUnreadable(dropped);
}

std::filesystem::path PreferencesStore::FreeDamagedName() const {
    std::error_code ec;
    std::filesystem::path aside;
    // Tries prefs.json.corrupt, then prefs.json.corrupt.2, prefs.json.corrupt.3 and so on, so
    // earlier damaged files are kept.
    for (int n = 1;; ++n) {
        aside = m_File;
        aside += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        // The link itself is examined, not its target, so a dangling link also counts as a taken
        // name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            return aside;
    }
}

void PreferencesStore::DropUnreadable(const std::vector<std::string>& keys) {
    std::string names;
    for (const std::string& k : keys)
        names += (names.empty() ? "" : ", ") + k;
    // The file as it was is kept beside it before the next save rewrites it without those keys.
    std::error_code ec;
    std::filesystem::path copy = FreeDamagedName();
    std::filesystem::copy_file(m_File, copy, std::filesystem::copy_options::none, ec);
    if (ec) {
        m_CanPersist = false;
        LogError("preferences: " + m_File.string() + ": ignoring " + names +
                 "; the file could not be copied aside (" + ec.message() + "), changes will not be saved");
        return;
    }
    m_Pending = true;
    LogError("preferences: " + m_File.string() + ": ignoring " + names + "; the file as it was is kept in " +
             copy.string());
}

// Renaming frees the file's own name, so a later save creates a fresh file there. If the rename
// fails, the damaged file is still in place and saving is turned off to protect it.
void PreferencesStore::MoveAside(const std::string& reason) {
    std::error_code ec;
    std::filesystem::path aside = FreeDamagedName();
    std::filesystem::rename(m_File, aside, ec);
    if (ec) {
        m_CanPersist = false;
        LogError("preferences: " + m_File.string() + " is damaged (" + reason +
                 ") and could not be moved aside (" + ec.message() +
                 "); starting with an empty store, changes will not be saved");
        return;
    }
    LogError("preferences: " + m_File.string() + " is damaged (" + reason + "); moved to " + aside.string() +
             ", starting with an empty store");
}

bool PreferencesStore::HasKey(std::string_view key) const {
    // The map's transparent comparison lets a string_view be looked up without building a
    // std::string.
    return m_Values.find(key) != m_Values.end();
}

bool PreferencesStore::IsString(std::string_view key) const {
    auto it = m_Values.find(key);
    return it != m_Values.end() && std::holds_alternative<std::string>(it->second);
}

int32_t PreferencesStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int32_t value) {
    auto it = m_Values.find(key);
    // The variant comparison includes the kind, so the integer 5 replaces a stored string "5",
    // whereas setting 5 over 5 schedules no write.
    if (it != m_Values.end() && it->second == Value(value))
        return;
    if (it != m_Values.end())
        it->second = value;
    else
        m_Values.emplace(std::string(key), value);
    Changed();
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    auto it = m_Values.find(key);
    if (it != m_Values.end()) {
        if (const std::string* s = std::get_if<std::string>(&it->second); s && *s == value)
            return;
        it->second = std::string(value);
    } else {
        m_Values.emplace(std::string(key), std::string(value));
    }
    Changed();
}

void PreferencesStore::DeleteKey(std::string_view key) {
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        return;
    m_Values.erase(it);
    Changed();
}

void PreferencesStore::DeleteAll() {
    if (m_Values.empty())
        return;
    m_Values.clear();
    Changed();
}

std::vector<std::string> PreferencesStore::Keys() const {
    std::vector<std::string> keys;
    // The map is ordered, so the keys come out sorted.
    for (auto& [k, v] : m_Values)
        keys.push_back(k);
    return keys;
}

// The live scene's preferences flush system writes the change at the end of this frame.
void PreferencesStore::Changed() {
    m_Pending = true;
}

bool PreferencesStore::Flush() {
    if (!m_Pending)
        return true;
    if (m_File.empty()) {
        m_Pending = false;
        return true;
    }
    if (!m_CanPersist)
        return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : m_Values) {
        if (const int32_t* i = std::get_if<int32_t>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<std::string>(v);
    }
    // Invalid UTF-8 in a value is replaced rather than failing the whole write.
    std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFile(text, error)) {
        if (!m_FailureLogged)
            LogError("preferences: cannot save " + m_File.string() + ": " + error +
                     "; the file keeps the values of the last save");
        m_FailureLogged = true;
        return false;
    }
    m_Pending = false;
    m_FailureLogged = false;
    if (g_WrittenHook)
        g_WrittenHook(m_File);
    return true;
}

bool PreferencesStore::WriteFile(const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::path folder = m_File.parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::filesystem::path temp = m_File;
    temp += ".tmp";

    if (!StepAllowed(PrefsWriteStep::Open)) {
        error = "cannot create " + temp.string() + " (injected fault)";
        return false;
    }
    OutsideFile file = CreateTemporary(temp);
    if (!file.IsOpen()) {
        error = "cannot create " + temp.string() + ": " + file.Error();
        return false;
    }
    if (!StepAllowed(PrefsWriteStep::Write)) {
        file.Write(std::string_view(text).substr(0, text.size() / 2));
        error = "write failed (injected fault)";
        return false;
    }
    // A real failure (a full disk, a file-size limit) removes the partial file, so the previous file stays
    // the only one; the injected ones leave it as a crash would.
    auto discard = [&] { ::unlink(temp.c_str()); };
    if (!file.Write(text)) {
        error = file.Error();
        file.Close(false);
        discard();
        return false;
    }
    if (!StepAllowed(PrefsWriteStep::Sync)) {
        error = "flush to disk failed (injected fault)";
        return false;
    }
    if (!file.Close(true)) {
        error = file.Error();
        discard();
        return false;
    }
    if (!StepAllowed(PrefsWriteStep::Rename)) {
        error = "rename failed (injected fault)";
        return false;
    }
    if (std::rename(temp.c_str(), m_File.c_str()) != 0) {
        error = "rename failed: " + ErrnoText();
        discard();
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace engine
