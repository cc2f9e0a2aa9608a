// Screens and how they hand over to each other.
//
// Every screen's update runs one frame (its logic, then its drawing) and
// returns `next`: the screen itself to stay, a new screen to switch to, or
// null to end the program. The owner of the current screen deletes it after
// an update that returned another screen, so a successor is always built
// before its predecessor is destroyed; the save file and the music rely on
// that order.
#pragma once

class Scene {
public:
    Scene() : next(this) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    virtual Scene* update() = 0;
    // The program ends on this screen (the window closed, the exit chosen):
    // what it must keep, it keeps now, before it is destroyed.
    virtual void quit() {}

    Scene* next;  // screen to be current from the next frame on; this = stay
};

// The shape of most screens: the frame's logic, then its drawing, which
// changes nothing. Base is Scene or a class derived from it.
template <class Base>
class ProcessThenDraw : public Base {
public:
    using Base::Base;

    Scene* update() final {
        process();
        draw();
        return this->next;
    }

private:
    virtual void process() = 0;
    virtual void draw() const = 0;
};
