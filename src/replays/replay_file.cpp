/*
 * Packs a game's frames into a short run of bytes and back, and wraps them in a file with a header
 * and a result. A recording goes through begin, record for the frames in order, and finish, which
 * writes out the pending run and sets the result; encodeReplay then lays it out as bytes.
 * decodeReplay answers bytes it refuses with a line of text, and walks the input once with
 * ReplayReader to count its frames before accepting it. Recorder and reader both work with moves
 * from the last mouse position, beginning at startMouse, so a skipped frame would shift the
 * positions after it.
 */
#include "replays/replay_file.h"

#include <cstring>

#include "replays/replay_check.h"
#include "rules/archer.h"
#include "rules/arrows.h"
#include "rules/play_state.h"

namespace {

// The file: a header, the frames' input, and the result.
//   "NMRP", format (u16), the game's version (3 x u16), mode (u8), seed (u32),
//   start mouse (2 x i32), the input's length in bytes (u32);
//   runs of frames; score (i32), frames (u32), checksum (u32).
// Numbers are little-endian. Format 2 had the arrow's length and the archer's
// height (2 x u16) where the input's length is now: they are the rules' own.
constexpr std::uint8_t kMagic[] = {'N', 'M', 'R', 'P'};
constexpr int kFormat = 3;
constexpr int kFormatWithPictureSizes = 2;
// 4 for the magic, 2 format, 6 version, 1 mode, 4 seed, 8 mouse and 4 for the input's length.
// Format 2 has its two sizes in those last 4, so the input begins at byte 29 in both.
constexpr std::size_t kHeaderBytes = 29;
constexpr std::size_t kResultBytes = 12;

// A run of equal frames is one code byte: the four buttons' bits, whether the
// mouse moved, whether the pad went, and the run's length less one in the top
// two bits (3: the length less 4 follows as a number). A moving mouse adds its
// move as two numbers. A mouse that keeps its pace is a run too.
constexpr std::uint8_t kLeftWasDown = 1;
constexpr std::uint8_t kLeftDown = 2;
constexpr std::uint8_t kRightReleased = 4;
constexpr std::uint8_t kEscapePressed = 8;
constexpr std::uint8_t kMouseMoved = 16;
constexpr std::uint8_t kPadLost = 32;
constexpr int kRunShift = 6;
// Lengths 1 to 3 go into the two bits as 0 to 2. From 4 on the bits are 3 and a number follows: a
// run of 10 stores 3, then 6.
constexpr std::uint32_t kShortestCountedRun = 4;
// Farther than any mouse goes from the picture.
constexpr std::int64_t kFarthestMouse = 1 << 24;

std::uint8_t buttonBits(const PlayInput& frame) {
    return static_cast<std::uint8_t>((frame.leftWasDown ? kLeftWasDown : 0) | (frame.leftDown ? kLeftDown : 0) |
                                     (frame.rightReleased ? kRightReleased : 0) |
                                     (frame.escapePressed ? kEscapePressed : 0) | (frame.padLost ? kPadLost : 0));
}

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes 0xAC
// 0x02.
void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Moves the sign to the lowest bit, so that small moves either way stay small numbers: 0, -1, 1,
// -2 become 0, 1, 2, 3. Moves from -64 to 63 then fit in one byte.
std::uint32_t zigzag(std::int32_t value) {
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

// The lowest bit chooses whether to flip the rest: 3 gives 1 ^ -1, which is -2.
std::int32_t unzigzag(std::uint32_t value) {
    return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1);
}

bool takeNumber(const std::vector<std::uint8_t>& in, std::size_t& place, std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (place >= in.size()) return false;
        const std::uint8_t byte = in[place++];
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        // The fifth byte lands at shift 28, where only its low four bits fit into 32; anything
        // above them, a continuation bit included, makes the number broken.
        if ((byte & 0x80) == 0) return shift < 28 || (byte >> 4) == 0;
    }
    return false;
}

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

int get16(const std::uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

std::uint32_t get32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

std::string versionText(const GameVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

namespace {

bool isNewer(const GameVersion& a, const GameVersion& b) {
    if (a.major != b.major) return a.major > b.major;
    if (a.minor != b.minor) return a.minor > b.minor;
    return a.patch > b.patch;
}

}  // namespace

GameVersion gameVersion() { return {NEMORIS_VERSION_MAJOR, NEMORIS_VERSION_MINOR, NEMORIS_VERSION_PATCH}; }

// Part of the line that verdictLine builds, so changing these words changes what --verify prints.
const char* modeName(GameMode mode) { return mode == GameMode::Ring ? "ring" : "block"; }

void ReplayRecorder::begin(GameMode mode, std::uint32_t seed, kit::Point startMouse) {
    kept = Replay{};
    kept.version = gameVersion();
    kept.mode = mode;
    kept.seed = seed;
    kept.startMouse = startMouse;
    // Ten minutes of frames that all differ, so that a game seldom grows it.
    kept.inputs.reserve(64 * 1024);
    frames = 0;
    // Drops a run still pending from an earlier game. The run's code and move may stay stale, as
    // record looks at them only while runLength is above 0.
    runLength = 0;
    lastMouse = startMouse;
}

void ReplayRecorder::record(const PlayInput& frame) {
    // keeping still holds at exactly kLongestReplayFrames, so one more frame is taken and the
    // count stops at 864001. decodeReplay refuses a record of that length.
    if (!keeping()) return;
    ++frames;
    const std::int32_t dx = frame.mouse.x - lastMouse.x;
    const std::int32_t dy = frame.mouse.y - lastMouse.y;
    lastMouse = frame.mouse;
    const auto code = static_cast<std::uint8_t>(buttonBits(frame) | (dx != 0 || dy != 0 ? kMouseMoved : 0));
    // Moves are compared, not positions: a mouse going 3 pixels right each frame stays in a single
    // run.
    if (runLength > 0 && code == runCode && dx == runDx && dy == runDy) {
        ++runLength;
        return;
    }
    flushRun();
    runCode = code;
    runDx = dx;
    runDy = dy;
    runLength = 1;
}

// The order of code, count and move must match ReplayReader::next. Ten frames with only the left
// button down and a move of (-1, 0) have the code 2 | 16 = 18; with 3 in the top bits that is
// 0xD2, then 6 for the count, then 1 and 0 for the move.
void ReplayRecorder::flushRun() {
    if (runLength == 0) return;
    std::vector<std::uint8_t>& out = kept.inputs;
    const bool counted = runLength >= kShortestCountedRun;
    const std::uint32_t lengthBits = counted ? kShortestCountedRun - 1 : runLength - 1;
    out.push_back(static_cast<std::uint8_t>(runCode | lengthBits << kRunShift));
    if (counted) putNumber(out, runLength - kShortestCountedRun);
    if ((runCode & kMouseMoved) != 0) {
        putNumber(out, zigzag(runDx));
        putNumber(out, zigzag(runDy));
    }
    runLength = 0;
}

// The last run is held in members until it is flushed, so a record encoded without this call lacks
// it. The state must be the one after the last recorded frame, or the checksum will not match when
// the replay is checked.
void ReplayRecorder::finish(const PlayState& state) {
    flushRun();
    kept.result = {state.score, frames, checksumOf(state)};
}

// Keeps a reference to the inputs, so the replay must outlive the reader.
ReplayReader::ReplayReader(const Replay& replay) : inputs(replay.inputs) { current.mouse = replay.startMouse; }

// Reads a new code only when the current run is used up, and adds the run's move once for each
// frame handed out. Broken coding can leave the place and the run half read, so a caller has to
// stop at the first false.
bool ReplayReader::next(PlayInput& frame) {
    if (repeats == 0) {
        if (place >= inputs.size()) return false;
        const std::uint8_t code = inputs[place++];
        repeats = (code >> kRunShift) + 1u;
        if (repeats == kShortestCountedRun) {
            std::uint32_t more;
            // The limit also keeps the sum below from wrapping: a count of 0xFFFFFFFF plus 4 would
            // come out as 3.
            if (!takeNumber(inputs, place, more) || more > kLongestReplayFrames) return false;
            repeats += more;
        }
        current.leftWasDown = (code & kLeftWasDown) != 0;
        current.leftDown = (code & kLeftDown) != 0;
        current.rightReleased = (code & kRightReleased) != 0;
        current.escapePressed = (code & kEscapePressed) != 0;
        current.padLost = (code & kPadLost) != 0;
        runDx = 0;
        runDy = 0;
        if ((code & kMouseMoved) != 0) {
            std::uint32_t dx;
            std::uint32_t dy;
            if (!takeNumber(inputs, place, dx) || !takeNumber(inputs, place, dy)) return false;
            runDx = unzigzag(dx);
            runDy = unzigzag(dy);
        }
    }
    // A move read from the file can be any 32-bit value, so the sum is made in 64 bits and checked
    // before it is narrowed to int.
    const std::int64_t x = std::int64_t{current.mouse.x} + runDx;
    const std::int64_t y = std::int64_t{current.mouse.y} + runDy;
    if (x < -kFarthestMouse || x > kFarthestMouse || y < -kFarthestMouse || y > kFarthestMouse) return false;
    current.mouse = {static_cast<int>(x), static_cast<int>(y)};
    --repeats;
    frame = current;
    return true;
}

std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put16(out, kFormat);
    put16(out, replay.version.major);
    put16(out, replay.version.minor);
    put16(out, replay.version.patch);
    // Written as 0 or 1, not as the enum's own value, so the file does not depend on how GameMode
    // is numbered.
    out.push_back(replay.mode == GameMode::Ring ? 0 : 1);
    put32(out, replay.seed);
    put32(out, static_cast<std::uint32_t>(replay.startMouse.x));
    put32(out, static_cast<std::uint32_t>(replay.startMouse.y));
    // Lets decodeReplay tell a file cut short from one with bytes too many.
    put32(out, static_cast<std::uint32_t>(replay.inputs.size()));
    out.insert(out.end(), replay.inputs.begin(), replay.inputs.end());
    put32(out, static_cast<std::uint32_t>(replay.result.score));
    put32(out, replay.result.frames);
    put32(out, replay.result.checksum);
    return out;
}

// Needs only the first 12 bytes and does not look at the format, so it can tell the version even
// of a file that decodeReplay refuses. On false, version is left as it was.
bool recordedVersion(const std::uint8_t* bytes, std::size_t size, GameVersion& version) {
    constexpr std::size_t kVersionEnd = 12;
    if (size < kVersionEnd || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    version = {get16(bytes + 6), get16(bytes + 8), get16(bytes + 10)};
    return true;
}

namespace {

// The input's runs end exactly at the result: false when their coding breaks
// off or goes past it, as in a file cut short. `held` counts the frames.
bool inputsAreWhole(const Replay& replay, std::uint32_t& held) {
    ReplayReader reader(replay);
    PlayInput frame;
    held = 0;
    // A few bytes can claim a very long run, so the walk gives up one frame past the limit; atEnd
    // is then false if frames are left.
    while (!reader.atEnd() && held <= kLongestReplayFrames) {
        if (!reader.next(frame)) return false;
        ++held;
    }
    return reader.atEnd();
}

}  // namespace

// The replay is filled in as the checks go on, so after a refusal it may be half filled and is not
// to be played.
std::string decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay) {
    if (size == 0) return "empty file";
    if (size > static_cast<std::size_t>(kLargestReplayBytes)) return "too large for a replay";
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return "not a replay";
    // From here on there are at least 41 bytes, so the fixed offsets below are in range and the
    // subtraction for inputBytes cannot wrap.
    if (size < kHeaderBytes + kResultBytes) return "truncated";
    const int format = get16(bytes + 4);
    if (format != kFormat && format != kFormatWithPictureSizes) {
        return "replay format " + std::to_string(format) + ", this game reads formats " +
               std::to_string(kFormatWithPictureSizes) + " and " + std::to_string(kFormat);
    }
    replay = Replay{};
    // The result can be ignored, as the magic and the size have already been checked.
    recordedVersion(bytes, size, replay.version);
    if (isNewer(replay.version, gameVersion())) {
        return "recorded by version " + versionText(replay.version) + ", newer than this " +
               versionText(gameVersion());
    }
    if (bytes[12] > 1) return "unknown mode " + std::to_string(bytes[12]);
    replay.mode = bytes[12] == 0 ? GameMode::Ring : GameMode::Block;
    replay.seed = get32(bytes + 13);
    replay.startMouse = {static_cast<std::int32_t>(get32(bytes + 17)), static_cast<std::int32_t>(get32(bytes + 21))};
    // Whatever lies between header and result: 59 bytes in a file of 100. Format 2 stores no
    // length, so there this is the only measure, and a cut has to show in the frames.
    std::size_t inputBytes = size - kHeaderBytes - kResultBytes;
    if (format == kFormatWithPictureSizes) {
        // Sizes other than the rules' own would be other rules: a longer arrow hits more.
        const int arrowLength = get16(bytes + 25);
        const int bodyHeight = get16(bytes + 27);
        if (arrowLength != kArrowLength || bodyHeight != kArcherBodyHeight) {
            return "played with a " + std::to_string(arrowLength) + "-pixel arrow and a " +
                   std::to_string(bodyHeight) + "-pixel archer, this game's are " + std::to_string(kArrowLength) +
                   " and " + std::to_string(kArcherBodyHeight);
        }
    } else {
        const std::uint32_t promised = get32(bytes + 25);
        if (promised > inputBytes) {
            return "truncated: " + std::to_string(size) + " bytes of the " +
                   std::to_string(kHeaderBytes + promised + kResultBytes) + " its header promises";
        }
        if (promised < inputBytes) return "broken: longer than its header says";
    }
    // The input's length now agrees with the file's size in either format, so the result is the
    // last 12 bytes.
    const std::uint8_t* result = bytes + kHeaderBytes + inputBytes;
    replay.result = {static_cast<std::int32_t>(get32(result)), get32(result + 4), get32(result + 8)};
    replay.inputs.assign(bytes + kHeaderBytes, result);
    std::uint32_t held = 0;
    if (!inputsAreWhole(replay, held)) return "truncated or broken: its frames break off";
    if (replay.result.frames > kLongestReplayFrames) {
        return "claims " + std::to_string(replay.result.frames) + " frames, more than a replay holds";
    }
    // Catches a cut that happens to fall between two runs, where the coding itself still looks
    // whole.
    if (held != replay.result.frames) {
        return "truncated or broken: its end claims " + std::to_string(replay.result.frames) + " frames, it holds " +
               std::to_string(held);
    }
    return "";
}
