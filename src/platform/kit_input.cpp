// The mouse: button changes queued in order, the position in game pixels; a
// finger on a touch screen, which works as the mouse; and the keyboard, with
// taps kept for the next frame. The pads (kit_pad.cpp) hold the same two
// buttons and the Esc key, and move the same point.
//
// A press or release is queued together with where the pointer was at that
// moment. The game takes one change per button each frame, possibly some
// frames later, and reads the position after it: in the frame that takes a
// change it is told where that change happened, so a click made just before
// the pointer moves on lands where the player clicked. In every other frame
// it is told where the pointer is now.
//
// Of the mouse and the pads, the last one moved owns the point (kit_aim.cpp).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/kit.h"
#include "platform/kit_aim.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// A press or release, where it happened in game pixels, and when among all
// the queued changes of both buttons.
struct Change {
    bool down;
    Point at;
    unsigned order;
    // A finger's press: no pointer hovered there before it, so the game is
    // shown the place for one frame (an entry lights, the bow turns to it)
    // before the press itself.
    bool arrivesFirst = false;
};

// The changes of one button not yet handed to the game, oldest first.
struct ButtonQueue {
    static constexpr int kCapacity = 32;
    Change changes[kCapacity];
    int first = 0;
    int count = 0;
    bool state = false;  // as last handed to the game

    bool newest() const { return count == 0 ? state : changes[(first + count - 1) % kCapacity].down; }

    void push(const Change& change) {
        if (change.down == newest()) return;
        // A full queue drops its newest change together with this one, which
        // undoes it: the latest state is still right.
        if (count == kCapacity) {
            --count;
            return;
        }
        changes[(first + count) % kCapacity] = change;
        ++count;
    }

    // The place of a finger's press not yet shown to the game; it is shown
    // now, and the press itself is taken a frame later.
    const Change* arrival() {
        if (count == 0 || !changes[first].arrivesFirst) return nullptr;
        changes[first].arrivesFirst = false;
        return &changes[first];
    }

    // The change handed to the game now, or null when the state stays.
    const Change* take() {
        if (count == 0) return nullptr;
        const Change* taken = &changes[first];
        state = taken->down;
        first = (first + 1) % kCapacity;
        --count;
        return taken;
    }
};

ButtonQueue leftButton;
ButtonQueue rightButton;
unsigned changesQueued = 0;
Point pointer = {0, 0};      // the latest position, in window points
bool pointerSeen = false;    // the mouse has shown where it is
aim::Aim aiming;             // who owns the point the game reads, and where it stands
int mouseBits = 0;           // the buttons the mouse holds
int padBits = 0;             // the buttons the pads hold
bool delivering = false;     // the last mouseButtons() handed out a change...
Point deliveredAt = {0, 0};  // ...that happened here

// The finger that works as the left button: the first one down, until it
// lifts. Fingers put down beside it change nothing.
bool fingerDown = false;
SDL_TouchID fingerDevice = 0;
SDL_FingerID finger = 0;

bool pressedSinceRead[256] = {};  // keys pressed since readKeyboard() last looked
bool heldByPad[256] = {};         // keys that a pad's button stands for, held

// Where each letter lies on the player's layout; asked of SDL again after
// the layout changes, not for every key of every frame.
int letterPlaces[SDL_SCANCODE_Z - SDL_SCANCODE_A + 1];
bool letterPlacesKnown = false;

// Where the key of a code lies on the player's keyboard. A letter is the key
// that the layout prints it on (M mutes on an AZERTY keyboard too, where it
// sits elsewhere); every other key is its place.
int placeOf(int key) {
    if (key < SDL_SCANCODE_A || key > SDL_SCANCODE_Z) return key;
    if (!letterPlacesKnown) {
        for (int letter = SDL_SCANCODE_A; letter <= SDL_SCANCODE_Z; ++letter) {
            SDL_Scancode place = SDL_GetScancodeFromKey(SDLK_a + (letter - SDL_SCANCODE_A));
            letterPlaces[letter - SDL_SCANCODE_A] = place > SDL_SCANCODE_UNKNOWN && place < 256 ? place : letter;
        }
        letterPlacesKnown = true;
    }
    return letterPlaces[key - SDL_SCANCODE_A];
}

// The later of two changes handed out in the same frame.
const Change* later(const Change* a, const Change* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    return a->order > b->order ? a : b;
}

// A window position in game pixels: within the game pixel shown under the
// middle of the window pixel, also in the bars around the picture.
aim::Spot toGame(Point at) {
    const SDL_Rect& picture = screen.picture;
    if (picture.w <= 0 || picture.h <= 0) return {static_cast<double>(at.x), static_cast<double>(at.y)};
    return {((at.x + 0.5) * screen.pixelsPerPoint - picture.x) * screen.width / picture.w,
            ((at.y + 0.5) * screen.pixelsPerPoint - picture.y) * screen.height / picture.h};
}

// Where a pad takes the point up: the mouse's, or the picture's middle
// while the mouse has not shown where it is.
aim::Spot pointerSpot() {
    if (pointerSeen) return toGame(pointer);
    return {screen.width / 2.0, screen.height / 2.0};
}

Point aimNow() { return aim::aimPoint(aiming, toGame(pointer)); }

// The mouse moved: it owns the point again.
void moveMouseTo(Point at) {
    if (pointerSeen && at.x == pointer.x && at.y == pointer.y) return;
    if (pointerSeen) aim::moveMouse(aiming, toGame(pointer), toGame(at));
    pointer = at;
    pointerSeen = true;
}

// The mouse's own pointer is shown only while the mouse aims.
void showPointerWhileMouseAims() {
    int shown = aiming.padOwns ? SDL_DISABLE : SDL_ENABLE;
    if (SDL_ShowCursor(SDL_QUERY) != shown) SDL_ShowCursor(shown);
}

// A button changed for the mouse, a finger or a pad: the game's button is
// down while any of them holds it.
void queueButtons(bool fingerPress = false) {
    int bits = mouseBits | padBits;
    leftButton.push({(bits & kMouseLeft) != 0, aimNow(), changesQueued++, fingerPress});
    rightButton.push({(bits & kMouseRight) != 0, aimNow(), changesQueued++});
}

}  // namespace

void queueMouseButton(const SDL_MouseButtonEvent& event) {
    moveMouseTo({event.x, event.y});
    showPointerWhileMouseAims();
    int bit = event.button == SDL_BUTTON_LEFT ? kMouseLeft : event.button == SDL_BUTTON_RIGHT ? kMouseRight : 0;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseBits |= bit;
    } else {
        mouseBits &= ~bit;
    }
    queueButtons();
}

void trackMouseMotion(const SDL_MouseMotionEvent& event) {
    moveMouseTo({event.x, event.y});
    showPointerWhileMouseAims();
}

void setPadButtons(int bits) {
    if (bits == padBits) return;
    padBits = bits;
    queueButtons();
}

void setPadKey(int key, bool down) {
    if (down && !heldByPad[key]) pressedSinceRead[key] = true;
    heldByPad[key] = down;
}

void trackFinger(const SDL_TouchFingerEvent& event) {
    if (event.type == SDL_FINGERDOWN && !fingerDown) {
        fingerDown = true;
        fingerDevice = event.touchId;
        finger = event.fingerId;
    } else if (!fingerDown || event.touchId != fingerDevice || event.fingerId != finger) {
        return;
    }
    // A finger's place comes as a share of the window's width and height.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(screen.window, &width, &height);
    moveMouseTo({static_cast<int>(std::floor(event.x * static_cast<float>(width))),
                 static_cast<int>(std::floor(event.y * static_cast<float>(height)))});
    showPointerWhileMouseAims();
    if (event.type == SDL_FINGERMOTION) return;
    bool down = event.type == SDL_FINGERDOWN;
    if (down) {
        mouseBits |= kMouseLeft;
    } else {
        fingerDown = false;
        mouseBits &= ~kMouseLeft;
    }
    queueButtons(down);
}

void forgetKeyboardLayout() { letterPlacesKnown = false; }

void notePressedKey(const SDL_KeyboardEvent& event) {
    if (event.keysym.scancode < 256) pressedSinceRead[event.keysym.scancode] = true;
}

void clearInputQueues() {
    leftButton = ButtonQueue();
    rightButton = ButtonQueue();
    changesQueued = 0;
    pointer = {0, 0};
    pointerSeen = false;
    aiming = aim::Aim();
    mouseBits = 0;
    padBits = 0;
    delivering = false;
    fingerDown = false;
    std::fill(std::begin(pressedSinceRead), std::end(pressedSinceRead), false);
    std::fill(std::begin(heldByPad), std::end(heldByPad), false);
}

}  // namespace kit::sdl

namespace kit {

int mouseButtons() {
    aim::PadSticks sticks[sdl::kMostPads];
    int pads = sdl::readPadSticks(sticks);
    for (int pad = 0; pad < pads; ++pad)
        aim::stepPad(sdl::aiming, sticks[pad], sdl::pointerSpot(), {sdl::screen.width, sdl::screen.height});
    sdl::showPointerWhileMouseAims();
    // A finger's place is shown before its press, with the buttons as they were.
    const sdl::Change* shown = sdl::leftButton.arrival();
    if (shown == nullptr) {
        const sdl::Change* left = sdl::leftButton.take();
        const sdl::Change* right = sdl::rightButton.take();
        shown = sdl::later(left, right);
    }
    sdl::delivering = shown != nullptr;
    if (shown != nullptr) sdl::deliveredAt = shown->at;
    int bits = 0;
    if (sdl::leftButton.state) bits |= kMouseLeft;
    if (sdl::rightButton.state) bits |= kMouseRight;
    return bits;
}

Point mousePosition() { return sdl::delivering ? sdl::deliveredAt : sdl::aimNow(); }

void setAimCentre(Point centre) { sdl::aiming.centre = {static_cast<double>(centre.x), static_cast<double>(centre.y)}; }

static_assert(kKeyE == SDL_SCANCODE_E && kKeyI == SDL_SCANCODE_I && kKeyM == SDL_SCANCODE_M &&
                  kKeyR == SDL_SCANCODE_R && kKeySpace == SDL_SCANCODE_SPACE && kKeyReturn == SDL_SCANCODE_RETURN &&
                  kKeyEscape == SDL_SCANCODE_ESCAPE && kKeyF11 == SDL_SCANCODE_F11 &&
                  kKeyLeftAlt == SDL_SCANCODE_LALT && kKeyRightAlt == SDL_SCANCODE_RALT,
              "the kit's key codes are SDL's scancodes");

void readKeyboard(std::uint8_t keys[256]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int key = 0; key < 256; ++key) {
        int place = sdl::placeOf(key);
        const bool down = (place < count && state[place] != 0) || sdl::pressedSinceRead[place];
        keys[key] = (down && !sdl::typingTakesKey(place)) || sdl::heldByPad[key] ? 1 : 0;
    }
    std::fill(std::begin(sdl::pressedSinceRead), std::end(sdl::pressedSinceRead), false);
}

}  // namespace kit
