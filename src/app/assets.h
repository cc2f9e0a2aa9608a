// Every image, sound and font of the game, loaded once before the title
// screen and read by slot name from then on.
#pragma once

#include "app/scene.h"
#include "platform/kit.h"

struct ImageEntry {
    int handle;
    int width;   // pixels; for a cell, the cell's width
    int height;  // pixels; for a cell, the cell's height
};

constexpr int kBirdCells = 4;

struct AssetTable {
    ImageEntry imgShooterArm;
    ImageEntry imgShooterBody;
    ImageEntry imgHand;
    ImageEntry imgArrow;
    ImageEntry imgCrow[kBirdCells];
    ImageEntry imgHawk[kBirdCells];
    ImageEntry imgLifeOn;
    ImageEntry imgLifeOff;
    ImageEntry imgBack;
    ImageEntry imgRingFront;
    ImageEntry imgRingBack;
    int imgFrozenField;  // the screen's size: the field as a screen that freezes it shows it; -1 when none

    int sndOpening;
    int sndGame;
    int sndShot;
    int sndHit1;
    int sndHit2;
    int sndHit3;
    int sndHit4;
    int sndMiss;
    int sndLvup;
    int sndGameover;
    int sndRing;
    int sndButton;
    int sndGameclear;

    int fontCombo2;
    int fontCombo4;
    int fontCombo8;
    int fontHud;
    int fontBanner;
    int fontResult;
    int fontButton;
    int fontLogo;
    int fontBoard;  // the lines of a board

    kit::Color colCombo;    // a bird's combo
    kit::Color colHud;      // the score and the level over the field
    kit::Color colNewBest;  // "NEW" beside a best score just beaten
};

// Null until loading has filled it; never freed (the kit releases the handles
// in bulk at shutdown).
extern AssetTable* assets;

// The loaders end the program with an error box and exit code 1 when a file
// cannot be loaded.
void loadImage(const char* path, ImageEntry& entry);
void loadImageCells(const char* path, int cells, int columns, int cellWidth, int cellHeight, ImageEntry* firstEntry);
int loadSound(const char* path);
// Loads every slot: first what the title screen shows and plays (its faces,
// its sounds, the colours), then the rest (images, sounds, faces).
void fillAssetTable(AssetTable& table);
// Loads what the loading screen left for after the title's first frame, if
// anything: called after every present. A broken file ends the program
// there, before the title has taken a click.
void loadRestOfAssets();
// False while the loading screen has left something for loadRestOfAssets.
bool assetsComplete();
// The tunes and jingles at the one volume, every other sound at the other,
// each from 0 (unheard) to 1.
void setSoundVolumes(float music, float effects);

// The first screen: shows "Now Loading..", loads the title's part of the
// table in its only frame and hands over to the screen that `makeNext`
// builds. The rest waits for the title's first frame to be shown; for any
// other screen it is loaded before.
class Loading : public Scene {
public:
    explicit Loading(Scene* (*makeNextScreen)());
    Scene* update() override;

private:
    void load();
    void draw() const;

    Scene* (*makeNext)();
};
