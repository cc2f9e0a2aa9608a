// What one turned draw of a picture costs on the renderer in use, each draw
// at a new angle as an arrow in flight is: the kit must never stall a frame on
// a picture it has loaded, up to the largest it loads.
// Usage: largest_turn PICTURE.png   (e.g. a 2048 x 2048 replacement arrow)
#include <chrono>
#include <cstdio>

#include "platform/kit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: largest_turn PICTURE.png\n");
        return 2;
    }
    kit::setGraphMode(800, 600);
    if (!kit::start()) return 1;
    int picture = kit::loadImage(argv[1]);
    if (picture == -1) return 1;
    kit::Size size = kit::imageSize(picture);
    constexpr int kDraws = 120;
    auto started = std::chrono::steady_clock::now();
    for (int draw = 0; draw < kDraws; ++draw) {
        // Turned about its left end's middle from the middle of the screen.
        kit::drawImageTurnedAbout(400, 300, 0, size.height / 2, 1.0, 0.013 * draw, picture, true);
    }
    kit::present();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    // The present is counted in, for a renderer that draws only when it presents.
    std::printf("%d x %d turned: %.2f ms per draw (%d draws and a present)\n", size.width, size.height,
                took.count() / kDraws, kDraws);
    kit::releaseAllImages();
    kit::shutdown();
    return 0;
}
