// The player's files on POSIX systems, and the files the player names: read
// without blocking, replaced through a file beside them so that a failed
// write keeps the old contents.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit::posix {

namespace {

// Between the file's name and mkstemp's six characters in every temporary
// file, so that one left behind is known again: save.dat.tmp-Ab12Cd.
constexpr const char* kTemporaryMark = ".tmp-";

bool writeAll(int file, const unsigned char* bytes, int size) {
    while (size > 0) {
        ssize_t written = ::write(file, bytes, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<int>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link to a file is written through, as opening it for writing would; a
// link to nothing is replaced by the file itself, so that nothing is ever
// made in whatever place a link names.
std::string linkTarget(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? resolved : path;
}

// The mode a newly created file gets: what the user's umask allows, and never
// less than the owner reading and writing it (a umask of 0777, or a system
// that has none and answers with it, would make a save that no one can read).
mode_t newFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return (0666 & ~mask) | 0600;
}

// Makes sure the rename itself is on the disk, not only the new file's bytes.
void syncFolder(const std::string& folder) {
    int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return;
    fsync(directory);
    close(directory);
}

bool isTemporaryName(const char* name) {
    std::string text = name;
    std::string::size_type mark = text.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    std::string suffix = text.substr(mark + std::strlen(kTemporaryMark));
    return suffix.size() == 6 &&
           std::all_of(suffix.begin(), suffix.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Calls `visit` with the name of each entry of the folder open as `folder`,
// leaving out the folder itself and the one above.
template <typename Visit>
void forEachName(int folder, Visit visit) {
    int listed = dup(folder);
    if (listed < 0) return;
    DIR* entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return;
    }
    // The copy shares the handle's place in the folder, where the last walk ended.
    rewinddir(entries);
    while (dirent* entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) visit(entry->d_name);
    }
    closedir(entries);
}

void removeTemporaryFilesHere(int folder) {
    forEachName(folder, [folder](const char* name) {
        struct stat info;
        // Only regular files: a link or a folder of that name is not one of ours.
        if (isTemporaryName(name) && fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            unlinkat(folder, name, 0);
        }
    });
}

}  // namespace

int readFile(const char* path, unsigned char* bytes, int size) {
    // Only a regular file is opened: the page's file system under Node opens
    // without O_NONBLOCK, and would wait for ever on a named pipe for a writer.
    struct stat info;
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    // Non-blocking all the same, so that a pipe put in the file's place since
    // returns at once; it is then turned away before anything is read.
    int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return -1;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        return -1;
    }
    int total = 0;
    while (total < size) {
        ssize_t got = ::read(file, bytes + total, static_cast<size_t>(size - total));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<int>(got);
    }
    close(file);
    return total;
}

bool isKeptFromWrites(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    return !S_ISREG(info.st_mode) || (info.st_uid == geteuid() && (info.st_mode & S_IWUSR) == 0);
}

bool replaceFile(const char* path, const unsigned char* bytes, int size) {
    std::string target = linkTarget(path);
    mode_t mode = newFileMode();
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (access(target.c_str(), W_OK) != 0) return false;
        mode = info.st_mode & 07777;
    }
    std::string temporary = target + kTemporaryMark + "XXXXXX";
    int file = mkstemp(temporary.data());
    if (file < 0) return false;
    bool written = fchmod(file, mode) == 0 && writeAll(file, bytes, size) && fsync(file) == 0;
    written = close(file) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        int why = errno;
        unlink(temporary.c_str());
        errno = why;
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

void removeTemporaryFiles(int folder) {
    removeTemporaryFilesHere(folder);
    forEachName(folder, [folder](const char* name) {
        // A link is never followed, even to a folder: what it leads to is not
        // the game's. Nor is a pipe waited on.
        int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (inner < 0) return;
        removeTemporaryFilesHere(inner);
        close(inner);
    });
}

bool removeFile(const char* path) {
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISDIR(info.st_mode)) return false;
    return unlink(path) == 0 || errno == ENOENT || errno == ENOTDIR;
}

void listFolder(const char* folder, std::vector<std::string>& names) {
    DIR* entries = opendir(folder);
    if (entries == nullptr) return;
    while (dirent* entry = readdir(entries)) {
        std::string path = std::string(folder) + "/" + entry->d_name;
        struct stat info;
        if (!isTemporaryName(entry->d_name) && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.push_back(entry->d_name);
        }
    }
    closedir(entries);
}

int lockFolder(const char* folder) {
    // The folder itself is locked: nothing is created, so no link or file
    // another user put in a shared place is ever opened for writing.
    int directory = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (flock(directory, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
            close(directory);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return directory;
}

void unlockFolder(int handle) {
    if (handle >= 0) close(handle);
}

}  // namespace kit::posix

namespace kit {

// POSIX systems hand the program its arguments as the player's UTF-8 locale
// typed them.
std::vector<std::string> programArguments(int argc, char* argv[]) { return {argv, argv + argc}; }

// A file the player names is the one at that path, wherever the player's own
// files are kept.
int readFileAt(const char* path, unsigned char* bytes, int size) { return posix::readFile(path, bytes, size); }

}  // namespace kit
