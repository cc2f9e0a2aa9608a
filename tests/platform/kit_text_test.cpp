// Shift-JIS texts in Japanese faces: conversion, width, edge and the cache.
#include "kit_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/catalogues.h"

namespace {

constexpr const char* kGameFace = "HG創英角ﾎﾟｯﾌﾟ体";
constexpr int kAntialiased = kit::kFontAntialiased;
constexpr int kEdged = kit::kFontAntialiased | kit::kFontEdged;

void clearTo(int r, int g, int b) { kit::fillBox(0, 0, 800, 600, kit::color(r, g, b)); }

// Columns and rows of the area that differs from the background colour.
struct Ink {
    // The starting values are those of an empty area: `right` stays -1 when no pixel differs,
    // which the tests use to tell ink from none.
    int left = 10000;
    int top = 10000;
    int right = -1;
    int bottom = -1;
};

// `right` and `bottom` are exclusive as arguments but inclusive in the result, so ink in the
// single pixel (5, 7) gives 5, 7, 5, 7. `background` is 0xRRGGBB, as `readPixel` returns it.
Ink inkIn(int left, int top, int right, int bottom, std::uint32_t background) {
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (kit::sdl::readPixel(x, y) == background) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

}  // namespace

TEST_F(KitTest, ShiftJisTextsBecomeUtf8) {
    struct Case {
        const char* text;
        int bytes;
        const char* utf8;
    };
    // The plain literals have to reach the compiler's output as Shift-JIS: a full-width character
    // takes two bytes and a half-width kana one, so the face name is 2 + 6 + 5 + 2 = 15 bytes.
    // With 3 bytes of the first text, the third is only half a character.
    const Case cases[] = {
        {"ネモリス", 8, u8"ネモリス"}, {"×16", 4, u8"×16"},
        {"センス○", 8, u8"センス○"},   {"HG創英角ﾎﾟｯﾌﾟ体", 15, u8"HG創英角ﾎﾟｯﾌﾟ体"},
        {"ネモリス", 4, u8"ネモ"},     {"ネモリス", 3, u8"ネ"},  // the cut lead byte is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_STREQ(kit::sdl::toUtf8(c.text, static_cast<std::size_t>(c.bytes)), c.utf8);
    }
}

TEST_F(KitTest, TheGameFaceFallsToAJapanesePopFace) {
    int font = kit::createFont(kGameFace, 24, 5, kEdged);
    ASSERT_GE(font, 0);
    // The face asked for is replaced by another, so the file that was really opened is what
    // counts.
    EXPECT_NE(std::strstr(kit::sdl::fontFile(font), "RocknRoll"), nullptr) << kit::sdl::fontFile(font);
    EXPECT_TRUE(kit::sdl::fontHasGlyphs(font, u8"ネモリス×○弓道部部長ﾎﾟｯﾌﾟ"));
}

TEST_F(KitTest, TheDefaultTextIsAJapaneseGothicWithoutAntialiasing) {
    clearTo(255, 255, 255);
    kit::drawDefaultText(20, 20, "Now Loading..", kit::color(0, 0, 0));
    kit::drawDefaultText(20, 60, "画像読み込みエラー", kit::color(0, 0, 0));
    for (int top : {20, 60}) {
        SCOPED_TRACE(top);
        // The window reaches beyond the 16-pixel cell above and below, so ink that strays out of
        // it is seen and not cut off.
        Ink ink = inkIn(0, top - 2, 400, top + 20, 0xFFFFFFu);
        EXPECT_GE(ink.left, 20);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, top + 16);
        EXPECT_GT(ink.right, 80);
    }
    for (int y = 18; y < 40; ++y) {
        for (int x = 18; x < 200; ++x) {
            std::uint32_t pixel = kit::sdl::readPixel(x, y);
            // Smoothed glyphs would leave greys between the two colours. An assertion ends the
            // test at the first such pixel instead of reporting thousands.
            ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFFu) << x << ", " << y;
        }
    }
}

TEST_F(KitTest, ASizeIsTheCellHeightInPixels) {
    int font = kit::createFont(kGameFace, 70, 4, kAntialiased);
    ASSERT_GE(font, 0);
    clearTo(255, 255, 255);
    kit::drawText(100, 100, "ネモリス", kit::color(0, 0, 0), font);
    // A size of 70 drawn at 100 may fill rows 100 to 169. The area is larger on all sides to catch
    // overflow, and the last check demands ink taller than half the cell, so that a shrunken text
    // fails too.
    Ink ink = inkIn(90, 90, 500, 200, 0xFFFFFFu);
    EXPECT_GE(ink.top, 100);
    EXPECT_LT(ink.bottom, 170);
    EXPECT_GT(ink.bottom - ink.top, 35);
}

TEST_F(KitTest, TheWidthOfSomeBytesIsTheWidthDrawn) {
    int font = kit::createFont(kGameFace, 40, 2, kAntialiased);
    ASSERT_GE(font, 0);
    const char* texts[] = {"リトライ", "×16", "Now Loading.."};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        int width = kit::textWidth(text, static_cast<int>(std::strlen(text)), font);
        clearTo(255, 255, 255);
        kit::drawText(100, 100, text, kit::color(0, 0, 0), font);
        Ink ink = inkIn(80, 90, 700, 150, 0xFFFFFFu);
        EXPECT_GE(ink.left, 100);
        EXPECT_LT(ink.right, 100 + width);
        // The width includes the blank space after the last glyph, so the ink may end a little
        // before it, but by less than 12 pixels.
        EXPECT_GT(ink.right, 100 + width - 12);
    }
    // The first bytes measure the same as a text of just those bytes.
    EXPECT_EQ(kit::textWidth("×16", 2, font), kit::textWidth("×", 2, font));
    // The count is in bytes, not characters: 6 bytes are the three kana, and the last two bytes
    // are the circle.
    EXPECT_EQ(kit::textWidth("センス○", 6, font), kit::textWidth("センス", 6, font));
    EXPECT_LT(kit::textWidth("センス○", 6, font), kit::textWidth("センス○", 8, font));
    EXPECT_EQ(kit::textWidth("センス○", 0, font), 0);
}

TEST_F(KitTest, AnEdgedFontDrawsABlackEdgeUnderTheFill) {
    int edged = kit::createFont(kGameFace, 30, 2, kEdged);
    int plain = kit::createFont(kGameFace, 30, 2, kAntialiased);
    ASSERT_GE(edged, 0);
    ASSERT_GE(plain, 0);
    auto countColours = [](int& white, int& black) {
        white = 0;
        black = 0;
        for (int y = 95; y < 140; ++y) {
            for (int x = 95; x < 200; ++x) {
                std::uint32_t pixel = kit::sdl::readPixel(x, y);
                white += pixel == 0xFFFFFFu ? 1 : 0;
                // Smoothed edge pixels are seldom pure black, so each channel may go up to 0x2F.
                // The grey background at 0x80 and the white fill stay well outside.
                bool dark = (pixel >> 16) < 0x30u && ((pixel >> 8) & 0xFFu) < 0x30u && (pixel & 0xFFu) < 0x30u;
                black += dark ? 1 : 0;
            }
        }
    };
    int white = 0;
    int black = 0;
    clearTo(128, 128, 128);
    kit::drawText(100, 100, "×16", kit::color(255, 255, 255), plain);
    // The box of the plain text is the reference that the edge is measured against at the end.
    Ink fill = inkIn(95, 95, 200, 140, 0x808080u);
    countColours(white, black);
    EXPECT_GT(white, 20);
    EXPECT_EQ(black, 0);

    clearTo(128, 128, 128);
    kit::drawText(100, 100, "×16", kit::color(255, 255, 255), edged);
    countColours(white, black);
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20);

    // The edge alone rings the fill on every side (antialiasing may hide a
    // faint pixel of either).
    clearTo(128, 128, 128);
    // The fill has the colour of the background and vanishes in it, so what `inkIn` finds is the
    // edge alone. It must reach one or two pixels beyond the fill on each side.
    kit::drawText(100, 100, "×16", kit::color(128, 128, 128), edged);
    Ink edge = inkIn(95, 95, 200, 140, 0x808080u);
    EXPECT_LT(edge.left, fill.left);
    EXPECT_GE(edge.left, fill.left - 2);
    EXPECT_GT(edge.right, fill.right);
    EXPECT_LE(edge.right, fill.right + 2);
    EXPECT_LT(edge.top, fill.top);
    EXPECT_GE(edge.top, fill.top - 2);
    EXPECT_GT(edge.bottom, fill.bottom);
    EXPECT_LE(edge.bottom, fill.bottom + 2);
}

TEST_F(KitTest, ASteadyFrameRendersNoText) {
    int font = kit::createFont(kGameFace, 24, 5, kEdged);
    ASSERT_GE(font, 0);
    auto frame = [font](int score) {
        kit::drawText(10, 10, "スコア", kit::color(0, 0, 0), font);
        kit::drawFormattedText(10, 40, kit::color(0, 0, 0), font, "%d", score);
        kit::drawDefaultText(10, 80, "Now Loading..", kit::color(0, 0, 0));
    };
    frame(100);
    // The counter keeps running, so only differences from this value mean anything. The first
    // frame has put all three texts into the cache.
    int afterFirst = kit::sdl::textRenders();
    frame(100);
    frame(100);
    EXPECT_EQ(kit::sdl::textRenders(), afterFirst);
    frame(110);
    EXPECT_EQ(kit::sdl::textRenders(), afterFirst + 1) << "only the changed score is new";
    kit::drawText(10, 10, "スコア", kit::color(255, 0, 0), font);
    EXPECT_EQ(kit::sdl::textRenders(), afterFirst + 2) << "another colour is another picture";
}

TEST_F(KitTest, FormattedTextDrawsAsTheSameTextWritten) {
    int font = kit::createFont(kGameFace, 25, 2, kEdged);
    ASSERT_GE(font, 0);
    kit::drawText(10, 10, "×16", kit::color(255, 80, 0), font);
    int renders = kit::sdl::textRenders();
    kit::drawFormattedText(10, 10, kit::color(255, 80, 0), font, "×%d", 16);
    // No new picture is made, so the cache goes by the finished text with its colour and font, not
    // by the call that drew it.
    EXPECT_EQ(kit::sdl::textRenders(), renders);
}

TEST_F(KitTest, TextWithAFailedFontDrawsNothing) {
    clearTo(255, 255, 255);
    kit::drawText(10, 10, "ネモリス", kit::color(0, 0, 0), -1);
    // Here the font is good and the text empty, the other way to have nothing to draw.
    kit::drawText(10, 10, "", kit::color(0, 0, 0), kit::createFont(kGameFace, 24, 5, kEdged));
    EXPECT_EQ(kit::textWidth("ネモリス", 8, -1), 0);
    Ink ink = inkIn(0, 0, 200, 60, 0xFFFFFFu);
    EXPECT_EQ(ink.right, -1);
}

TEST_F(KitTest, ReleasedFontsAreMadeAfresh) {
    int font = kit::createFont(kGameFace, 24, 5, kEdged);
    kit::drawText(10, 10, "ネモリス", kit::color(0, 0, 0), font);
    kit::releaseAllFonts();
    // A handle from before the release behaves like a failed one and measures 0.
    EXPECT_EQ(kit::textWidth("ネモリス", 8, font), 0);
    int again = kit::createFont(kGameFace, 24, 5, kEdged);
    ASSERT_GE(again, 0);
    // Read after the font is made again, so that only the drawing below is counted.
    int renders = kit::sdl::textRenders();
    kit::drawText(10, 10, "ネモリス", kit::color(0, 0, 0), again);
    EXPECT_EQ(kit::sdl::textRenders(), renders + 1) << "nothing cached survives the release";
}

// Every text of every language, in the game's face and in the gothic of the
// default text and the error box: each character has a glyph of its own (no
// box drawn in its place), and a line with letters leaves ink.
TEST_F(KitTest, EveryTextOfEveryLanguageHasItsGlyphsInTheFaces) {
    // If either font fails, its handle is caught at the top of the loop over the faces, before
    // anything is drawn with it.
    const int faces[] = {kit::createFont(kGameFace, 40, 2, kAntialiased), kit::createFont("ＭＳ ゴシック", 16, 6, 0)};
    std::vector<std::string> lines;
    for (int language = 0; language < kCatalogueCount; ++language) {
        const Catalogue& catalogue = kCatalogues[language];
        for (int i = 0; i < catalogue.count; ++i) {
            for (const char* text : {catalogue.entries[i].japanese, catalogue.entries[i].translation}) {
                std::string all = text;
                // Splits at line breaks. For "ab\ncd", `end` is 2 and then 5, giving "ab" and
                // "cd", and `start` becomes 6, past the size of 5. An empty text or a final break
                // gives an empty line, which is skipped below.
                for (std::size_t start = 0, end = 0; start <= all.size(); start = end + 1) {
                    end = std::min(all.find('\n', start), all.size());
                    lines.push_back(all.substr(start, end - start));
                }
            }
        }
    }
    // Guards against catalogues that are all but empty, with which the loops below would pass
    // having checked next to nothing.
    ASSERT_GT(lines.size(), 100u);
    for (int font : faces) {
        ASSERT_GE(font, 0);
        SCOPED_TRACE(kit::sdl::fontFile(font));
        for (const std::string& line : lines) {
            // Lines that are empty or only spaces leave no ink and would fail the last check.
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            SCOPED_TRACE(kit::sdl::toUtf8(line.c_str(), line.size()));
            EXPECT_TRUE(kit::sdl::fontHasGlyphs(font, kit::sdl::toUtf8(line.c_str(), line.size())));
            clearTo(255, 255, 255);
            kit::drawText(0, 0, line.c_str(), kit::color(0, 0, 0), font);
            // The background is read from the far corner, away from the line drawn at the top
            // left. 60 rows hold the taller of the two faces, which is 40 pixels high.
            EXPECT_GE(inkIn(0, 0, 800, 60, kit::sdl::readPixel(799, 599)).right, 0) << "nothing drawn";
        }
    }
}
