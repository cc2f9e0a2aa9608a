// The player's files on the Linux desktop: where the game names them, from the
// working folder.
#include <sys/stat.h>

#include <cerrno>

#include "platform/kit.h"
#include "platform/kit_files_posix.h"

namespace kit {

int readPlayerFile(const char* path, unsigned char* bytes, int size) { return posix::readFile(path, bytes, size); }

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    return posix::replaceFile(path, bytes, size);
}

bool makePlayerFolder(const char* path) { return mkdir(path, 0777) == 0 || errno == EEXIST; }

}  // namespace kit
