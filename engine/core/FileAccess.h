#pragma once
// The one way the engine opens files that come from outside it (resources, fonts, sidecars, the preferences,
// the event log, screenshots). A file is opened without following a symbolic link in its last part, only a
// regular file is accepted (checked on the open descriptor), and opening never blocks (a named pipe or a
// device in place of a file is refused at once instead of hanging the game). Writes are checked to the last
// byte: a file-size limit makes a write fail with an error instead of ending the process with a signal.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class OutsideFile {
  public:
    enum class Status { Open, Missing, NotRegular, TooLarge, Failed };

    OutsideFile() = default;
    ~OutsideFile();
    OutsideFile(OutsideFile&& other) noexcept;
    OutsideFile& operator=(OutsideFile&& other) noexcept;
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    // Opens `path` with the open(2) `flags` (O_RDONLY, O_WRONLY | O_CREAT | O_APPEND, ...); `mode` applies to
    // a file it creates.
    static OutsideFile Open(const std::filesystem::path& path, int flags, unsigned mode = 0644);
    // Takes over a descriptor of a file the caller has just created itself (mkstemp).
    static OutsideFile Adopt(int fd);

    bool IsOpen() const { return m_Fd >= 0; }
    Status GetStatus() const { return m_Status; }
    // Why the open or the last operation failed (a sentence part, e.g. "is a symbolic link").
    const std::string& Error() const { return m_Error; }
    // The system's error number behind the last failure (EEXIST, EFBIG, ...); 0 when there was none.
    int ErrorNumber() const { return m_Errno; }
    int Descriptor() const { return m_Fd; }
    // Hands the open descriptor to the caller, who closes it.
    int Release() { return std::exchange(m_Fd, -1); }
    // The size of the file when it was opened.
    uint64_t Size() const { return m_Size; }

    // Reads the rest of the file; a file larger than `maxBytes` is refused unread (Status TooLarge).
    bool ReadAll(std::string& out, uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
    bool ReadAll(std::vector<uint8_t>& out, uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
    // Writes every byte or fails (a full disk, a file-size limit).
    bool Write(std::string_view bytes);
    // Flushes the file to disk (with `sync`) and closes it; false when either fails.
    bool Close(bool sync);

  private:
    bool Fail(Status status, std::string error, int errorNumber = 0);

    int m_Fd = -1;
    Status m_Status = Status::Failed;
    uint64_t m_Size = 0;
    int m_Errno = 0;
    std::string m_Error = "not opened";
};

// Reads a whole file; false (with the reason in `error` when given) when it cannot be opened or read.
bool ReadOutsideFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
bool ReadOutsideFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                     std::string* error = nullptr);
// True when `path` names a regular file that can be opened for reading.
bool OutsideFileReadable(const std::filesystem::path& path);
// Writes `bytes` as the whole file (created or truncated), flushed to disk; a failed write removes what it
// left, so no partial file stays behind.
bool WriteOutsideFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);
// Appends `bytes` to the file (created when missing).
bool AppendOutsideFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

} // namespace engine
