/*
 * Opens, reads and writes files through an object that owns one descriptor and remembers why its
 * last failure happened. Open or Adopt supplies the descriptor, ReadAll and Write loop over the
 * system calls until the data is through, and Close or the destructor gives it back. The free
 * functions at the end run that sequence for a whole file and copy out the error text. Callers
 * that need to know whether their data was written must call Close themselves, because the
 * destructor drops its result.
 */
#include "engine/core/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

namespace engine {

namespace {
std::string ErrnoText(int e) {
    return std::strerror(e);
}

// A write past a file-size limit would end the process with SIGXFSZ; ignored, the write fails with EFBIG
// and is reported like any other failed write. Set at every open for writing, so nothing that reset the
// signal's action in between can bring the signal back.
void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// Whichever step fails, the reason is in the file object: a failed open skips ReadAll by short
// circuit, and its error text is still the one from Open.
template <typename Buffer>
bool ReadWhole(const std::filesystem::path& path, Buffer& out, std::string* error) {
    OutsideFile file = OutsideFile::Open(path, O_RDONLY);
    if (file.IsOpen() && file.ReadAll(out))
        return true;
    if (error)
        *error = file.Error();
    return false;
}
} // namespace

OutsideFile::~OutsideFile() {
    if (m_Fd >= 0)
        ::close(m_Fd);
}

// The source is left with -1, so just one of the two objects closes the descriptor.
OutsideFile::OutsideFile(OutsideFile&& other) noexcept
    : m_Fd(std::exchange(other.m_Fd, -1)), m_Status(other.m_Status), m_Size(other.m_Size),
      m_Errno(other.m_Errno), m_Error(std::move(other.m_Error)) {}

OutsideFile& OutsideFile::operator=(OutsideFile&& other) noexcept {
    if (this != &other) {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = std::exchange(other.m_Fd, -1);
        m_Status = other.m_Status;
        m_Size = other.m_Size;
        m_Errno = other.m_Errno;
        m_Error = std::move(other.m_Error);
    }
    return *this;
}

// Returns false so callers can record and return in one statement. The descriptor is untouched:
// after a failed read IsOpen() is still true while the status tells of the failure.
bool OutsideFile::Fail(Status status, std::string error, int errorNumber) {
    m_Status = status;
    m_Errno = errorNumber;
    m_Error = std::move(error);
    return false;
}

OutsideFile OutsideFile::Open(const std::filesystem::path& path, int flags, unsigned mode) {
    OutsideFile f;
    if (flags & (O_WRONLY | O_RDWR))
        IgnoreFileSizeSignal();
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved at once, because building the messages below may change errno.
        const int e = errno;
        if (e == ENOENT)
            f.Fail(Status::Missing, "does not exist", e);
        else if (e == ELOOP)
            f.Fail(Status::NotRegular, "is a symbolic link", e);
        else if (e == ENXIO || e == EISDIR)
            f.Fail(Status::NotRegular, "is not a regular file", e);
        else
            f.Fail(Status::Failed, "cannot be opened: " + ErrnoText(e), e);
        return f;
    }
    struct stat st {};
    // A directory or named pipe opened for reading gets past open and is refused here; opened for
    // writing, a directory already failed with EISDIR and a pipe without a reader with ENXIO.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        f.Fail(Status::NotRegular, "is not a regular file", EINVAL);
        return f;
    }
    // Non-blocking was only for the open; reads and writes of a regular file go on as usual.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    f.m_Fd = fd;
    f.m_Status = Status::Open;
    f.m_Size = static_cast<uint64_t>(st.st_size);
    f.m_Error.clear();
    return f;
}

// Does not look at the file, so its size stays 0 and ReadAll relies on the limit in its loop. A
// negative descriptor gives an object that is not open.
OutsideFile OutsideFile::Adopt(int fd) {
    IgnoreFileSizeSignal();
    OutsideFile f;
    if (fd < 0)
        return f;
    f.m_Fd = fd;
    f.m_Status = Status::Open;
    f.m_Error.clear();
    return f;
}

bool OutsideFile::ReadAll(std::string& out, uint64_t maxBytes) {
    if (m_Fd < 0)
        return false;
    // Refused before `out` is cleared, so the caller's old content survives. With a limit of 100,
    // a file of 80 bytes at open passes here; if it has grown to 120 when read, the check in the
    // loop refuses it.
    if (m_Size > maxBytes)
        return Fail(Status::TooLarge,
                    "is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(m_Size) + ")");
    out.clear();
    // The size is only a hint (a sparse or growing file); reserving never asks for more than a modest block.
    out.reserve(static_cast<size_t>(std::min<uint64_t>(m_Size, uint64_t(64) << 20)));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(m_Fd, buffer, sizeof buffer);
        if (n < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            return Fail(Status::Failed, "cannot be read: " + ErrnoText(e), e);
        }
        if (n == 0)
            return true;
        // A file that grows while it is read is held to the same limit.
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            return Fail(Status::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
        out.append(buffer, static_cast<size_t>(n));
    }
}

bool OutsideFile::ReadAll(std::vector<uint8_t>& out, uint64_t maxBytes) {
    std::string text;
    if (!ReadAll(text, maxBytes))
        return false;
    // Reached after a complete read, so on failure the caller's vector is unchanged.
    out.assign(text.begin(), text.end());
    return true;
}

bool OutsideFile::Write(std::string_view bytes) {
    if (m_Fd < 0)
        return false;
    const char* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        const ssize_t n = ::write(m_Fd, data, size);
        if (n < 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            return Fail(Status::Failed, "write failed: " + ErrnoText(e), e);
        }
        // A write may take fewer bytes than asked: if 4 of 10 go through, the next call starts at
        // byte 4 with 6 left. Empty input succeeds without any call.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutsideFile::Close(bool sync) {
    if (m_Fd < 0)
        return false;
    // Given up before anything can fail, so neither the destructor nor a second Close can close
    // the same number again, which might by then belong to another file.
    const int fd = std::exchange(m_Fd, -1);
    if (sync && ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(Status::Failed, "flush to disk failed: " + ErrnoText(e), e);
    }
    // Some file systems report a delayed write error only here, so the result counts as part of
    // the write.
    if (::close(fd) != 0) {
        const int e = errno;
        return Fail(Status::Failed, "close failed: " + ErrnoText(e), e);
    }
    return true;
}

bool ReadOutsideFile(const std::filesystem::path& path, std::string& out, std::string* error) {
    return ReadWhole(path, out, error);
}

bool ReadOutsideFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string* error) {
    return ReadWhole(path, out, error);
}

bool OutsideFileReadable(const std::filesystem::path& path) {
    return OutsideFile::Open(path, O_RDONLY).IsOpen();
}

bool WriteOutsideFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    OutsideFile file = OutsideFile::Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    // Returns before the removal below, so a symbolic link or device refused by Open stays in
    // place.
    if (!file.IsOpen()) {
        error = file.Error();
        return false;
    }
    if (file.Write(bytes) && file.Close(true))
        return true;
    // Copied before Close, which could replace the reason with its own. After a failed Write this
    // Close releases the descriptor; after a failed Close(true) it does nothing.
    error = file.Error();
    file.Close(false);
    ::unlink(path.c_str());
    return false;
}

bool AppendOutsideFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    OutsideFile file = OutsideFile::Open(path, O_WRONLY | O_CREAT | O_APPEND);
    if (!file.IsOpen()) {
        error = file.Error();
        return false;
    }
    // Not flushed to disk, unlike a whole-file write. A failure leaves the file in place, since
    // removing it would lose what earlier appends stored.
    if (file.Write(bytes) && file.Close(false))
        return true;
    error = file.Error();
    return false;
}

} // namespace engine
