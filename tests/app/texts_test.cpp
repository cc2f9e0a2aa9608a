/*
 * Checks which language the game speaks and that its English screens hold no leftover Japanese.
 * Settings and the system's language go in through a settings file and the fake kit,
 * applySavedSettings turns them into the language in use, and the results are read back from tr,
 * languageInUse and the recorded draws. The screen tests put a Title, Pause or GameOver through a
 * few frames and search the texts those frames drew. The language outlives a single test, so the
 * fixture sets it back after each one.
 */
#include "app/texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets.h"
#include "app/settings.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/game_over.h"
#include "play/pause.h"
#include "rules/play_state.h"

namespace {

// Every test ends as the program starts: in Japanese, with the defaults.
class LanguageTest : public FreshStartTest {
protected:
    // The language and settings are not part of the fixture object, so an English test would
    // otherwise leave its language to the next one.
    void TearDown() override {
        changeSettings(Settings{});
        useLanguage(kGameLanguage);
    }

    TempWorkDir dir;
};

TEST_F(LanguageTest, TheSystemsAtFirstStartThenThePlayersChoice) {
    struct Case {
        const char* system;  // what the system says
        const char* kept;    // language= in the settings file; null: no line
        const char* used;
    };
    // A kept code wins over the system's when it names a known language: "ja" with "en" kept gives
    // "en". An unknown or empty one counts as no choice, so "ja" with "klingon" falls back to
    // "ja". A system language other than Japanese, even an empty one, gives English.
    const Case cases[] = {
        {"ja", nullptr, "ja"}, {"en", nullptr, "en"}, {"fr", nullptr, "en"},   {"", nullptr, "en"},
        {"en", "ja", "ja"},    {"ja", "en", "en"},    {"ja", "klingon", "ja"}, {"fr", "", "en"},
        {"de", "xx", "en"},    {"ja", "../en", "ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " / " + (c.kept != nullptr ? c.kept : "none"));
        TempWorkDir caseDir;
        fake::setSystemLanguage(c.system);
        // A null kept writes no file, which is the first start; an empty one still writes the line
        // "language=".
        if (c.kept != nullptr) writeFileBytes("data/settings.txt", std::string("language=") + c.kept + "\n");
        applySavedSettings();
        EXPECT_EQ(languageInUse(), c.used);
        EXPECT_EQ(fake::pageLanguage(), c.used) << "the page's own lines follow the game";
    }
}

TEST_F(LanguageTest, ATextTheCatalogueLacksIsShownInJapanese) {
    useLanguage("en");
    EXPECT_STREQ(tr("リングモード"), "Ring Mode");
    // The Japanese text is itself the key, so a text with no entry comes back as it was passed in.
    EXPECT_STREQ(tr("まだない言葉"), "まだない言葉");
    EXPECT_STREQ(tr(""), "");
    useLanguage("ja");
    EXPECT_STREQ(tr("リングモード"), "リングモード");
}

TEST_F(LanguageTest, EachIsListedUnderItsOwnName) {
    const std::vector<Language> listed = languages();
    // An assertion rather than an expectation, because the lines below index the list up to 1.
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(listed[0].code, "ja");
    EXPECT_EQ(listed[0].name, "日本語");
    EXPECT_EQ(listed[1].code, "en");
    EXPECT_EQ(listed[1].name, "English");
}

// Every text drawn this frame, in the kit's bytes.
std::vector<std::string> drawnTexts() {
    std::vector<std::string> texts;
    for (const fake::DrawCall& call : fake::draws()) {
        // TextUtf8 draws are left out, since their bytes are in another encoding than the rest.
        if (call.kind == fake::Draw::Text || call.kind == fake::Draw::DefaultText) texts.push_back(call.text);
    }
    return texts;
}

// Nothing but the game's name may be left in Japanese.
void expectNoJapanese(const std::vector<std::string>& texts) {
    const std::string name = "ネモリス";
    for (std::string text : texts) {
        SCOPED_TRACE(text);
        // Each erase shortens the text, so the search can start over from the front and still
        // ends.
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name))
            text.erase(at, name.size());
        // Taken as unsigned char because a signed one would make bytes from 0x80 up negative, and
        // they would pass the comparison.
        for (unsigned char byte : text) EXPECT_LT(byte, 0x80);
    }
}

class EnglishScreensTest : public LanguageTest {
protected:
    void SetUp() override {
        // The base goes first: a fake::reset after the next line would put the system's language
        // back to "ja".
        LanguageTest::SetUp();
        fake::setSystemLanguage("en");
        applySavedSettings();
        state = std::make_unique<PlayState>();
        initPlayState(*state, GameMode::Block, {0, 0}, 0);
        state->readying = false;
        state->score = 250;
    }

    std::unique_ptr<PlayState> state;
};

TEST_F(EnglishScreensTest, TheTitlePauseAndResultSpeakEnglish) {
    {
        ScreenDriver driver(new Title);
        driver.frame();
        for (const char* text : {"Ring Mode", "Block Mode", "Quit", "Settings", "High Score:0"}) {
            EXPECT_NE(fake::findText(text), nullptr) << text;
        }
        expectNoJapanese(drawnTexts());
    }
    {
        ScreenDriver driver(new Pause(state.get()));
        driver.frame();
        for (const char* text : {"Resume", "Title", "Settings"}) EXPECT_NE(fake::findText(text), nullptr) << text;
        expectNoJapanese(drawnTexts());
    }
    {
        // 2205 samples at 44100 per second last 0.05 s, which is three frames at 60 per second;
        // the four frames below go one past them.
        fake::setSoundLength(assets->sndGameover, 2205, 44100);  // a banner of three frames
        ScreenDriver driver(new GameOver(state.get(), nullptr));
        driver.frames(4);
        for (const char* text : {"Retry", "Title"}) EXPECT_NE(fake::findText(text), nullptr) << text;
        bool rankShown = false;
        for (const std::string& text : drawnTexts())
            rankShown |= text.find("Village's Best Hunter") != std::string::npos;
        EXPECT_TRUE(rankShown) << "the rank title of 250 in block mode, in English";
        expectNoJapanese(drawnTexts());
    }
}

}  // namespace
