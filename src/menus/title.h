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

    TextButton menuButtons[3];
    Hiscores hiscores;
    int shownBest = 0;
};
