// The player's files on the Linux desktop: where the game names them, from the
// working folder, or, where that folder cannot take them (a game unpacked
// where the player may not write), in the player's own data folder,
// ${XDG_DATA_HOME:-~/.local/share}/nemoris, the folder the installed launcher
// starts the game in. Once a file is there, it is the one read and written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit {

namespace {

// The folder beside the game that holds the player's files.
constexpr const char* kGameDataFolder = "data";

// The player's own folder for the game; empty where neither XDG_DATA_HOME
// nor HOME says where it is. An empty or relative XDG_DATA_HOME is ignored,
// as the XDG rules ask.
std::string ownFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/nemoris";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.local/share/nemoris";
}

// The same file in the player's own folder; empty where there is none.
std::string ownPath(const char* path) {
    std::string folder = ownFolder();
    return folder.empty() ? "" : folder + "/" + path;
}

std::string ownDataFolder() {
    std::string folder = ownFolder();
    return folder.empty() ? "" : folder + "/" + kGameDataFolder;
}

bool isThere(const std::string& path) {
    struct stat info;
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

// Makes the folders above the file as far as they are missing, the player's
// alone, as the XDG rules ask.
void makeFoldersFor(const std::string& file) {
    for (std::string::size_type slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0700);
    }
}

// The folders held, each once however many names lead to it (the installed
// launcher starts the game in its own folder, so both names are one there).
std::vector<int> heldFolders;
int lockDepth = 0;

void holdFolder(const std::string& folder) {
    struct stat wanted;
    if (folder.empty() || stat(folder.c_str(), &wanted) != 0) return;
    for (int held : heldFolders) {
        struct stat info;
        if (fstat(held, &info) == 0 && info.st_dev == wanted.st_dev && info.st_ino == wanted.st_ino) return;
    }
    int handle = posix::lockFolder(folder.c_str());
    if (handle >= 0) heldFolders.push_back(handle);
}

void sayNotWritten(const std::string& place, int error) {
    std::fprintf(stderr, "nemoris: %s could not be written: %s\n", place.c_str(), std::strerror(error));
}

}  // namespace

int readPlayerFile(const char* path, unsigned char* bytes, int size) {
    std::string own = ownPath(path);
    if (isThere(own)) return posix::readFile(own.c_str(), bytes, size);
    return posix::readFile(path, bytes, size);
}

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    lockPlayerFiles();
    std::string own = ownPath(path);
    bool written;
    if (isThere(own)) {
        written = posix::replaceFile(own.c_str(), bytes, size);
        if (!written) sayNotWritten(own, errno);
    } else {
        written = posix::replaceFile(path, bytes, size);
        int gameFolderError = errno;
        // A file the player keeps from writes is their choice, not the place's.
        bool ownTried = !written && !own.empty() && !posix::isKeptFromWrites(path);
        if (ownTried) {
            makeFoldersFor(own);
            holdFolder(ownDataFolder());
            written = posix::replaceFile(own.c_str(), bytes, size);
        }
        int ownError = errno;
        if (!written) {
            sayNotWritten(path, gameFolderError);
            if (ownTried) sayNotWritten(own, ownError);
        }
    }
    unlockPlayerFiles();
    return written;
}

void lockPlayerFiles() {
    if (lockDepth++ > 0) return;
    holdFolder(kGameDataFolder);
    holdFolder(ownDataFolder());
}

void unlockPlayerFiles() {
    if (lockDepth == 0 || --lockDepth > 0) return;
    for (int held : heldFolders) posix::unlockFolder(held);
    heldFolders.clear();
}

void tidyPlayerFiles() {
    lockPlayerFiles();
    // Only the folders held: one another copy keeps too long may be mid-write.
    // Holding data holds the folders in it (outbox, replays) as well.
    for (int held : heldFolders) posix::removeTemporaryFiles(held);
    unlockPlayerFiles();
}

// A file may be in both places, the player's own folder's hiding the game's:
// neither must come back.
bool removePlayerFile(const char* path) {
    lockPlayerFiles();
    std::string own = ownPath(path);
    bool removed = (own.empty() || posix::removeFile(own.c_str())) && posix::removeFile(path);
    unlockPlayerFiles();
    return removed;
}

std::vector<std::string> listPlayerFolder(const char* path) {
    std::vector<std::string> names;
    posix::listFolder(path, names);
    std::string own = ownPath(path);
    if (!own.empty()) posix::listFolder(own.c_str(), names);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string playerFilePlace(const char* path) {
    std::string own = ownPath(path);
    if (isThere(own)) return own;
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr) return path;
    std::string place = std::string(folder) + "/" + path;
    std::free(folder);
    return place;
}

bool handOverPlayerFile(const char* path, const unsigned char* bytes, int size) {
    return writePlayerFile(path, bytes, size);
}

// Beside the game where its folder takes it, else in the player's own folder,
// where writePlayerFile then puts the files.
bool makePlayerFolder(const char* path) {
    if (mkdir(path, 0777) == 0 || errno == EEXIST) return true;
    std::string own = ownPath(path);
    if (own.empty()) return false;
    makeFoldersFor(own + "/");
    return isThere(own);
}

}  // namespace kit
