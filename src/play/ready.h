#pragma once

#include "play/scene_play.h"

// The READY? countdown before play: two seconds over the field, the ring
// still hidden. Esc pauses it, and the countdown then begins anew.
class Ready : public ProcessThenDraw<ScenePlay> {
public:
    using ProcessThenDraw::ProcessThenDraw;

private:
    void process() override;
    void draw() const override;
};
