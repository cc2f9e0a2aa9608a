// The player's files in the page live in the browser's own storage
// (IndexedDB), so that a reload or a new visit finds them: under a folder
// that the page mounts and fills from that storage before the game starts.
// Other tabs of the game share that storage, so every read takes the files
// afresh from it, and every write sends them back before the game goes on,
// under a lock that the tabs share (the browser's Web Locks) where the
// browser has one. Where the page found no storage it could use, the files
// live in the page's memory only and no write counts as saved.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit {

namespace {

// Where the page mounts the storage (index.html says the same).
constexpr const char* kStorageFolder = "/player/";
// How long a tab waits for another that holds the lock before it goes on
// unheld: a save holds it for a moment only.
constexpr int kLockWaitMs = 3000;

// The lock is taken once however deep the calls nest.
int lockDepth = 0;

// The game names the player's files from their folder, in the storage; a
// path from the root is a file the page put in its memory outside it (a
// replay dropped on the page) or, run by Node, a file of the machine's.
std::string stored(const char* path) { return path[0] == '/' ? path : kStorageFolder + std::string(path); }

void makeFoldersFor(const std::string& file) {
    for (std::string::size_type slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0777);
    }
}

// 1 when the page mounted the browser's storage at the folder.
EM_JS(int, storageKept, (), { return Module.storageKept ? 1 : 0; });

// Until letGoOfTabs, the other tabs of the game wait for this one before they
// touch the player's files. The browser lets go by itself when the tab goes.
EM_ASYNC_JS(void, holdOffTabs, (int waitMs), {
    if (!navigator.locks) return;
    const giveUp = new AbortController();
    const timer = setTimeout(function() { giveUp.abort(); }, waitMs);
    try {
        await new Promise(function(held, refused) {
            navigator.locks
                .request("nemoris-player-files", {signal: giveUp.signal},
                         function() {
                             held();
                             return new Promise(function(letGo) { Module.letGoOfPlayerFiles = letGo; });
                         })
                .catch(refused);
        });
    } catch (error) {
        console.warn("nemoris: the other tabs were not held off the saved bests", error);
    }
    clearTimeout(timer);
});

EM_JS(void, letGoOfTabs, (), {
    if (Module.letGoOfPlayerFiles) Module.letGoOfPlayerFiles();
    Module.letGoOfPlayerFiles = null;
});

// The page offers the last game's replay for download: it hears of every
// file the game writes, kept or not.
EM_JS(void, tellPageOfWrite, (const char* path), {
    if (Module.playerFileWritten) Module.playerFileWritten(UTF8ToString(path));
});

// 1 once the folder holds what the storage holds (another tab may have
// written since the last look).
EM_ASYNC_JS(int, takeFromStorage, (), {
    return await new Promise(function(resolve) {
        FS.syncfs(
            true, function(error) { resolve(error ? 0 : 1); });
    });
});

// 1 once the storage holds what the folder holds.
EM_ASYNC_JS(int, sendToStorage, (), {
    return await new Promise(function(resolve) {
        FS.syncfs(
            false, function(error) { resolve(error ? 0 : 1); });
    });
});

// 1 once the page has handed the bytes to the browser as a download.
EM_JS(int, handOverDownload, (const char* name, const unsigned char* bytes, int size), {
    if (!Module.handOverFile) return 0;
    return Module.handOverFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});

}  // namespace

int readPlayerFile(const char* path, unsigned char* bytes, int size) {
    lockPlayerFiles();
    int read = posix::readFile(stored(path).c_str(), bytes, size);
    unlockPlayerFiles();
    return read;
}

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    lockPlayerFiles();
    std::string file = stored(path);
    makeFoldersFor(file);
    bool written = posix::replaceFile(file.c_str(), bytes, size);
    if (written) tellPageOfWrite(path);
    bool saved = written && storageKept() == 1 && sendToStorage() == 1;
    unlockPlayerFiles();
    return saved;
}

void lockPlayerFiles() {
    if (lockDepth++ > 0 || storageKept() == 0) return;
    holdOffTabs(kLockWaitMs);
    takeFromStorage();
}

void unlockPlayerFiles() {
    if (lockDepth == 0 || --lockDepth > 0) return;
    letGoOfTabs();
}

// Nothing is left behind yet: the page's writes are not held either.
void tidyPlayerFiles() {}

bool makePlayerFolder(const char* path) { return mkdir(stored(path).c_str(), 0777) == 0 || errno == EEXIST; }

bool removePlayerFile(const char* path) {
    lockPlayerFiles();
    bool removed = posix::removeFile(stored(path).c_str());
    // Without the browser's storage the files were only ever in the page's memory.
    bool gone = removed && (storageKept() == 0 || sendToStorage() == 1);
    unlockPlayerFiles();
    return gone;
}

std::vector<std::string> listPlayerFolder(const char* path) {
    lockPlayerFiles();
    std::vector<std::string> names;
    posix::listFolder(stored(path).c_str(), names);
    unlockPlayerFiles();
    std::sort(names.begin(), names.end());
    return names;
}

// The page offers its files for download instead.
std::string playerFilePlace(const char*) { return ""; }

bool handOverPlayerFile(const char* path, const unsigned char* bytes, int size) {
    const char* slash = std::strrchr(path, '/');
    return handOverDownload(slash != nullptr ? slash + 1 : path, bytes, size) == 1;
}

}  // namespace kit
