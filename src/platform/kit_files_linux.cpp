// The player's files on the Linux desktop: where the game names them, from the
// working folder.
#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit {

namespace {

// The lock is taken once however deep the calls nest.
int lockDepth = 0;
int lockHandle = -1;

}  // namespace

int readPlayerFile(const char* path, unsigned char* bytes, int size) { return posix::readFile(path, bytes, size); }

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    return posix::replaceFile(path, bytes, size);
}

void lockPlayerFiles() {
    if (lockDepth++ == 0) lockHandle = posix::lockFolder("data");
}

void unlockPlayerFiles() {
    if (lockDepth == 0 || --lockDepth > 0) return;
    posix::unlockFolder(lockHandle);
    lockHandle = -1;
}

}  // namespace kit
