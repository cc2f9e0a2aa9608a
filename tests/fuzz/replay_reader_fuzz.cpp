// libFuzzer's way into the replay reader: any bytes, decoded; those that
// decode as a short game are played through the rules as well.
#include <cstddef>
#include <cstdint>

#include "replays/replay_check.h"
#include "saves/replay_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kLongestPlayedThrough = 30;  // frames: keeps each input quick
    Replay replay{};
    if (!decodeReplay(data, size, replay).empty()) return 0;
    if (replay.result.frames <= kLongestPlayedThrough) {
        ReplayResult reached{};
        checkReplay(replay, reached);
    }
    return 0;
}
