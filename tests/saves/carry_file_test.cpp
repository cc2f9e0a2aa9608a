/*
 * Checks the file that carries a player's best scores and best replays from one copy of the game
 * to another. Helpers build such files in memory with encodeCarryFile or spoil chosen bytes of
 * them, and the tests decode them, import them or compare them with an export. Tests that touch
 * the player's files work in a temporary directory and compare whole file contents, so a partial
 * import shows. The last group drives the title screen by key, dropped file and page control
 * through the fake kit. A save has to be written before Hiscores or Title is made wherever a test
 * counts on its bests being in memory.
 */
#include "saves/carry_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fake/by_hand.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "saves/hiscores.h"
#include "saves/replay_files.h"

namespace {

// Games recorded in a real window: a ring game of 210 and a block game of 396.
const std::string kRingReplay = NEMORIS_REPLAYS "/ring-cleared.nrp";
const std::string kBlockReplay = NEMORIS_REPLAYS "/block-combo.nrp";
// These have to match the recordings: a carried best must be the score of its replay. The ring
// game is taken with 210 and refused as BrokenReplay with 211.
constexpr int kRingReplayScore = 210;
constexpr int kBlockReplayScore = 396;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Index 0 is the ring mode and index 1 the block mode. An empty path leaves that mode's replay
// empty, which is a valid state: a best may travel without its game.
CarriedData carried(int ringBest, int blockBest, const std::string& ringReplay = "",
                    const std::string& blockReplay = "") {
    CarriedData data{{ringBest, blockBest}, {}};
    if (!ringReplay.empty()) data.bestReplay[0] = bytesOf(readFileBytes(ringReplay));
    if (!blockReplay.empty()) data.bestReplay[1] = bytesOf(readFileBytes(blockReplay));
    return data;
}

std::string carryFile(const CarriedData& data) { return textOf(encodeCarryFile(data)); }

// The file's checksum made anew over its bytes, as a writer that changed them would.
std::string withChecksumRedone(const std::string& file) {
    // The last four bytes are the old checksum, so the file must hold at least four. Redoing it
    // lets a case reach the check it is about instead of stopping at Damaged.
    std::string body = file.substr(0, file.size() - 4);
    std::uint32_t value = 0xFFFFFFFFu;
    // The byte has to be unsigned: a signed char of 0x80 or more would spread its sign over the
    // upper 24 bits and give another checksum.
    for (unsigned char byte : body) {
        value ^= byte;
        // One step for each bit, lowest first: a set low bit is shifted out and the polynomial
        // mixed in, a clear one is only shifted out.
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    }
    value ^= 0xFFFFFFFFu;
    // Lowest byte first, whatever the machine's own order: 0x12345678 is appended as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) body += static_cast<char>(value >> shift);
    return body;
}

// With no replays the file is 30 bytes: eight of name, two of format number, eight for the two
// bests, four for each replay's size (zero here) and four of checksum. The bad files below rely on
// these offsets: 8 is the format, 10 the first byte of the bests, 21 the top byte of the ring
// replay's size.
TEST(CarryFile, HoldsTheBestsAndReplaysInBytesThatEveryPlatformReadsAlike) {
    // Checked against zlib's crc32 of the first 26 bytes.
    const std::string expected = std::string("NEMORISD\x01\x00", 10) + savedBytes(12, 345) + std::string(8, '\0') +
                                 std::string("\x83\x8d\x19\x7e", 4);
    EXPECT_EQ(carryFile(carried(12, 345)), expected);

    // The same format with both replays in it, read back through the decoder, so the two
    // directions are held against each other and not only against fixed bytes.
    const std::string file = carryFile(carried(kRingReplayScore, kBlockReplayScore, kRingReplay, kBlockReplay));
    CarriedData read{};
    ASSERT_EQ(decodeCarryFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), read),
              CarryProblem::None);
    EXPECT_EQ(read.best[0], kRingReplayScore);
    EXPECT_EQ(read.best[1], kBlockReplayScore);
    EXPECT_EQ(textOf(read.bestReplay[0]), readFileBytes(kRingReplay));
    EXPECT_EQ(textOf(read.bestReplay[1]), readFileBytes(kBlockReplay));
}

// The player's files as a test leaves them: compared before and after an
// import that must change nothing.
std::string playerFiles() {
    // A file that does not exist adds nothing between the bars, so one created by mistake changes
    // the result just as an altered one does.
    return readFileBytes(kSaveFile) + "|" + readFileBytes(bestReplayPath(GameMode::Ring)) + "|" +
           readFileBytes(bestReplayPath(GameMode::Block));
}

struct BadFileCase {
    const char* name;
    // A function and not a finished string: the table is built when the tests are registered,
    // while the recordings are read only once a case runs.
    std::string (*make)();
    CarryProblem problem;
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

// Both bests are above the 7 and 8 stored in the refusal test, and only the ring one brings its
// game.
std::string goodFile() { return carryFile(carried(kRingReplayScore, 5000, kRingReplay)); }
// Flipping one bit is certain to change the byte, whatever it was. The position must lie inside
// the file, since the index is not checked. The copy taken by value leaves the caller's file
// alone.
std::string flipped(std::string file, std::size_t at) {
    file[at] = static_cast<char>(file[at] ^ 0x20);
    return file;
}

// The cases also pin which reason wins. Four bytes that match the start of the name are Truncated,
// not Foreign, and a file cut short is Truncated although its checksum cannot match either.
// Damaged is left for files of full length whose bytes disagree.
const BadFileCase kBadFiles[] = {
    {"Empty", [] { return std::string(); }, CarryProblem::Empty},
    {"HalfTheName", [] { return goodFile().substr(0, 4); }, CarryProblem::Truncated},
    {"NoBests", [] { return goodFile().substr(0, 14); }, CarryProblem::Truncated},
    {"CutInTheReplay", [] { return goodFile().substr(0, 200); }, CarryProblem::Truncated},
    {"NoChecksum",
     [] {
         const std::string f = goodFile();
         return f.substr(0, f.size() - 4);
     },
     CarryProblem::Truncated},
    {"AReplayFile", [] { return readFileBytes(kRingReplay); }, CarryProblem::Foreign},
    {"APicture", [] { return std::string("\x89PNG\r\n\x1a\n and the rest", 22); }, CarryProblem::Foreign},
    {"AnotherGamesSave", [] { return savedBytes(900, 900); }, CarryProblem::Foreign},
    {"NewerFormat", [] { return withChecksumRedone(flipped(goodFile(), 8)); }, CarryProblem::Newer},
    {"BestChanged", [] { return flipped(goodFile(), 10); }, CarryProblem::Damaged},
    {"ReplayByteChanged", [] { return flipped(goodFile(), 300); }, CarryProblem::Damaged},
    {"ChecksumChanged",
     [] {
         const std::string f = goodFile();
         return flipped(f, f.size() - 1);
     },
     CarryProblem::Damaged},
    {"BytesAfterIt", [] { return goodFile() + "more"; }, CarryProblem::Damaged},
    {"ReplaySizeBeyondAnyReplay",
     [] {
         // Without replays the ring size sits at bytes 18 to 21, lowest first, so 0x7f in the last
         // makes it 0x7f000000, or 2130706432. The checksum is redone so that the size alone is
         // wrong.
         std::string f = carryFile(carried(1, 2));
         f[21] = '\x7f';  // the ring replay's size, 2 GB
         return withChecksumRedone(f);
     },
     CarryProblem::Damaged},
    {"Huge", [] { return goodFile() + std::string(static_cast<std::size_t>(kLargestCarryFileBytes), '\0'); },
     CarryProblem::TooLarge},
    {"ReplayOfAnotherScore", [] { return carryFile(carried(kRingReplayScore + 1, 0, kRingReplay)); },
     CarryProblem::BrokenReplay},
    {"ReplayOfTheOtherMode", [] { return carryFile(carried(kBlockReplayScore, 0, kBlockReplay)); },
     CarryProblem::BrokenReplay},
};

class BadCarryFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadCarryFile, IsRefusedWithItsReasonAndChangesNothing) {
    const BadFileCase& c = GetParam();
    TempWorkDir dir;
    // Low bests make a wrong import visible: if a spoiled copy of the good file were taken, 7 and
    // 8 would rise to 210 and 5000. There is no ring replay yet, so writing one would show too.
    writeFileBytes(kSaveFile, savedBytes(7, 8));
    ASSERT_TRUE(kit::makePlayerFolder("data/replays"));
    writeFileBytes(bestReplayPath(GameMode::Block), "the block best's game");
    const std::string before = playerFiles();
    writeFileBytes("carried.dat", c.make());

    // Made after the save is written, as it reads its bests from there; the 7 and 8 expected below
    // depend on it.
    Hiscores bests;
    const CarryImport outcome = importCarryFile("carried.dat", false, bests);
    EXPECT_EQ(outcome.problem, c.problem);
    EXPECT_EQ(outcome.raised, 0);
    EXPECT_EQ(bests.best[0], 7);
    EXPECT_EQ(bests.best[1], 8);
    EXPECT_EQ(playerFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, BadCarryFile, testing::ValuesIn(kBadFiles), CaseName());

// Two players' bests meet as two copies of the game meet: each mode's the
// higher, a replay only with the higher best it is the game of.
struct MergeCase {
    // The fields are filled by position: the bests here, the bests carried, then what must remain.
    // The last counts the modes whose best went up, so 300 against 210 and 50 against 60 gives 1.
    const char* name;
    int storedRing, storedBlock;
    int carriedRing, carriedBlock;
    bool carriesRingReplay;
    int keptRing, keptBlock;
    bool ringReplayTaken;
    int raised;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class CarryMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(CarryMerge, KeepsTheHigherBestOfEachModeAndItsGame) {
    const MergeCase& c = GetParam();
    TempWorkDir dir;
    writeFileBytes(kSaveFile, savedBytes(c.storedRing, c.storedBlock));
    ASSERT_TRUE(kit::makePlayerFolder("data/replays"));
    // Not a real replay, only a text that can be told from the recording, to show whether the file
    // was replaced.
    writeFileBytes(bestReplayPath(GameMode::Ring), "the ring best's game here");
    const std::string file = carryFile(carried(c.carriedRing, c.carriedBlock, c.carriesRingReplay ? kRingReplay : ""));

    Hiscores bests;
    const CarryImport outcome =
        importPlayerData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), bests);
    EXPECT_EQ(outcome.problem, CarryProblem::None);
    EXPECT_EQ(outcome.raised, c.raised);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(c.keptRing, c.keptBlock));
    EXPECT_EQ(bests.best[0], c.keptRing);
    EXPECT_EQ(bests.best[1], c.keptBlock);
    EXPECT_EQ(readFileBytes(bestReplayPath(GameMode::Ring)),
              c.ringReplayTaken ? readFileBytes(kRingReplay) : "the ring best's game here");
}

INSTANTIATE_TEST_SUITE_P(
    Bests, CarryMerge,
    testing::Values(MergeCase{"BothHigherCarried", 100, 50, kRingReplayScore, 60, true, kRingReplayScore, 60, true, 2},
                    MergeCase{"BothLowerCarried", 300, 500, kRingReplayScore, 60, true, 300, 500, false, 0},
                    MergeCase{"OneOfEach", 300, 50, kRingReplayScore, 60, true, 300, 60, false, 1},
                    MergeCase{"EqualBestKeepsItsOwnGame", kRingReplayScore, 50, kRingReplayScore, 0, true,
                              kRingReplayScore, 50, false, 0},
                    MergeCase{"HigherWithoutAReplayKeepsTheGameHere", 100, 50, 150, 0, false, 150, 50, false, 1},
                    MergeCase{"NegativeNeverRaises", 0, 0, -5, -1, false, 0, 0, false, 0}),
    CaseName());

// Another copy of the game saved a higher best after this one read the file.
TEST(CarryImport, ABestWrittenMeanwhileByAnotherCopyIsKept) {
    TempWorkDir dir;
    Hiscores bests;  // reads no file: both 0
    // Memory now says 0 and 0 while the file says 0 and 900. The import has to compare with the
    // file: measured against memory, the carried 600 would count as a raise and overwrite 900.
    writeFileBytes(kSaveFile, savedBytes(0, 900));
    const std::string file = carryFile(carried(kRingReplayScore, 600, kRingReplay));
    const CarryImport outcome =
        importPlayerData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), bests);
    EXPECT_EQ(outcome.raised, 1);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(kRingReplayScore, 900));
}

TEST(CarryImport, FilesThatCannotTakeItChangeNothingAndSaySo) {
    TempWorkDir dir;
    // A directory in the save file's place makes writing it fail, and the plain file named home
    // does the same for the replay's folder.
    ASSERT_EQ(mkdir(kSaveFile, 0755), 0);
    writeFileBytes("home", "a file where the player's data folder should be");
    Hiscores bests;
    const std::string file = carryFile(carried(kRingReplayScore, 0, kRingReplay));
    // Catches what the failed writes print; the matching call after the import ends the capture
    // and drops the text.
    testing::internal::CaptureStderr();
    const CarryImport outcome =
        importPlayerData(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), bests);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.problem, CarryProblem::NotSaved);
    // The best in memory must not run ahead of the file: 210 was carried, but it could not be
    // saved.
    EXPECT_EQ(bests.best[0], 0);
    EXPECT_EQ(readFileBytes(bestReplayPath(GameMode::Ring)), "");
}

// The export carries a best replay only while it is the game of its best:
// after an import of a higher best without its game, the game here is not it.
TEST(CarryExport, CarriesTheBestsAndOnlyTheReplaysOfThem) {
    TempWorkDir dir;
    writeFileBytes(kSaveFile, savedBytes(kRingReplayScore, 5000));
    ASSERT_TRUE(kit::makePlayerFolder("data/replays"));
    writeFileBytes(bestReplayPath(GameMode::Ring), readFileBytes(kRingReplay));
    // The block recording scores 396 and the stored best is 5000, so the export has to leave it
    // out; the ring recording matches its 210 and goes along.
    writeFileBytes(bestReplayPath(GameMode::Block), readFileBytes(kBlockReplay));
    Hiscores bests;
    ASSERT_TRUE(exportPlayerData(bests));
    EXPECT_EQ(readFileBytes(kCarryFilePath), carryFile(carried(kRingReplayScore, 5000, kRingReplay)));
}

class CarryOnTheTitle : public FreshStartTest {
protected:
    TempWorkDir dir;

    // The second frame lets the title see the key up again, so that tapping the same key twice
    // counts as two presses.
    static void tap(ScreenDriver& driver, int key) {
        fake::setKey(key, true);
        driver.frame();
        fake::setKey(key, false);
        driver.frame();
    }
};

TEST_F(CarryOnTheTitle, EWritesTheFileBesideTheSaveAndSaysWhere) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    ScreenDriver driver(new Title);
    driver.frame();
    tap(driver, kit::kKeyE);
    EXPECT_EQ(readFileBytes(kCarryFilePath), carryFile(carried(12, 345)));
    EXPECT_NE(fake::findText("データを書き出しました:"), nullptr);
    const fake::DrawCall* place = fake::findTextAt(20, 565);
    // Stops the test here when no text was drawn at that spot, because the next line reads through
    // the pointer.
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->text, dir.path + "/" + kCarryFilePath);
}

TEST_F(CarryOnTheTitle, ITakesTheFileBesideTheSaveAndTheBarShowsTheNewBest) {
    writeFileBytes(kSaveFile, savedBytes(12, 345));
    ScreenDriver driver(new Title);
    driver.frame();
    tap(driver, kit::kKeyI);
    // The bar says that there is no file to read. The title stays usable, and the same key works
    // once the file is there.
    EXPECT_NE(fake::findText("読み込むファイルがありません:"), nullptr);

    writeFileBytes(kCarryFilePath, carryFile(carried(kRingReplayScore, 0, kRingReplay)));
    tap(driver, kit::kKeyI);
    EXPECT_NE(fake::findText("データを読み込みました"), nullptr);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(kRingReplayScore, 345));
    EXPECT_EQ(readFileBytes(bestReplayPath(GameMode::Ring)), readFileBytes(kRingReplay));
}

TEST_F(CarryOnTheTitle, ADroppedFileIsTakenInAndABrokenOneNamedOnTheBar) {
    ScreenDriver driver(new Title);
    driver.frame();
    // The checksum is left stale here, so the message about a newer version also shows that the
    // format number is judged before the checksum.
    writeFileBytes("newer.dat", flipped(carryFile(carried(1, 2)), 8));
    fake::dropFile("newer.dat");
    driver.frame();
    EXPECT_NE(fake::findText("データを読み込めません: 新しい版のネモリスのデータです"), nullptr);
    EXPECT_EQ(readFileBytes(kSaveFile), "");

    writeFileBytes("carried.dat", carryFile(carried(0, kBlockReplayScore, "", kBlockReplay)));
    fake::dropFile("carried.dat");
    driver.frame();
    // Dropping a file can also lead away from the title, so the current scene is asked for again
    // after the frame; the cast gives null for any other scene.
    EXPECT_NE(dynamic_cast<Title*>(driver.current), nullptr) << "taken in, not watched";
    EXPECT_NE(fake::findText("データを読み込みました"), nullptr);
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, kBlockReplayScore));
}

// The page's import control: its picker's file is taken in, and a refusal
// is said under the picture as well, until the next file is taken.
TEST_F(CarryOnTheTitle, AFileChosenOnThePageIsTakenInAndARefusalSaidUnderThePicture) {
    // Held by pointer so that the title can be destroyed before the test ends, for the last check.
    // The controls are offered as soon as the title is made, before its first frame.
    auto driver = std::make_unique<ScreenDriver>(new Title);
    EXPECT_TRUE(fake::dataControlsOffered());
    driver->frame();
    writeFileBytes("chosen.dat", "");
    fake::chooseFile("chosen.dat");
    driver->frame();
    EXPECT_EQ(fake::underPicture(), "データを読み込めません: ファイルが空です");

    writeFileBytes("chosen.dat", carryFile(carried(0, kBlockReplayScore, "", kBlockReplay)));
    fake::chooseFile("chosen.dat");
    driver->frame();
    EXPECT_EQ(fake::underPicture(), "");
    EXPECT_EQ(readFileBytes(kSaveFile), savedBytes(0, kBlockReplayScore));
    EXPECT_EQ(readFileBytes(bestReplayPath(GameMode::Block)), readFileBytes(kBlockReplay));
    driver.reset();
    EXPECT_FALSE(fake::dataControlsOffered()) << "the controls are offered with the title gone";
}

}  // namespace
