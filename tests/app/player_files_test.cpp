// The player's files as the desktop keeps them: what copies of the game
// ended mid-write leave behind, and links in the files' places.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/by_hand.h"
#include "fake/harness.h"
#include "platform/kit.h"
#include "saves/hiscores.h"

namespace {

std::vector<std::string> sortedFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Files the game writes in folders of its own in data, as a copy killed
// while writing them leaves them.
const std::string kStaleInFolders[] = {"/outbox/00000001-ann.nrp.tmp-Ab12Cd", "/replays/last-ring.nrp.tmp-Ab12Cd"};

// What copies killed while writing leave, beside what is the player's.
void leaveStaleFiles(const std::string& folder) {
    writeFileBytes(folder + "/save.dat", savedBytes(12, 345));
    writeFileBytes(folder + "/save.dat.tmp-Ab12Cd", savedBytes(1, 1));
    writeFileBytes(folder + "/settings.txt.tmp-000000", "fullscreen=1\n");
    writeFileBytes(folder + "/settings.txt.tmp-zz", "not six characters after the mark");
    writeFileBytes(folder + "/notes.tmp-Ab12Cd.txt", "the player's own");
    mkdir((folder + "/folder.tmp-Ab12Cd").c_str(), 0755);
    for (const char* inner : {"/outbox", "/replays"}) mkdir((folder + inner).c_str(), 0755);
    for (const std::string& stale : kStaleInFolders) writeFileBytes(folder + stale, "half a game");
}

const std::vector<std::string> kLeftAfterTidying = {"folder.tmp-Ab12Cd", "notes.tmp-Ab12Cd.txt", "outbox", "replays",
                                                    "save.dat",          "settings.txt.tmp-zz"};

TEST(PlayerFiles, TemporaryFilesLeftBehindGoAtStartInBothFolders) {
    TempWorkDir dir;
    std::string own = dir.ownPath("data");
    for (const std::string& folder : {dir.path + "/home", dir.ownPath(""), own}) mkdir(folder.c_str(), 0700);
    leaveStaleFiles("data");
    leaveStaleFiles(own);
    symlink("elsewhere", "data/link.tmp-Ab12Cd");
    // A link to a folder is not followed: what it leads to is not the game's.
    mkdir("elsewhere", 0755);
    writeFileBytes("elsewhere/save.dat.tmp-Ab12Cd", "someone else's");
    symlink((dir.path + "/elsewhere").c_str(), "data/linked");
    kit::tidyPlayerFiles();
    std::vector<std::string> inGameFolder = kLeftAfterTidying;
    inGameFolder.insert(inGameFolder.begin() + 1, {"link.tmp-Ab12Cd", "linked"});
    EXPECT_EQ(sortedFilesIn("data"), inGameFolder);
    EXPECT_EQ(sortedFilesIn(own), kLeftAfterTidying);
    for (const std::string& folder : {std::string("data"), own}) {
        EXPECT_TRUE(sortedFilesIn(folder + "/outbox").empty()) << folder;
        EXPECT_TRUE(sortedFilesIn(folder + "/replays").empty()) << folder;
    }
    EXPECT_EQ(sortedFilesIn("elsewhere"), std::vector<std::string>{"save.dat.tmp-Ab12Cd"});
}

// Another copy holding the files may be writing one of them this moment.
TEST(PlayerFiles, TemporaryFilesOfACopyHoldingTheFilesStay) {
    TempWorkDir dir;
    leaveStaleFiles("data");
    int otherCopy = open("data", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(otherCopy, LOCK_EX), 0);
    kit::tidyPlayerFiles();
    close(otherCopy);
    EXPECT_EQ(readFileBytes("data/save.dat.tmp-Ab12Cd"), savedBytes(1, 1));
    EXPECT_EQ(readFileBytes("data" + kStaleInFolders[0]), "half a game");
    kit::tidyPlayerFiles();
    EXPECT_EQ(sortedFilesIn("data"), kLeftAfterTidying);
}

TEST(PlayerFiles, AWriteLeavesNoTemporaryFile) {
    TempWorkDir dir;
    Hiscores hiscores;
    hiscores.best[0] = 5;
    ASSERT_TRUE(hiscores.save());
    ASSERT_TRUE(writeSettings("data/settings.txt", Settings{true, false}));
    EXPECT_EQ(sortedFilesIn("data"), (std::vector<std::string>{"save.dat", "settings.txt"}));
}

// A link that leads nowhere is replaced by the file itself, whichever of the
// two files it stands for; nothing is made where it points.
struct DanglingCase {
    const char* name;
    const char* file;
};

void PrintTo(const DanglingCase& c, std::ostream* out) { *out << c.name; }

class DanglingLinkTable : public testing::TestWithParam<DanglingCase> {};

TEST_P(DanglingLinkTable, IsReplacedByARegularFile) {
    const DanglingCase& c = GetParam();
    TempWorkDir dir;
    mkdir("elsewhere", 0755);
    std::string target = dir.path + "/elsewhere/" + c.name;
    ASSERT_EQ(symlink(target.c_str(), c.file), 0);
    {
        Hiscores hiscores;
        hiscores.best[0] = 7;
        ASSERT_TRUE(hiscores.save());
    }
    ASSERT_TRUE(writeSettings("data/settings.txt", Settings{true, false}));
    for (const char* file : {"data/save.dat", "data/settings.txt"}) {
        struct stat info;
        ASSERT_EQ(lstat(file, &info), 0) << file;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << file;
    }
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(7, 0));
    EXPECT_EQ(readFileBytes("data/settings.txt"), "fullscreen=1\nmute=0\n");
    EXPECT_TRUE(sortedFilesIn("elsewhere").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DanglingLinkTable,
                         testing::Values(DanglingCase{"SaveFile", "data/save.dat"},
                                         DanglingCase{"SettingsFile", "data/settings.txt"}),
                         CaseName());

// A file the player names (`--verify game.nrp`, a drop on the window) is the
// one at that path: never the file of that name among the player's own,
// which every case has, and never a pipe waited on for a writer.
struct NamedFileCase {
    const char* name;
    void (*make)(const char* path);
    const char* bytes;  // what is read; null when nothing can be
};

void PrintTo(const NamedFileCase& c, std::ostream* out) { *out << c.name; }

class NamedFileTable : public testing::TestWithParam<NamedFileCase> {};

TEST_P(NamedFileTable, IsReadAtItsPathAlone) {
    const NamedFileCase& c = GetParam();
    TempWorkDir dir;
    constexpr const char* kNamed = "game.nrp";
    for (const std::string& folder : {dir.path + "/home", dir.ownPath("")}) mkdir(folder.c_str(), 0700);
    writeFileBytes(dir.ownPath(kNamed), "the player's own");
    c.make(kNamed);
    unsigned char bytes[64];
    const int read = kit::readFileAt(kNamed, bytes, sizeof bytes);
    if (c.bytes == nullptr) {
        EXPECT_EQ(read, -1);
    } else {
        ASSERT_GE(read, 0);
        EXPECT_EQ(std::string(bytes, bytes + read), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, NamedFileTable,
    testing::Values(NamedFileCase{"RegularFile", [](const char* path) { writeFileBytes(path, "named"); }, "named"},
                    NamedFileCase{"EmptyFile", [](const char* path) { writeFileBytes(path, ""); }, ""},
                    NamedFileCase{"Missing", [](const char*) {}, nullptr},
                    NamedFileCase{"Folder", [](const char* path) { mkdir(path, 0755); }, nullptr},
                    NamedFileCase{"PipeWithNoWriter", [](const char* path) { mkfifo(path, 0644); }, nullptr}),
    CaseName());

}  // namespace
