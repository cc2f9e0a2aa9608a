#include "menus/title.h"

Title::Title()
    : menuButtons{TextButton(280, "リングモード", 0, true), TextButton(350, "ブロックモード", 0, true),
                  TextButton(420, "終了", 0, true)} {}
Title::~Title() {}
Scene* Title::update() { return next; }
void Title::process() {}
void Title::draw() const {}
