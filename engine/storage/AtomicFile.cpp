#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const std::string& what, const fs::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// So the rename itself survives a power cut. Some file systems refuse fsync on a folder; that is
// not worth failing a save over.
void SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Makes `backup` a copy of `path` in one step: a hard link (or a copy where links are not
// possible) under a temporary name, renamed over the old backup.
bool RefreshBackup(const fs::path& path, const fs::path& backup, std::string* error) {
    fs::path staging = backup;
    staging += ".new";
    std::error_code ec;
    fs::remove(staging, ec);
    if (::link(path.c_str(), staging.c_str()) != 0) {
        ec.clear();
        fs::copy_file(path, staging, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            if (error) *error = "cannot keep a backup of " + path.string() + ": " + ec.message();
            fs::remove(staging, ec);
            return false;
        }
    }
    if (std::rename(staging.c_str(), backup.c_str()) != 0) {
        if (error) *error = ErrnoText("cannot keep a backup as", backup);
        fs::remove(staging, ec);
        return false;
    }
    return true;
}

}  // namespace

fs::path BackupPathOf(const fs::path& path) {
    fs::path backup = path;
    backup += ".bak";
    return backup;
}

bool AtomicWrite(const fs::path& path, std::string_view bytes, std::string* error, bool keepBackup) {
    fs::path dir = path.parent_path();
    std::string pattern = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot create a temporary file for", path);
        return false;
    }
    fs::path temp(name.data());
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (fd >= 0) ::close(fd);
        std::error_code ec;
        fs::remove(temp, ec);
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail(ErrnoText("cannot write", temp));
    if (::fsync(fd) != 0) return fail(ErrnoText("cannot flush", temp));
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(ErrnoText("cannot close", temp));
    ::chmod(temp.c_str(), 0644);  // mkstemp makes 0600; the game's files are ordinary files

    std::error_code ec;
    if (keepBackup && fs::is_regular_file(path, ec) && !RefreshBackup(path, BackupPathOf(path), error))
        return fail(error ? *error : std::string());
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(ErrnoText("cannot replace", path));
    SyncFolder(dir);
    return true;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return AtomicWrite(path, bytes, error, /*keepBackup=*/false);
    if (S_ISDIR(st.st_mode)) {
        if (error) *error = path.string() + " is a folder";
        return false;
    }
    // A pipe with no reader fails at once rather than blocking.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot open", path);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        if (error) *error = ErrnoText("cannot write", path);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = ErrnoText("cannot close", path);
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string* error, size_t maxBytes) {
    // Opened without waiting, then refused unless it is a regular file: a pipe left under a save's
    // or the settings' name would otherwise block the start until something wrote to it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = path.string() + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // Room for the whole file at once (a file that grows while read still works), so a large file is
    // not copied as its string grows.
    if (static_cast<uint64_t>(st.st_size) <= maxBytes) data.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = ErrnoText("cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            if (error) *error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

}  // namespace engine
