/*
 * Checks how the two best scores are read from and written to the save file, the ring's at index 0
 * and the block game's at index 1. Most tests lay out a file or an obstacle in a temporary working
 * folder, build a Hiscores, which reads at once, then save and compare the raw bytes. The save
 * path is relative, so the TempWorkDir has to come before any Hiscores or file access. Later tests
 * cover the fallback to the player's own folder and the places, limits and permissions that make a
 * write fail.
 */
#include "saves/hiscores.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "fake/by_hand.h"
#include "fake/harness.h"

namespace {

struct SaveCase {
    const char* name;
    // Tells a missing file from an empty one, since fileBytes is empty for both.
    bool fileExists;
    std::string fileBytes;
    int ringBest;
    int blockBest;
    std::string bytesWritten;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace; a
// failure then shows the case's name instead of its raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class SaveFileTable : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveFileTable, ReadsTheBestScoresAndWritesThemBackAsEightBytes) {
    const SaveCase& c = GetParam();
    TempWorkDir dir;
    if (c.fileExists) writeFileBytes(kSaveFile, c.fileBytes);
    {
        Hiscores hiscores;
        EXPECT_EQ(hiscores.best[0], c.ringBest);
        EXPECT_EQ(hiscores.best[1], c.blockBest);
        hiscores.save();
    }
    EXPECT_EQ(readFileBytes(kSaveFile), c.bytesWritten);
}

// Only scores stored whole count: six bytes hold 12 and half of the second score, which reads as
// 0. Each score is stored lowest byte first, so 78 56 34 12 reads as 0x12345678, and four FF bytes
// as -1. The literals with zero bytes need their explicit lengths, or the string would end at the
// first zero. The twenty-byte case proves that a save cuts off what followed the eight bytes.
INSTANTIATE_TEST_SUITE_P(
    Contents, SaveFileTable,
    testing::Values(SaveCase{"NoFile", false, "", 0, 0, savedBytes(0, 0)},
                    SaveCase{"TwoScores", true, savedBytes(12, 345), 12, 345, savedBytes(12, 345)},
                    SaveCase{"Empty", true, "", 0, 0, savedBytes(0, 0)},
                    SaveCase{"ThreeBytes", true, std::string("\x0C\x00\x00", 3), 0, 0, savedBytes(0, 0)},
                    SaveCase{"SixBytes", true, std::string("\x0C\x00\x00\x00\x59\x01", 6), 12, 0, savedBytes(12, 0)},
                    SaveCase{"TwentyBytesShrink", true, savedBytes(12, 345) + std::string(12, '\x7F'), 12, 345,
                             savedBytes(12, 345)},
                    SaveCase{"NegativeKept", true, std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x80", 8), -1, INT_MIN,
                             std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x80", 8)},
                    SaveCase{"HighByteLast", true, std::string("\x78\x56\x34\x12\x01\x02\x03\x04", 8), 0x12345678,
                             0x04030201, std::string("\x78\x56\x34\x12\x01\x02\x03\x04", 8)}),
    CaseName());

TEST(SaveFile, SaveWritesTheValuesInMemoryAtOnce) {
    TempWorkDir dir;
    Hiscores hiscores;
    hiscores.best[0] = 12;
    hiscores.best[1] = 345;
    hiscores.save();
    // Read while the Hiscores is still alive, so the bytes can only come from the explicit save.
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(12, 345));
}

// Another copy of the game wrote the file after this one read it: each
// save keeps, mode by mode, the higher of what is stored now and its own.
struct MergeCase {
    const char* name;
    bool fileExists;
    std::string storedNow;
    int ringBest;  // this copy's, in memory
    int blockBest;
    std::string bytesWritten;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class SaveMergeTable : public testing::TestWithParam<MergeCase> {};

TEST_P(SaveMergeTable, NoSaveLowersABestStoredMeanwhile) {
    const MergeCase& c = GetParam();
    TempWorkDir dir;
    Hiscores hiscores;
    hiscores.best[0] = c.ringBest;
    hiscores.best[1] = c.blockBest;
    // Written after the Hiscores has read, so its memory knows nothing of these scores; only a
    // fresh read inside save can find them.
    if (c.fileExists) writeFileBytes(kSaveFile, c.storedNow);
    EXPECT_TRUE(hiscores.save());
    EXPECT_EQ(readFileBytes(kSaveFile), c.bytesWritten);
    EXPECT_EQ(hiscores.best[0], c.ringBest) << "the values in memory stay as they were";
    EXPECT_EQ(hiscores.best[1], c.blockBest);
}

// The higher score wins for each mode separately: 900 and 5 stored against 50 and 60 give 900 and
// 60. A negative score is compared like any other, so -5 stays over -9 but gives way to 0. From a
// short file only whole scores take part: six bytes still hold the ring's 900, three bytes hold
// nothing.
INSTANTIATE_TEST_SUITE_P(
    StoredMeanwhile, SaveMergeTable,
    testing::Values(MergeCase{"RingHigherStored", true, savedBytes(900, 5), 50, 60, savedBytes(900, 60)},
                    MergeCase{"BlockHigherStored", true, savedBytes(5, 900), 50, 60, savedBytes(50, 900)},
                    MergeCase{"BothLowerStored", true, savedBytes(49, 59), 50, 60, savedBytes(50, 60)},
                    MergeCase{"BothHigherStored", true, savedBytes(51, 61), 50, 60, savedBytes(51, 61)},
                    MergeCase{"NegativeStoredStays", true, savedBytes(-5, -7), -9, -7, savedBytes(-5, -7)},
                    MergeCase{"NegativeStoredBeaten", true, savedBytes(-5, -7), 0, 3, savedBytes(0, 3)},
                    MergeCase{"Missing", false, "", 50, 60, savedBytes(50, 60)},
                    MergeCase{"ShortHoldsTheRingBest", true, savedBytes(900, 900).substr(0, 6), 50, 60,
                              savedBytes(900, 60)},
                    MergeCase{"ShortHoldsNothingWhole", true, savedBytes(900, 900).substr(0, 3), 50, 60,
                              savedBytes(50, 60)},
                    MergeCase{"LongerFileShrinks", true, savedBytes(1, 900) + "extra", 50, 60,
                              savedBytes(50, 900)}),
    CaseName());

// The game's folder cannot take the file: the player's own folder does, and
// is read first from then on.
TEST(SaveFile, AGameFolderThatCannotBeWrittenLeavesTheBestsInThePlayersOwnFolder) {
    TempWorkDir dir(false);
    // A plain file with the folder's name makes every path below it fail, even for root, which
    // permission bits would not stop.
    writeFileBytes("data", "a file where the folder should be");
    {
        Hiscores hiscores;
        hiscores.best[1] = 99;
        EXPECT_TRUE(hiscores.save());
    }
    EXPECT_EQ(readFileBytes(dir.ownPath(kSaveFile)), savedBytes(0, 99));
    // Reads while the obstacle is still there, so the 99 must come from the player's own folder.
    Hiscores again;
    EXPECT_EQ(again.best[1], 99);
}

// Here data is missing and home is a plain file, so the two places fail with different errors.
// Save must try both, report each with its own reason, and return false only then.
TEST(SaveFile, NoPlaceThatCanBeWrittenFailsAndSaysWhy) {
    TempWorkDir dir(false);
    writeFileBytes("home", "a file where the player's data folder should be");
    Hiscores hiscores;
    hiscores.best[1] = 99;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hiscores.save());
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("data/save.dat could not be written: No such file or directory"), std::string::npos) << said;
    EXPECT_NE(said.find("home/nemoris/data/save.dat could not be written: Not a directory"), std::string::npos)
        << said;
}

// A folder in the file's place can be opened by no one for writing, not even root.
TEST(SaveFile, UnwritablePlaceReadsZeroAndSkipsTheWrite) {
    TempWorkDir dir;
    ASSERT_EQ(mkdir(kSaveFile, 0755), 0);
    {
        Hiscores hiscores;
        EXPECT_EQ(hiscores.best[0], 0);
        EXPECT_EQ(hiscores.best[1], 0);
        hiscores.best[0] = 7;
        hiscores.save();
        // A save that could not reach the file leaves the score in memory alone.
        EXPECT_EQ(hiscores.best[0], 7);
    }
    struct stat info;
    ASSERT_EQ(stat(kSaveFile, &info), 0);
    // Still a folder: the save did not put a file in its place.
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// Nothing but the open call can tell a pipe from a file; opening one to read
// must not wait for a writer that never comes.
TEST(SaveFile, NamedPipeInItsPlaceIsNeitherWaitedOnNorWritten) {
    TempWorkDir dir;
    // A plain blocking open for reading would wait here for a writer, so a mistake shows as a test
    // that hangs, not as a failed check.
    ASSERT_EQ(mkfifo(kSaveFile, 0644), 0);
    {
        Hiscores hiscores;
        EXPECT_EQ(hiscores.best[0], 0);
        hiscores.best[0] = 7;
    }
    struct stat info;
    ASSERT_EQ(stat(kSaveFile, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The names come in the order readdir gives them, unsorted; names that begin with a dot are left
// out, which also drops the folder's own two entries. The folder must exist.
std::vector<std::string> filesIn(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder);
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

// A file size limit makes every write past four bytes fail, as a full disk would.
class WritesFailPastFourBytes {
public:
    WritesFailPastFourBytes() {
        getrlimit(RLIMIT_FSIZE, &previous);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an
        // error that save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // Only the soft limit is lowered: an ordinary user may raise it again up to the hard one,
        // which the destructor relies on.
        limit.rlim_cur = 4;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WritesFailPastFourBytes() {
        // The limit goes back before the signal does, so that no write can meet the low limit with
        // the deadly default action in force.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit previous;
};

TEST(SaveFile, FailedWriteKeepsTheOldBestsAndLeavesNoStrayFile) {
    TempWorkDir dir;
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    // Lives outside the block below, so that the 500 it could not store is still in memory for the
    // second save.
    Hiscores hiscores;
    hiscores.best[0] = 500;
    {
        WritesFailPastFourBytes fullDisk;
        EXPECT_FALSE(hiscores.save());
        EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(12, 345));
        // A partly written helper file left beside the save would show up here.
        EXPECT_EQ(filesIn("data"), std::vector<std::string>{"save.dat"});
    }
    EXPECT_TRUE(hiscores.save());
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(500, 345)) << "with room again, the next save goes through";
}

// A umask that allows nothing (the page's file system answers with one) must
// still leave the player a save they can read and write again.
TEST(SaveFile, NewFileIsTheOwnersToReadAndWriteWhateverTheUmask) {
    TempWorkDir dir;
    // Set after the temporary folder is made, which would otherwise be closed to its owner as
    // well. The umask belongs to the whole process, so it is put back before the checks.
    mode_t previous = umask(0777);
    {
        Hiscores hiscores;
        hiscores.best[0] = 7;
        hiscores.save();
    }
    umask(previous);
    struct stat info;
    ASSERT_EQ(stat(kSaveFile, &info), 0);
    // Only the owner's read and write bits are checked; the others may be anything.
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(7, 0));
}

TEST(SaveFile, ReadOnlyFileIsReadAndLeftAlone) {
    TempWorkDir dir;
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    chmod(kSaveFile, 0444);
    // Root passes this check whatever the mode bits say, and the test would prove nothing.
    if (access(kSaveFile, W_OK) == 0) GTEST_SKIP() << "this user may write read-only files";
    {
        Hiscores hiscores;
        EXPECT_EQ(hiscores.best[1], 345);
        hiscores.best[1] = 1000;
    }
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(12, 345));
    EXPECT_EQ(readFileBytes(dir.ownPath(kSaveFile)), "") << "the player's choice, not a place to go around";
}

}  // namespace
