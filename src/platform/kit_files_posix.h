// The player's files kept as POSIX keeps files. Linux's and the page's
// kit_files_*.cpp say where they live and call these.
#pragma once

#include <string>
#include <vector>

namespace kit::posix {

// What kit::readPlayerFile and kit::writePlayerFile promise, at this path;
// a failed replaceFile leaves errno saying why.
int readFile(const char* path, unsigned char* bytes, int size);
bool replaceFile(const char* path, const unsigned char* bytes, int size);
// True when what is at the path is something other than a regular file, or
// a file of the player's own that they have made read-only: a choice of
// theirs, unlike a folder, a file system or another's file that the player
// cannot write.
bool isKeptFromWrites(const char* path);
// Removes the temporary files replaceFile left there (regular files named
// like save.dat.tmp-Ab12Cd) from the folder open as `folder` and from the
// folders in it, since the game writes into folders of its own in data
// (outbox, replays); a link is never followed. The caller holds the folder
// locked, so no write is in progress.
void removeTemporaryFiles(int folder);
// True when no file is left at the path; a folder there is left alone.
bool removeFile(const char* path);
// Adds the names of the regular files in the folder to `names`, leaving out
// replaceFile's temporary files; nothing where there is no such folder.
void listFolder(const char* folder, std::vector<std::string>& names);
// Holds every other copy of the game off the folder until unlockFolder: a
// handle, or -1 where the folder cannot be opened or another copy has held it
// for seconds.
int lockFolder(const char* folder);
void unlockFolder(int handle);

}  // namespace kit::posix
