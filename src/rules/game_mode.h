// The two games the title offers.
#pragma once

enum class GameMode {
    Ring,   // shoot through the tilted ring
    Block,  // bring down the falling birds
};
