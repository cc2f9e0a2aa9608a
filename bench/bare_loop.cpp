// The yardstick of the benchmark: the cheapest loop that can show the same
// picture as the game. It opens the same window through the same kit (so the
// same renderer), shows one screenshot as a single image every frame and
// paces like the game. Usage: bare_loop SCREENSHOT.png
#include <cstdio>

#include "app/frame_loop.h"
#include "platform/kit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_loop SCREENSHOT.png\n");
        return 2;
    }
    kit::setWindowCaption("bare loop");
    kit::setGraphMode(800, 600);
    if (!kit::start()) return 1;
    int picture = kit::loadImage(argv[1]);
    if (picture == -1) return 1;
    startFramePacer();
    do {
        kit::drawImage(0, 0, picture, false);
        kit::present();
        paceFrame();
    } while (kit::pumpEvents());
    kit::releaseAllImages();
    kit::shutdown();
    return 0;
}
