// The player's files in the page live in the browser's own storage
// (IndexedDB), so that a reload or a new visit finds them: under a folder
// that the page mounts and fills from that storage before the game starts,
// and that every write sends back to it before the game goes on.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit {

namespace {

// Where the page mounts the storage (index.html says the same).
constexpr const char* kStorageFolder = "/player/";

std::string stored(const char* path) { return kStorageFolder + std::string(path); }

void makeFoldersFor(const std::string& file) {
    for (std::string::size_type slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        mkdir(file.substr(0, slash).c_str(), 0777);
    }
}

// 1 once the storage holds what the folder holds.
EM_ASYNC_JS(int, sendToStorage, (), {
    return await new Promise(function(resolve) {
        FS.syncfs(
            false, function(error) { resolve(error ? 0 : 1); });
    });
});

}  // namespace

int readPlayerFile(const char* path, unsigned char* bytes, int size) {
    return posix::readFile(stored(path).c_str(), bytes, size);
}

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    std::string file = stored(path);
    makeFoldersFor(file);
    return posix::replaceFile(file.c_str(), bytes, size) && sendToStorage() == 1;
}

// Not held yet: the page's tabs share no lock here.
void lockPlayerFiles() {}

void unlockPlayerFiles() {}

}  // namespace kit
