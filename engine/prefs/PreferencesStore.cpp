/*
 * Loads a JSON object of settings into a map once, at construction, answers reads from that map
 * and saves the whole map again when something has changed. Setters and deletes go through
 * Changed, which marks the store pending; Flush turns the map into text and WriteFile replaces the
 * file with it, and the mark is cleared only on success. Stores register themselves in a shared
 * list, which FlushAll walks. A damaged file that could not be set aside blocks saving for the
 * life of the store, so that its content survives.
 */
#include "engine/prefs/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferencesFlushSystem.h"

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

// A write may take fewer bytes than asked, so the loop goes on from where it stopped: if 6 of 10
// bytes are taken, `data` moves on by 6 and 4 remain. A call interrupted by a signal is simply
// repeated.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates the temporary file of a save exclusively, so that nothing planted under its name (a link, a file
// that others can read) is ever written through. What an interrupted save left there is removed first; a
// name held by something that cannot be removed (a folder) gives way to a unique name beside it.
int CreateTemporary(std::filesystem::path& temp) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // The first pass may find a leftover and remove it, and the second then creates the file. If
    // the name is taken again by then, the unique name below is used.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(temp.c_str(), flags, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // ENOENT means the leftover has vanished in the meantime, which is as good as having
        // removed it.
        if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
            break;
    }
    std::string unique = temp.string() + ".XXXXXX";
    int fd = ::mkostemp(unique.data(), O_CLOEXEC);
    // mkostemp fills in the X characters in place; the caller needs the resulting name for its
    // rename or unlink.
    if (fd >= 0)
        temp = unique;
    return fd;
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
    // Lives until the program exits, so values set while no store is installed stay readable here,
    // but they are not carried over to a store installed later.
    static PreferencesStore memoryOnly;
    return memoryOnly;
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

// Runs from the constructor, with `m_Values` still empty. Each early return leaves it so, because
// the map is filled only once the whole document has been accepted.
void PreferencesStore::Load() {
    std::error_code ec;
    auto status = std::filesystem::status(m_File, ec);
    if (!std::filesystem::exists(status))
        return; // first run: an empty store
    if (!std::filesystem::is_regular_file(status)) {
        MoveAside("not a regular file");
        return;
    }
    std::ifstream in(m_File, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf()) || in.bad()) {
        // An empty file also lands here (nothing extracted); it is not a valid object either.
        MoveAside(in ? "empty or unreadable" : "cannot be read: " + ErrnoText());
        return;
    }
    // The `false` turns exceptions off: a syntax error gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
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
        // The type depends on how the number is written: 3 is an integer and is kept, while 3.0 is
        // a floating-point number and is dropped, as are booleans, null, arrays and objects.
        if (it.value().is_number_integer())
            values[it.key()] = ClampToInt32(it.value());
        else if (it.value().is_string())
            values[it.key()] = it.value().get<std::string>();
        else
            dropped.push_back(it.key());
    }
    m_Values = std::move(values);
    if (!dropped.empty())
        DropMistyped(dropped);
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

// The accepted keys stay in use either way. What the copy decides is whether the file may be
// rewritten.
void PreferencesStore::DropMistyped(const std::vector<std::string>& keys) {
    std::string names;
    for (const std::string& k : keys)
        names += (names.empty() ? "\"" : ", \"") + k + "\"";
    // The file as it was is kept beside it before the next save rewrites it without those keys.
    std::error_code ec;
    std::filesystem::path copy = FreeDamagedName();
    std::filesystem::copy_file(m_File, copy, std::filesystem::copy_options::none, ec);
    if (ec) {
        // The file still holds the only record of the dropped values, so saving is turned off
        // rather than lose them.
        m_CanPersist = false;
        LogError("preferences: " + m_File.string() + ": ignoring " + names +
                 " (neither an integer nor a string); the file could not be copied aside (" + ec.message() +
                 "), changes will not be saved");
        return;
    }
    // Makes the next flush rewrite the file without the dropped keys, even if the game changes
    // nothing.
    m_Pending = true;
    LogError("preferences: " + m_File.string() + ": ignoring " + names +
             " (neither an integer nor a string); the file as it was is kept in " + copy.string());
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

// Without a live scene the change just stays pending until a flush or the destructor writes it.
void PreferencesStore::Changed() {
    m_Pending = true;
    // The live scene writes the change at the end of this frame.
    if (Scene* scene = Scene::Current(); scene && scene->IsLive())
        scene->EnsureSystem<PreferencesFlushSystem>();
}

// On failure the pending mark stays, so each later FlushAll tries again with the values of that
// moment.
bool PreferencesStore::Flush() {
    if (!m_Pending)
        return true;
    if (m_File.empty()) {
        m_Pending = false;
        return true;
    }
    // The mark is kept here too: HasPendingChanges goes on telling that the file lacks these
    // changes.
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
        // Retries can come every frame, so only the first failure in a row is logged; a successful
        // save arms the message again.
        if (!m_FailureLogged)
            LogError("preferences: cannot save " + m_File.string() + ": " + error);
        m_FailureLogged = true;
        return false;
    }
    // Cleared before the hook runs, so a change made by the hook itself is left pending for the
    // next flush.
    m_Pending = false;
    m_FailureLogged = false;
    if (g_WrittenHook)
        g_WrittenHook(m_File);
    return true;
}

// The order is create, write, fsync, close, rename. Until the rename the old file is untouched, so
// a failure at any earlier step loses nothing that was saved before.
bool PreferencesStore::WriteFile(const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::path folder = m_File.parent_path();
    // The error code is not examined: if the folder is still missing, creating the temporary file
    // fails and reports it.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    // Kept in the same folder because a rename replaces a file atomically only within one file
    // system.
    std::filesystem::path temp = m_File;
    temp += ".tmp";

    if (!StepAllowed(PrefsWriteStep::Open)) {
        error = "cannot create " + temp.string() + " (injected fault)";
        return false;
    }
    int fd = CreateTemporary(temp);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText();
        return false;
    }
    if (!StepAllowed(PrefsWriteStep::Write)) {
        // Half the text stands for an interrupted write: 100 bytes of text leave a 50-byte
        // temporary file.
        WriteAll(fd, text.data(), text.size() / 2);
        ::close(fd);
        error = "write failed (injected fault)";
        return false;
    }
    // A real failure removes the partial file; the injected ones leave it as a crash would.
    auto discard = [&] { ::unlink(temp.c_str()); };
    if (!WriteAll(fd, text.data(), text.size())) {
        // The message is built before close and unlink, either of which may change errno.
        error = "write failed: " + ErrnoText();
        ::close(fd);
        discard();
        return false;
    }
    if (!StepAllowed(PrefsWriteStep::Sync)) {
        error = "flush to disk failed (injected fault)";
        ::close(fd);
        return false;
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the real name
    // pointing at incomplete content.
    if (::fsync(fd) != 0) {
        error = "flush to disk failed: " + ErrnoText();
        ::close(fd);
        discard();
        return false;
    }
    // Close can report a delayed write error, so the file is not renamed into place until it
    // succeeds.
    if (::close(fd) != 0) {
        error = "close failed: " + ErrnoText();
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
    // The new content is already in place, so the outcome of this step does not change the result.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace engine
