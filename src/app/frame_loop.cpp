#include "app/frame_loop.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/scene.h"
#include "app/score_sender.h"
#include "app/settings.h"
#include "platform/kit.h"
#include "rules/field.h"

FramePacer framePacer;

namespace {

constexpr int kPacingWindowMs = 1000;

}  // namespace

void startFramePacer() {
    framePacer.fps = kFramesPerSecond;
    framePacer.frameCount = 0;
    framePacer.windowStart = kit::milliseconds();
}

void paceFrame() {
    int now = kit::milliseconds();
    // The time the game stood still for a lost focus is no lag: a fresh
    // window begins, and the frames after it come at the ordinary pace.
    if (kit::wasHeldForFocus()) {
        framePacer.windowStart = now;
        framePacer.frameCount = 0;
    }
    // The window moves by whole seconds, never to now, so frames lost to a
    // stall are made up at once.
    if (now - framePacer.windowStart > kPacingWindowMs) {
        framePacer.windowStart += kPacingWindowMs;
        framePacer.frameCount = 0;
    }
    framePacer.frameCount += 1;
    int due = framePacer.frameCount * kPacingWindowMs / framePacer.fps;
    int elapsed = now - framePacer.windowStart;
    if (elapsed < due) kit::wait(due - elapsed);
}

bool runFrame(Scene*& current) {
    captureInput();
    handleDesktopKeys();
    kit::fillBox(0, 0, kScreenWidth, kScreenHeight, kit::color(255, 255, 255));
    Scene* next = current->update();
    // A null screen ends the program; the shutdown destroys the current one.
    if (next == nullptr) return false;
    const bool sameScreen = next == current;
    if (!sameScreen) {
        delete current;
        current = next;
    }
    stepSender(scoreSender);
    kit::present();
    // Once a screen has shown a frame of its own: the title's first frame is
    // on screen before what only play needs is read.
    if (sameScreen) loadRestOfAssets();
    paceFrame();
    return true;
}

int runProgram(Scene* (*makeTitle)()) {
    kit::setWindowCaption("ネモリス");
    kit::setGraphMode(kScreenWidth, kScreenHeight);
    kit::setWindowIcon("data/image/icon.png");
    if (!kit::start()) return 1;
    kit::tidyPlayerFiles();
    applySavedSettings();
    startSender(scoreSender, chooseBoard(commandLineBoard, currentSettings().scores));

    Scene* current = new Loading(makeTitle);
    kit::setTransparentColor(255, 0, 255);
    startFramePacer();

    while (runFrame(current) && kit::pumpEvents()) {
    }

    // The screen the program ends on keeps what it must, then stops its sounds.
    current->quit();
    delete current;
    shutdownKit();
    return 0;
}

void shutdownKit() {
    kit::releaseAllImages();
    kit::releaseAllSounds();
    kit::releaseAllFonts();
    kit::shutdown();
}
