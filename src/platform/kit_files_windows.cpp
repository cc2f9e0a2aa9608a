// The player's files on Windows: beside the game, or, where the game's folder
// cannot be written (under Program Files, say), in the player's own
// %APPDATA%\nemoris. Once a file is there, it is the one read and written.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace kit {

namespace {

// The folder beside the game that holds the player's files.
constexpr const char* kGameDataFolder = "data";
// The end of a write's file beside its target: save.dat.new.
constexpr const wchar_t* kWriteFileEnd = L".new";

// One mutex for every copy of the game in the player's session; the lock is
// taken once however deep the calls nest.
HANDLE lockMutex = nullptr;
int lockDepth = 0;
bool lockHeld = false;

// The kit's UTF-8 path as Windows names it: in UTF-16, with its own separators.
std::wstring widen(const char* path) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), length);
    wide.pop_back();
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

std::string narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// The same file under %APPDATA%\nemoris; empty where there is no such folder.
std::wstring roamingPath(const char* path) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return L"";
    return std::wstring(appData) + L"\\nemoris\\" + widen(path);
}

bool isFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Makes every folder above the file, as far as they are missing.
void makeFoldersFor(const std::wstring& path) {
    for (std::wstring::size_type slash = path.find(L'\\', 3); slash != std::wstring::npos;
         slash = path.find(L'\\', slash + 1)) {
        CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    }
}

int readFile(const std::wstring& path, unsigned char* bytes, int size) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return -1;
    }
    int total = 0;
    while (total < size) {
        DWORD got = 0;
        if (!ReadFile(file, bytes + total, static_cast<DWORD>(size - total), &got, nullptr) || got == 0) break;
        total += static_cast<int>(got);
    }
    CloseHandle(file);
    return total;
}

// Writes a file beside the target, then puts it in the target's place, so
// that a failed write leaves the old file whole.
bool replaceFile(const std::wstring& path, const unsigned char* bytes, int size) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    std::wstring temporary = path + kWriteFileEnd;
    HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) &&
                 written == static_cast<DWORD>(size) && FlushFileBuffers(file);
    whole = CloseHandle(file) && whole;
    if (!whole || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD why = GetLastError();
        DeleteFileW(temporary.c_str());
        SetLastError(why);
        return false;
    }
    return true;
}

bool isWriteFile(const std::wstring& name) {
    const std::wstring end = kWriteFileEnd;
    return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Calls `visit` with each entry of the folder, leaving out the folder itself
// and the one above.
template <typename Visit>
void forEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") visit(name, found.dwFileAttributes);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A link (a reparse point: a symbolic link or a junction) is never one of
// ours, nor is what it leads to.
void removeWriteFiles(const std::wstring& folder, bool andInFolders) {
    forEachEntry(folder, [&](const std::wstring& name, DWORD attributes) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (andInFolders) removeWriteFiles(folder + L"\\" + name, false);
        } else if (isWriteFile(name)) {
            DeleteFileW((folder + L"\\" + name).c_str());
        }
    });
}

}  // namespace

// main's argv is in the system's code page, which cannot name every file:
// the arguments are taken again from the command line as Windows keeps it.
std::vector<std::string> programArguments(int argc, char* argv[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

int readPlayerFile(const char* path, unsigned char* bytes, int size) {
    std::wstring roaming = roamingPath(path);
    if (!roaming.empty() && isFile(roaming)) return readFile(roaming, bytes, size);
    return readFile(widen(path), bytes, size);
}

int readFileAt(const char* path, unsigned char* bytes, int size) { return readFile(widen(path), bytes, size); }

bool writePlayerFile(const char* path, const unsigned char* bytes, int size) {
    lockPlayerFiles();
    std::wstring roaming = roamingPath(path);
    bool written;
    if (!roaming.empty() && isFile(roaming)) {
        written = replaceFile(roaming, bytes, size);
    } else {
        written = replaceFile(widen(path), bytes, size);
        if (!written && !roaming.empty()) {
            makeFoldersFor(roaming);
            written = replaceFile(roaming, bytes, size);
        }
    }
    if (!written) std::fprintf(stderr, "nemoris: %s could not be written (error %lu)\n", path, GetLastError());
    unlockPlayerFiles();
    return written;
}

void lockPlayerFiles() {
    if (lockDepth++ > 0) return;
    if (lockMutex == nullptr) lockMutex = CreateMutexW(nullptr, FALSE, L"Local\\nemoris-player-files");
    if (lockMutex == nullptr) return;
    // A copy that ended while holding it leaves it abandoned: ours all the same.
    DWORD waited = WaitForSingleObject(lockMutex, 3000);
    lockHeld = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void unlockPlayerFiles() {
    if (lockDepth == 0 || --lockDepth > 0) return;
    if (lockHeld) ReleaseMutex(lockMutex);
    lockHeld = false;
}

// A write's file beside the target has the one name target.new, and the next
// write of that file replaces it; but a queued game's file has a name of its
// own, written once. So what copies ended mid-write left goes at start, from
// data and the folders in it (outbox, replays), in both places; only while
// the files are held, as a write in progress holds them.
void tidyPlayerFiles() {
    lockPlayerFiles();
    if (lockHeld) {
        for (const std::wstring& folder : {roamingPath(kGameDataFolder), widen(kGameDataFolder)}) {
            if (!folder.empty()) removeWriteFiles(folder, true);
        }
    }
    unlockPlayerFiles();
}

// A file may be in both places, the roaming one hiding the game's: neither
// must come back.
bool removePlayerFile(const char* path) {
    lockPlayerFiles();
    bool removed = true;
    for (const std::wstring& place : {roamingPath(path), widen(path)}) {
        if (!place.empty() && !DeleteFileW(place.c_str())) {
            DWORD why = GetLastError();
            removed = removed && (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND);
        }
    }
    unlockPlayerFiles();
    return removed;
}

std::vector<std::string> listPlayerFolder(const char* path) {
    std::vector<std::string> names;
    for (const std::wstring& place : {roamingPath(path), widen(path)}) {
        if (place.empty()) continue;
        forEachEntry(place, [&names](const std::wstring& name, DWORD attributes) {
            // A write's file beside its target is not one of the player's files yet.
            const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (!isFolder && !isWriteFile(name)) names.push_back(narrow(name.c_str()));
        });
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string playerFilePlace(const char* path) {
    std::wstring roaming = roamingPath(path);
    if (!roaming.empty() && isFile(roaming)) return narrow(roaming.c_str());
    const std::wstring local = widen(path);
    const DWORD length = GetFullPathNameW(local.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    if (GetFullPathNameW(local.c_str(), length, full.data(), nullptr) == 0) return path;
    return narrow(full.c_str());
}

bool handOverPlayerFile(const char* path, const unsigned char* bytes, int size) {
    return writePlayerFile(path, bytes, size);
}

bool makePlayerFolder(const char* path) {
    std::wstring local = widen(path);
    if (CreateDirectoryW(local.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    std::wstring roaming = roamingPath(path);
    if (roaming.empty()) return false;
    makeFoldersFor(roaming + L"\\");
    return CreateDirectoryW(roaming.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace kit
