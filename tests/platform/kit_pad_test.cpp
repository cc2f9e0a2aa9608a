// Gamepads, played with SDL's virtual joysticks mapped as game controllers:
// the sticks move the mouse's point, the buttons become the mouse's and Esc,
// pads come and go, and nonsense from a pad keeps the point in the picture.
#include <unistd.h>

#include <thread>

#include "kit_fixture.h"

namespace {

// A frame as the game takes it: the buttons, then the point.
struct Frame {
    int buttons;
    kit::Point point;
};

Frame frame() {
    int buttons = kit::mouseButtons();
    return {buttons, kit::mousePosition()};
}

Frame frames(int count) {
    Frame last = {};
    for (int taken = 0; taken < count; ++taken) last = frame();
    return last;
}

// The mouse moved, and the kit has heard of it.
void moveMouse(int x, int y) {
    pushMotion(x, y);
    kit::pumpEvents();
}

bool escapeDown() {
    std::uint8_t keys[256];
    kit::readKeyboard(keys);
    return keys[kit::kKeyEscape] != 0;
}

// A virtual pad's trigger as the joystick reports it: the whole range from
// rest to a full pull.
constexpr int kTriggerAtRest = -32768;
constexpr int kTriggerFull = 32767;

class PadTest : public KitTest {
protected:
    void TearDown() override {
        for (SDL_Joystick* pad : plugged) unplug(pad);
        KitTest::TearDown();
    }

    // A pad plugged in with the mapping of a game controller, or as a bare
    // joystick that SDL knows no mapping for. `before` sets what it holds as
    // it comes in.
    SDL_Joystick* plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                       void (*before)(SDL_Joystick*) = nullptr) {
        SDL_Joystick* pad = plugJustNow(type, before);
        settle();
        return pad;
    }

    // What the pad reports from now on is the player's doing, not what it
    // held as it came in.
    static void settle() { kit::wait(static_cast<int>(kit::sdl::kPadPlugInMs) + 50); }

    SDL_Joystick* plugJustNow(SDL_JoystickType type, void (*before)(SDL_Joystick*)) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        if (before != nullptr) before(pad);
        kit::pumpEvents();
        plugged.push_back(pad);
        return pad;
    }

    void unplug(SDL_Joystick* pad) {
        SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
        kit::pumpEvents();
        plugged.erase(std::remove(plugged.begin(), plugged.end(), pad), plugged.end());
    }

    static void press(SDL_Joystick* pad, SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
        kit::pumpEvents();
    }

    static void tilt(SDL_Joystick* pad, SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(value));
        kit::pumpEvents();
    }

    // The point placed by the right stick pushed fully right: 200 pixels
    // right of the aim centre.
    static void pointRightOf(SDL_Joystick* pad, kit::Point centre) {
        kit::setAimCentre(centre);
        tilt(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        frame();
        tilt(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    }

    std::vector<SDL_Joystick*> plugged;
};

}  // namespace

// Past a dead zone of 15 % the speed grows with the square of the push; a
// full push moves 800 pixels a second, 66.7 in the 5 frames of each case.
TEST_F(PadTest, TheLeftStickMovesThePointPastItsDeadZoneOnACurve) {
    struct Case {
        int x;
        int y;
        kit::Point after;  // from (500, 300), five frames later
    };
    const Case cases[] = {
        {0, 0, {500, 300}},           {3000, 3000, {500, 300}},  // inside the dead zone, also diagonally
        {4915, 0, {500, 300}},                                   // on its edge
        {11878, 0, {504, 300}},                                  // a quarter of the way past it: 1/16 of the speed
        {18841, 0, {516, 300}},                                  // half way: a quarter of the speed
        {0, -18841, {500, 283}},                                 // up
        {32767, 0, {566, 300}},                                  // full push
        {-32768, 0, {433, 300}},                                 // full push left
        {32767, 32767, {547, 347}},                              // diagonal: full speed, not more
        {-32768, -32768, {452, 252}},
    };
    SDL_Joystick* pad = plug();
    for (const Case& c : cases) {
        pointRightOf(pad, {300, 300});
        ASSERT_EQ(frame().point.x, 500);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(c.x));
        tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        kit::Point after = frames(5).point;
        EXPECT_EQ(after.x, c.after.x) << c.x << ", " << c.y;
        EXPECT_EQ(after.y, c.after.y) << c.x << ", " << c.y;
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
        tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    }
}

TEST_F(PadTest, TheDpadStepsAPixelAFrameAndATapStillCounts) {
    SDL_Joystick* pad = plug();
    pointRightOf(pad, {300, 300});
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(frames(3).point.x, 503);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(frame().point.x, 503);
    // Up and let go again before the game looks.
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_EQ(frame().point.y, 299);
    EXPECT_EQ(frame().point.y, 299);
}

// The right stick places the point in its direction from the aim centre, and
// where that lies beyond the picture, on the picture's edge in that direction.
TEST_F(PadTest, TheRightStickPointsFromTheAimCentre) {
    struct Case {
        int x;
        int y;
        kit::Point point;
    };
    const Case cases[] = {
        {32767, 0, {285, 488}},      {0, -32768, {85, 288}},
        {23170, -23170, {226, 346}}, {16384, 32767, {140, 599}},  // steeply down meets the bottom edge
        {-32768, 0, {0, 488}},
    };
    SDL_Joystick* pad = plug();
    kit::setAimCentre({85, 488});
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, static_cast<Sint16>(c.x));
        tilt(pad, SDL_CONTROLLER_AXIS_RIGHTY, c.y);
        kit::Point point = frame().point;
        EXPECT_EQ(point.x, c.point.x) << c.x << ", " << c.y;
        EXPECT_EQ(point.y, c.point.y) << c.x << ", " << c.y;
    }
    // Let go, the point stays where the stick last pointed.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    tilt(pad, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    EXPECT_EQ(frame().point.x, 0);
}

TEST_F(PadTest, TheTriggerAndAHoldTheLeftButtonAndBTheRight) {
    SDL_Joystick* pad = plug();
    tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerFull);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    // Eased off to a third, the trigger still holds the draw.
    tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -8768);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerAtRest);
    EXPECT_EQ(frame().buttons, 0);

    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    press(pad, SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft | kit::kMouseRight);
    press(pad, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(frame().buttons, kit::kMouseRight);
    press(pad, SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(frame().buttons, 0);
}

TEST_F(PadTest, StartIsEsc) {
    SDL_Joystick* pad = plug();
    press(pad, SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(escapeDown());
    EXPECT_TRUE(escapeDown());
    press(pad, SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(escapeDown());
    // A tap quicker than a frame is down once.
    press(pad, SDL_CONTROLLER_BUTTON_START, true);
    press(pad, SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(escapeDown());
    EXPECT_FALSE(escapeDown());
}

TEST_F(PadTest, AClickOfAIsWhereThePointStands) {
    SDL_Joystick* pad = plug();
    pointRightOf(pad, {300, 300});
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    press(pad, SDL_CONTROLLER_BUTTON_A, false);
    Frame down = frame();
    EXPECT_EQ(down.buttons, kit::kMouseLeft);
    EXPECT_EQ(down.point.x, 500);
    EXPECT_EQ(frame().buttons, 0);
}

TEST_F(PadTest, APadUnpluggedIsToldOnceAndLetsItsButtonsGo) {
    SDL_Joystick* pad = plug();
    EXPECT_FALSE(kit::padUnplugged());
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    unplug(pad);
    EXPECT_TRUE(kit::padUnplugged());
    EXPECT_FALSE(kit::padUnplugged());
    EXPECT_EQ(frame().buttons, 0);
    // Plugged in again, it plays at once.
    pad = plug();
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
}

TEST_F(PadTest, AnyOfSeveralPadsPlays) {
    SDL_Joystick* first = plug();
    SDL_Joystick* second = plug();
    press(second, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    press(first, SDL_CONTROLLER_BUTTON_A, true);
    press(second, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    // The other pad still holds the draw.
    unplug(second);
    EXPECT_TRUE(kit::padUnplugged());
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    pointRightOf(first, {300, 300});
    EXPECT_EQ(frame().point.x, 500);
}

TEST_F(PadTest, AJoystickWithoutAMappingIsLeftAlone) {
    SDL_Joystick* stick = plug(SDL_JOYSTICK_TYPE_UNKNOWN);
    moveMouse(100, 100);
    press(stick, SDL_CONTROLLER_BUTTON_A, true);
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    tilt(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Frame seen = frame();
    EXPECT_EQ(seen.buttons, 0);
    EXPECT_EQ(seen.point.x, 100);
    unplug(stick);
    EXPECT_FALSE(kit::padUnplugged());
}

// A pad that SDL knows no mapping for plays with one from the player: from
// SDL_GAMECONTROLLERCONFIG, or from gamecontrollerdb.txt beside the data.
TEST_F(PadTest, APlayersMappingMakesAJoystickAPad) {
    SDL_Joystick* stick = plug(SDL_JOYSTICK_TYPE_UNKNOWN);
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
    unplug(stick);
    // Mappings name a pad by its GUID without the checksum of its name; its
    // first button is A.
    std::string mapping = std::string(guid).replace(4, 4, "0000") + ",Test Pad,a:b0,leftx:a0,lefty:a1,";
    std::filesystem::path before = std::filesystem::current_path();
    for (bool fromFile : {false, true}) {
        kit::shutdown();
        std::filesystem::current_path(folder);
        if (fromFile) {
            // The file's lines are each for the platform they name.
            writeBytes("gamecontrollerdb.txt", mapping + "platform:" + SDL_GetPlatform() + ",\n");
        } else {
            setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
        }
        bool started = kit::start();
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        std::filesystem::remove(folder / "gamecontrollerdb.txt");
        std::filesystem::current_path(before);
        ASSERT_TRUE(started);
        stick = plug(SDL_JOYSTICK_TYPE_UNKNOWN);
        press(stick, static_cast<SDL_GameControllerButton>(0), true);
        EXPECT_EQ(frame().buttons, kit::kMouseLeft) << (fromFile ? "file" : "setting");
        unplug(stick);
    }
}

// A pad that comes in with its trigger, A and a stick held does nothing
// until each is let go; then each works again.
TEST_F(PadTest, WhatIsHeldAsAPadComesInCountsOnceLetGo) {
    moveMouse(100, 100);
    SDL_Joystick* pad = plugJustNow(SDL_JOYSTICK_TYPE_GAMECONTROLLER, [](SDL_Joystick* joystick) {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerFull);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    });
    Frame held = frames(10);
    EXPECT_EQ(held.buttons, 0);
    EXPECT_EQ(held.point.x, 100);
    EXPECT_FALSE(escapeDown());

    press(pad, SDL_CONTROLLER_BUTTON_A, false);
    tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerAtRest);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    press(pad, SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(frame().buttons, 0);
    settle();
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_GT(frame().point.x, 100);
    press(pad, SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(escapeDown());
}

// Sticks stuck at their extremes, and hundreds of events between two frames:
// the point stays in the picture and the buttons end as the pad ends.
TEST_F(PadTest, NonsenseFromAPadKeepsThePointInThePicture) {
    SDL_Joystick* pad = plug();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frame stuck = frames(200);
    EXPECT_EQ(stuck.point.x, 799);
    EXPECT_EQ(stuck.point.y, 599);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    stuck = frames(200);
    EXPECT_EQ(stuck.point.x, 0);
    EXPECT_EQ(stuck.point.y, 0);

    SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    for (int event = 0; event < 500; ++event) {
        SDL_Event flood{};
        if (event % 2 == 0) {
            flood.type = event % 4 == 0 ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            flood.cbutton.which = id;
            flood.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        } else {
            flood.type = SDL_CONTROLLERAXISMOTION;
            flood.caxis.which = id;
            flood.caxis.axis = static_cast<Uint8>(event % SDL_CONTROLLER_AXIS_MAX);
            flood.caxis.value = event % 3 == 0 ? -32768 : 32767;
        }
        SDL_PushEvent(&flood);
    }
    kit::pumpEvents();
    for (int taken = 0; taken < 100; ++taken) {
        kit::Point point = frame().point;
        ASSERT_TRUE(point.x >= 0 && point.x < 800 && point.y >= 0 && point.y < 600) << point.x << ", " << point.y;
    }
    // A ends let go, the trigger pulled.
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
}

// Whichever of the mouse and the pad moved last owns the point, and takes it
// on from where the other left it: the bow never jumps.
TEST_F(PadTest, TheMouseAndThePadTakeThePointOnWithoutAJump) {
    SDL_Joystick* pad = plug();
    moveMouse(400, 300);
    EXPECT_EQ(frame().point.x, 400);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_EQ(frames(6).point.x, 480);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    // The mouse moves 4 pixels left: so does the point, and half that again
    // towards the pointer.
    moveMouse(396, 300);
    EXPECT_EQ(frame().point.x, 474);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Moved on, the point meets the pointer and follows it as ever.
    moveMouse(300, 300);
    moveMouse(200, 300);
    EXPECT_EQ(frame().point.x, 200);

    // The pad takes it on from the mouse.
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(frames(3).point.x, 160);
    tilt(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    // A mouse button without a move leaves the point to the pad.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    click.button.x = 200;
    click.button.y = 300;
    SDL_PushEvent(&click);
    kit::pumpEvents();
    Frame clicked = frame();
    EXPECT_EQ(clicked.buttons, kit::kMouseLeft);
    EXPECT_EQ(clicked.point.x, 160);
}

// While another window has the focus the game stands still; what the pad
// presses meanwhile is for that window, and what it still holds when the
// focus comes back counts once let go.
TEST_F(PadTest, PressesWhileAnotherWindowHasTheFocusAreNotTheGames) {
    SDL_Joystick* pad = plug();
    auto focus = [](Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = change;
        event.window.windowID = SDL_GetWindowID(kit::sdl::screen.window);
        SDL_PushEvent(&event);
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    // The other window's player, while the game holds still in the pump.
    std::thread elsewhere([pad, &focus] {
        SDL_Delay(100);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_Delay(100);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
        SDL_Delay(100);
        focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    kit::pumpEvents();
    elsewhere.join();
    EXPECT_TRUE(kit::wasHeldForFocus());
    EXPECT_EQ(frame().buttons, 0);
    EXPECT_EQ(frame().buttons, 0);

    press(pad, SDL_CONTROLLER_BUTTON_B, false);
    press(pad, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(frame().buttons, kit::kMouseLeft);
}
