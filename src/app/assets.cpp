#include "app/assets.h"

#include <cstdio>
#include <cstdlib>

#include "app/frame_loop.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/texts.h"
#include "rules/archer.h"
#include "rules/arrows.h"

AssetTable* assets = nullptr;

namespace {

constexpr int kSoundBuffers = 3;
constexpr int kMaxImageCells = 30;
constexpr int kErrorMessageBytes = 256;
// The game's pop face; the kit substitutes a free one where it is missing.
constexpr const char* kFontFace = "HG創英角ﾎﾟｯﾌﾟ体";

// A missing or wrong asset is the player's problem, not a bug: say which
// file, then end.
[[noreturn]] void failWith(const char* message) {
    kit::showErrorBox(message, tr("エラー"));
    shutdownKit();
    std::exit(1);
}

[[noreturn]] void failLoad(const char* format, const char* path) {
    char message[kErrorMessageBytes];
    std::snprintf(message, sizeof message, format, path);
    failWith(message);
}

[[noreturn]] void failImage(const char* path) { failLoad(tr("画像読み込みエラー\n\nfile = %s"), path); }

// The rules fly arrows of their own length: a picture of another would show
// an arrow that is not the one that hits.
void checkWidth(const char* path, const ImageEntry& entry, int width) {
    if (entry.width == width) return;
    char message[kErrorMessageBytes];
    std::snprintf(message, sizeof message, tr("画像サイズエラー\n\nfile = %s\nwidth = %d, must be %d"), path,
                  entry.width, width);
    failWith(message);
}

int makeFont(int size, int thickness, int type) { return kit::createFont(kFontFace, size, thickness, type); }
constexpr int kEdged = kit::kFontAntialiased | kit::kFontEdged;
constexpr int kPlain = kit::kFontAntialiased;

struct SoundSlot {
    int AssetTable::*slot;
    const char* path;
    bool music;  // a tune or a jingle, at the music's volume; else an effect
    bool heardOnTitle;  // on the title screen or the settings over it
};

constexpr SoundSlot kSounds[] = {
    {&AssetTable::sndOpening, "data/sound/opening.wav", true, true},
    {&AssetTable::sndGame, "data/sound/game.wav", true, false},
    {&AssetTable::sndShot, "data/sound/shot.wav", false, true},
    {&AssetTable::sndHit1, "data/sound/hit1.wav", false, false},
    {&AssetTable::sndHit2, "data/sound/hit2.wav", false, false},
    {&AssetTable::sndHit3, "data/sound/hit3.wav", false, false},
    {&AssetTable::sndHit4, "data/sound/hit4.wav", false, false},
    {&AssetTable::sndMiss, "data/sound/miss.wav", false, false},
    {&AssetTable::sndLvup, "data/sound/lvup.wav", false, false},
    {&AssetTable::sndGameover, "data/sound/gameover.wav", true, false},
    {&AssetTable::sndRing, "data/sound/ring.wav", false, false},
    {&AssetTable::sndButton, "data/sound/button.wav", false, true},
    {&AssetTable::sndGameclear, "data/sound/gameclear.wav", true, false},
};

// The loading screen left what the title does not use for after its first
// frame (loadRestOfAssets).
bool restPending = false;

}  // namespace

void loadImage(const char* path, ImageEntry& entry) {
    entry.handle = kit::loadImage(path);
    if (entry.handle == -1) failImage(path);
    kit::Size size = kit::imageSize(entry.handle);
    entry.width = size.width;
    entry.height = size.height;
}

void loadImageCells(const char* path, int cells, int columns, int cellWidth, int cellHeight, ImageEntry* firstEntry) {
    int handles[kMaxImageCells];
    if (kit::loadImageCells(path, cells, columns, 1, cellWidth, cellHeight, handles) == -1) failImage(path);
    for (int cell = 0; cell < cells; ++cell) firstEntry[cell] = {handles[cell], cellWidth, cellHeight};
}

int loadSound(const char* path) {
    int sound = kit::loadSound(path, kSoundBuffers);
    if (sound == -1) failLoad(tr("サウンド読み込みエラー\n\nfile = %s"), path);
    return sound;
}

namespace {

void loadSounds(AssetTable& table, bool heardOnTitle) {
    for (const SoundSlot& sound : kSounds) {
        if (sound.heardOnTitle == heardOnTitle) table.*sound.slot = loadSound(sound.path);
    }
}

// What the title screen shows and plays: its faces and sounds; the colours.
void fillTitleAssets(AssetTable& table) {
    table.fontHud = makeFont(24, 5, kEdged);
    table.fontResult = makeFont(35, 5, kPlain);
    table.fontButton = makeFont(40, 2, kPlain);
    table.fontLogo = makeFont(80, 2, kPlain);
    // Until the rest is loaded, its sounds and the screen image are none: the
    // kit does nothing with them.
    for (const SoundSlot& sound : kSounds) table.*sound.slot = -1;
    table.imgFrozenField = -1;
    loadSounds(table, true);

    table.colCombo = kit::color(255, 80, 0);
    table.colHud = kit::color(255, 255, 0);
    table.colNewBest = kit::color(255, 80, 0);
}

// The pictures, the other sounds and faces.
void fillRestOfAssets(AssetTable& table) {
    ImageEntry shooter[2];
    // The body's height stands the archer on the ground: the rules' own.
    loadImageCells("data/image/shooter.png", 2, 2, 60, kArcherBodyHeight, shooter);
    table.imgShooterArm = shooter[0];
    table.imgShooterBody = shooter[1];
    loadImage("data/image/hand.png", table.imgHand);
    loadImage("data/image/arrow.png", table.imgArrow);
    checkWidth("data/image/arrow.png", table.imgArrow, kArrowLength);
    loadImageCells("data/image/crow.png", kBirdCells, kBirdCells, 64, 64, table.imgCrow);
    loadImageCells("data/image/hawk.png", kBirdCells, kBirdCells, 64, 64, table.imgHawk);
    ImageEntry life[2];
    loadImageCells("data/image/life.png", 2, 2, 32, 32, life);
    table.imgLifeOn = life[0];
    table.imgLifeOff = life[1];
    loadImage("data/image/back.png", table.imgBack);
    ImageEntry ring[2];
    loadImageCells("data/image/ring.png", 2, 2, 80, 24, ring);
    table.imgRingFront = ring[0];
    table.imgRingBack = ring[1];
    // Where it cannot be made, the field is drawn anew each frame instead.
    table.imgFrozenField = kit::makeScreenImage();

    loadSounds(table, false);

    table.fontCombo2 = makeFont(25, 2, kEdged);
    table.fontCombo4 = makeFont(30, 2, kEdged);
    table.fontCombo8 = makeFont(35, 2, kEdged);
    table.fontBanner = makeFont(70, 4, kPlain);
    table.fontBoard = makeFont(24, 3, kPlain);
}

}  // namespace

void fillAssetTable(AssetTable& table) {
    fillTitleAssets(table);
    fillRestOfAssets(table);
}

void loadRestOfAssets() {
    if (!restPending) return;
    restPending = false;
    fillRestOfAssets(*assets);
    applySoundVolumes();
}

bool assetsComplete() { return !restPending; }

void setSoundVolumes(float music, float effects) {
    for (const SoundSlot& sound : kSounds) kit::setSoundVolume(assets->*sound.slot, sound.music ? music : effects);
}

Loading::Loading(Scene* (*makeNextScreen)()) : makeNext(makeNextScreen) {}

// The one screen drawn before its logic: the message is shown while the
// files load, and nothing else happens until the title's are.
Scene* Loading::update() {
    draw();
    kit::present();
    load();
    return next;
}

void Loading::load() {
    static AssetTable table;
    fillTitleAssets(table);
    assets = &table;
    // Any other first screen (a replay to watch) plays at once.
    restPending = true;
    if (makeNext != makeTitleScreen) loadRestOfAssets();
    applySoundVolumes();
    next = makeNext();
}

void Loading::draw() const { kit::drawDefaultText(20, 20, "Now Loading..", kit::color(0, 0, 0)); }
