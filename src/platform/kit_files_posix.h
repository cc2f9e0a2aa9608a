// The player's files kept as POSIX keeps files. Linux's and the page's
// kit_files_*.cpp say where they live and call these.
#pragma once

namespace kit::posix {

// What kit::readPlayerFile and kit::writePlayerFile promise, at this path.
int readFile(const char* path, unsigned char* bytes, int size);
bool replaceFile(const char* path, const unsigned char* bytes, int size);

}  // namespace kit::posix
