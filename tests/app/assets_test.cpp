/*
 * Checks that the asset table is filled with the right files, sizes and handles, that a file which
 * cannot be loaded ends the program, and that Loading shows something before it reads files. The
 * fake kit stands in for the platform and logs each call as a string, so order is checked by
 * comparing positions in that log. Failing loads run inside EXPECT_EXIT, since they end the
 * process. The last tests drive Loading by hand or through runFrame and read the global table it
 * leaves in `assets`.
 */
#include "app/assets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "fake/fake_kit.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/screens.h"
#include "app/texts.h"
#include "fake/harness.h"

namespace {

// Picks the loads out of the kit's log in the order they were made. rfind with position 0 matches
// only at the start of the call, so "load" covers loadSound, loadImage and loadImageCells alike.
std::vector<std::string> loadCalls() {
    std::vector<std::string> loads;
    for (const std::string& call : fake::calls()) {
        if (call.rfind("load", 0) == 0 || call.rfind("createFont", 0) == 0) loads.push_back(call);
    }
    return loads;
}

TEST(AssetTable, FillsEverySlotInTableOrder) {
    loadFakeAssets();

    // What the title shows and plays first, then the rest.
    const std::vector<std::string> expected = {
        "createFont:HG創英角ﾎﾟｯﾌﾟ体:24:5:3",     "createFont:HG創英角ﾎﾟｯﾌﾟ体:35:5:2",
        "createFont:HG創英角ﾎﾟｯﾌﾟ体:40:2:2",     "createFont:HG創英角ﾎﾟｯﾌﾟ体:80:2:2",
        "loadSound:data/sound/opening.wav:3",    "loadSound:data/sound/shot.wav:3",
        "loadSound:data/sound/button.wav:3",     "loadImageCells:data/image/shooter.png",
        "loadImage:data/image/hand.png",         "loadImage:data/image/arrow.png",
        "loadImageCells:data/image/crow.png",    "loadImageCells:data/image/hawk.png",
        "loadImageCells:data/image/life.png",    "loadImage:data/image/back.png",
        "loadImageCells:data/image/ring.png",    "loadSound:data/sound/game.wav:3",
        "loadSound:data/sound/hit1.wav:3",       "loadSound:data/sound/hit2.wav:3",
        "loadSound:data/sound/hit3.wav:3",       "loadSound:data/sound/hit4.wav:3",
        "loadSound:data/sound/miss.wav:3",       "loadSound:data/sound/lvup.wav:3",
        "loadSound:data/sound/gameover.wav:3",   "loadSound:data/sound/ring.wav:3",
        "loadSound:data/sound/gameclear.wav:3",  "createFont:HG創英角ﾎﾟｯﾌﾟ体:25:2:3",
        "createFont:HG創英角ﾎﾟｯﾌﾟ体:30:2:3",     "createFont:HG創英角ﾎﾟｯﾌﾟ体:35:2:3",
        "createFont:HG創英角ﾎﾟｯﾌﾟ体:70:4:2",     "createFont:HG創英角ﾎﾟｯﾌﾟ体:24:3:2"};
    // The whole lists are compared, so a load that is missing, doubled, added or out of order
    // fails here.
    EXPECT_EQ(loadCalls(), expected);
    EXPECT_EQ(assets->colCombo, kit::color(255, 80, 0));
    // The order of calls would not show two handles stored in each other's slots, so a few slots
    // are traced back to what they were loaded from.
    EXPECT_EQ(fake::pathOf(assets->sndGameclear), "data/sound/gameclear.wav");
    EXPECT_EQ(fake::fontSize(assets->fontLogo), 80);
}

TEST(AssetTable, CellsCarryTheCellSizeAndWholeImagesTheirOwn) {
    fake::reset();
    // Neither side is 64, so the cell size expected below cannot have come from the size of the
    // whole image.
    fake::setImageSize("data/image/crow.png", 300, 70);
    fake::setImageSize("data/image/hand.png", 17, 13);
    AssetTable table{};
    fillAssetTable(table);

    for (int cell = 0; cell < kBirdCells; ++cell) {
        EXPECT_EQ(fake::cellOf(table.imgCrow[cell].handle), cell);
        EXPECT_EQ(table.imgCrow[cell].width, 64);
        EXPECT_EQ(table.imgCrow[cell].height, 64);
    }
    // Both parts come from one sheet, so only the cell number tells them apart.
    EXPECT_EQ(fake::cellOf(table.imgShooterArm.handle), 0);
    EXPECT_EQ(fake::cellOf(table.imgShooterBody.handle), 1);
    EXPECT_EQ(fake::cellOf(table.imgRingFront.handle), 0);
    EXPECT_EQ(fake::cellOf(table.imgRingBack.handle), 1);
    EXPECT_EQ(fake::cellOf(table.imgLifeOff.handle), 1);
    EXPECT_EQ(table.imgHand.width, 17);
    EXPECT_EQ(table.imgHand.height, 13);
}

struct LoadFailure {
    const char* path;
    bool tooSmall;  // present, but smaller than its cells
    // A regular expression searched for in the child's standard error, hence the escaped dots.
    const char* message;
};

class AssetLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(AssetLoadFailure, ShowsTheFileAndEndsWithExitCodeOne) {
    const LoadFailure& failure = GetParam();
    // The block runs in a child process, so the failure set up there cannot reach later tests. If
    // fillAssetTable returned instead of exiting, the test would fail.
    EXPECT_EXIT(
        {
            fake::reset();
            if (failure.tooSmall) {
                // High enough for a cell of 64, but 200 across holds only three whole ones (192);
                // the 300 used for the crow above holds four and loads.
                fake::setImageSize(failure.path, 200, 64);
            } else {
                fake::failLoad(failure.path);
            }
            AssetTable table{};
            fillAssetTable(table);
        },
        ::testing::ExitedWithCode(1), failure.message);
}

// Matched on the ASCII tail; the Japanese head is checked byte for byte below.
INSTANTIATE_TEST_SUITE_P(
    EachKind, AssetLoadFailure,
    ::testing::Values(LoadFailure{"data/image/shooter.png", false, "\n\nfile = data/image/shooter\\.png"},
                      LoadFailure{"data/image/back.png", false, "\n\nfile = data/image/back\\.png"},
                      LoadFailure{"data/image/crow.png", true, "\n\nfile = data/image/crow\\.png"},
                      LoadFailure{"data/sound/ring.wav", false, "\n\nfile = data/sound/ring\\.wav"}),
    [](const ::testing::TestParamInfo<LoadFailure>& failure) {
        // Test names may hold only letters, digits and underscores: data/image/crow.png becomes
        // data_image_crow_png_too_small.
        std::string name = failure.param.path;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name + (failure.param.tooSmall ? "_too_small" : "_missing");
    });

TEST(AssetLoadFailureBox, NamesTheKindOfFileInTheGamesOwnWords) {
    EXPECT_EXIT(
        {
            fake::reset();
            fake::failLoad("data/sound/ring.wav");
            AssetTable table{};
            fillAssetTable(table);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr("サウンド読み込みエラー\n\nfile = data/sound/ring.wav\n"));
    EXPECT_EXIT(
        {
            fake::reset();
            fake::failLoad("data/image/ring.png");
            AssetTable table{};
            fillAssetTable(table);
        },
        ::testing::ExitedWithCode(1), ::testing::HasSubstr("画像読み込みエラー\n\nfile = data/image/ring.png\n"));
}

// A new screen on each call, which returns its own `next` from update; the caller must delete it.
Scene* makeMarker() { static struct Marker : Scene{Scene * update() override{return next; }
}  // namespace
*marker = nullptr;
marker = new Marker;
return marker;
}

TEST(Loading, ShowsItsMessageBeforeLoadingThenHandsOver) {
    fake::reset();
    // Cleared so that a table left by an earlier test cannot pass for the one Loading makes.
    assets = nullptr;
    Scene* loading = new Loading(makeMarker);

    Scene* next = loading->update();

    const fake::DrawCall* message = fake::findText("Now Loading..");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->kind, fake::Draw::DefaultText);
    EXPECT_EQ(message->x, 20);
    EXPECT_EQ(message->y, 20);
    EXPECT_EQ(message->color, kit::color(0, 0, 0));
    ASSERT_GE(fake::calls().size(), 2u);
    EXPECT_EQ(fake::calls()[0], "present");
    EXPECT_EQ(fake::calls()[1], "createFont:HG創英角ﾎﾟｯﾌﾟ体:24:5:3");
    ASSERT_NE(assets, nullptr);
    EXPECT_TRUE(assetsComplete()) << "a screen other than the title has every file before it begins";
    EXPECT_EQ(fake::pathOf(assets->sndGame), "data/sound/game.wav");
    EXPECT_NE(next, loading);
    EXPECT_EQ(loading->next, next);
    // update was called directly, without runFrame to delete the screen left behind, so both are
    // deleted here.
    delete next;
    delete loading;
}

// The title's first frame is on screen before the files of play are read,
// and they are read before the title takes a click: here one let go over
// the ring mode as the title first shows.
TEST(Loading, ShowsTheTitleBeforeReadingTheFilesOfPlay) {
    fake::reset();
    input = InputState{};
    Scene* current = new Loading(makeTitleScreen);
    startFramePacer();
    // The button goes down in the first frame and is up at the same point in the second, which
    // makes a whole click across the title's arrival.
    fake::placeMouse(400, 290, kit::kMouseLeft);
    ASSERT_TRUE(runFrame(current));
    EXPECT_FALSE(assetsComplete());
    for (const std::string& call : loadCalls()) EXPECT_EQ(call.rfind("loadImage", 0), std::string::npos) << call;
    EXPECT_EQ(assets->sndGame, -1) << "a sound not yet loaded is none, which the kit ignores";
    EXPECT_EQ(assets->imgFrozenField, -1);

    // Drops the first frame's calls, so that the "present" found below belongs to the second
    // frame.
    fake::clearCalls();
    fake::placeMouse(400, 290);
    Scene* title = current;
    ASSERT_TRUE(runFrame(current));
    EXPECT_EQ(current, title) << "the click let go before the title showed chose nothing";
    const fake::DrawCall* block = fake::findText(tr("ブロックモード"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->color, kit::color(0, 0, 0)) << "its entries are shown as the pointer points at them";
    const std::vector<std::string>& calls = fake::calls();
    const auto present = std::find(calls.begin(), calls.end(), "present");
    const auto firstImage = std::find(calls.begin(), calls.end(), "loadImageCells:data/image/shooter.png");
    ASSERT_NE(firstImage, calls.end());
    // Without any present the iterator would be the end, which lies past firstImage, so that fails
    // here too.
    EXPECT_LT(present, firstImage);
    EXPECT_TRUE(assetsComplete());
    EXPECT_EQ(fake::pathOf(assets->sndGame), "data/sound/game.wav");

    ScreenDriver driver(current);
    // The same point as before: only the loading in between makes the difference.
    EXPECT_TRUE(driver.click(400, 290));
    EXPECT_NE(driver.current, title) << "now the title takes the click";
}

TEST(Loading, ABrokenFileOfPlayEndsTheGameBeforeTheTitleTakesAClick) {
    // The first frame reads no images and so passes; the second reads the files of play and meets
    // the broken one, with no click made.
    EXPECT_EXIT(
        {
            fake::reset();
            fake::failLoad("data/image/back.png");
            Scene* current = new Loading(makeTitleScreen);
            startFramePacer();
            runFrame(current);
            runFrame(current);
        },
        ::testing::ExitedWithCode(1), "\n\nfile = data/image/back\\.png");
}

}  // namespace
