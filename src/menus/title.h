#pragma once

#include "app/scene.h"
#include "app/text_button.h"
#include "menus/hiscores.h"

// The menu: the logo, the two modes and the exit, and the best score of the
// mode last pointed at. The opening music loops while it exists.
class Title : public Scene {
public:
    Title();
    ~Title() override;
    Scene* update() override;

private:
    void process();
    void draw() const;

    Hiscores hiscores;          // read first: the save file comes before the menu
    TextButton menuButtons[3];  // ring mode, block mode, exit; the index is the mode
    int shownBest = 0;          // best score in the bottom bar
};
