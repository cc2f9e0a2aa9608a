#pragma once

#include "play/playing.h"

// Ring mode in play.
class PlayingRing : public Playing {
public:
    using Playing::Playing;

private:
    void advance() override;
    bool isOver() const override;
};
