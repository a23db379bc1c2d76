#pragma once
// The preferences store: integers and strings by key, kept in one JSON object in "prefs.json" in a data
// folder. Every change is written by atomic replace (temporary file, flushed to disk, renamed over the old
// one) by the end of the frame in which it was made, on Flush, on app pause and on destruction; a save that
// fails (a full disk) removes its temporary file and leaves the old one whole. A damaged file (not JSON,
// not an object, not a regular file, over 1 MB) is moved aside with one error line and the store starts
// empty; it is never overwritten. A value that cannot be used (neither an integer nor a string, or text that
// is not valid UTF-8) drops that key alone, after a copy of the file is kept beside it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The steps of writing the file, in order; a fault hook can make any of them fail.
enum class PrefsWriteStep { Open, Write, Sync, Rename };

class PreferencesStore {
  public:
    static constexpr const char* kFileName = "prefs.json";

    // A store kept in memory only (nothing is read or written).
    PreferencesStore();
    // A store kept in `folder`/prefs.json; the folder is created on the first write.
    explicit PreferencesStore(std::filesystem::path folder);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The store the game uses: the one installed with SetCurrent. None installed is an error (logged,
    // thrown); a run meant to go without a file installs a memory-only store of its own.
    static PreferencesStore& Current();
    // The installed store, or null.
    static PreferencesStore* Installed();
    static void SetCurrent(PreferencesStore* store);

    bool HasKey(std::string_view key) const;
    // True when the key holds a string (false for an integer or a missing key).
    bool IsString(std::string_view key) const;
    // A missing key, or one that holds the other kind of value, reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;

    // Writes pending changes now. True when the file holds every change (or the store is memory-only).
    bool Flush();
    bool HasPendingChanges() const { return m_Pending; }
    // The file this store is kept in; empty for a memory-only store.
    const std::filesystem::path& File() const { return m_File; }
    // False when the file was damaged and could not be moved aside: changes then stay in memory only.
    bool CanPersist() const { return m_CanPersist; }

    // Flushes every store that has pending changes (end of frame, app pause).
    static void FlushAll();

    // Test hook: called before each write step; returning false makes that step fail the way an I/O error
    // or a crash at that point would (a failed write leaves a partial temporary file, a failed rename leaves
    // the temporary file beside the untouched old one). An empty hook removes it.
    using FaultHook = std::function<bool(PrefsWriteStep)>;
    static void SetFaultHook(FaultHook hook);

    // Called after each write that replaced a store's file, with that file (the browser build copies the
    // data folder to the browser's own storage then). An empty hook removes it.
    using WrittenHook = std::function<void(const std::filesystem::path& file)>;
    static void SetWrittenHook(WrittenHook hook);

  private:
    using Value = std::variant<int32_t, std::string>;

    void Load();
    void MoveAside(const std::string& reason);
    // Drops keys whose value cannot be used (each named with its reason) after copying the file aside.
    void DropUnreadable(const std::vector<std::string>& keys);
    std::filesystem::path FreeDamagedName() const;
    void Changed();
    bool WriteFile(const std::string& text, std::string& error);

    std::filesystem::path m_File;
    std::map<std::string, Value, std::less<>> m_Values;
    bool m_Pending = false;
    bool m_CanPersist = true;
    bool m_FailureLogged = false;
};

} // namespace engine
