#include "app/assets.h"

AssetTable* assets = nullptr;

void loadImage(const char*, ImageEntry&) {}
void loadImageCells(const char*, int, int, int, int, ImageEntry*) {}
int loadSound(const char*) { return -1; }
void fillAssetTable(AssetTable&) {}

Loading::Loading(Scene* (*makeNextScreen)()) : makeNext(makeNextScreen) {}
Scene* Loading::update() { return next; }
