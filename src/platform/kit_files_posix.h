// The player's files kept as POSIX keeps files. Linux's and the page's
// kit_files_*.cpp say where they live and call these.
#pragma once

namespace kit::posix {

// What kit::readPlayerFile and kit::writePlayerFile promise, at this path.
int readFile(const char* path, unsigned char* bytes, int size);
bool replaceFile(const char* path, const unsigned char* bytes, int size);
// Holds every other copy of the game off the folder until unlockFolder: a
// handle, or -1 where the folder cannot be opened or another copy has held it
// for seconds.
int lockFolder(const char* folder);
void unlockFolder(int handle);

}  // namespace kit::posix
