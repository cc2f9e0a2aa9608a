/*
 * Packs a game's input into runs of equal frames, unpacks it, and proves a recording by playing it
 * through the rules again. Recording goes begin, record for each frame, then finish, which writes
 * the last open run and stores the score, frame count and state checksum. encodeReplay puts a
 * header before the input and the result after it; decodeReplay checks that form and counts the
 * frames, while checkReplay plays them and compares the outcome. The seed, start mouse and two
 * picture sizes travel along because the replayed game is set up from them.
 */
#include "play/replay.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/kit.h"
#include "play/pause.h"
#include "play/play_state.h"
#include "play/playing.h"

namespace {

// The file: a header, the frames' input, and the result.
//   "NMRP", format (u16), the game's version (3 x u16), mode (u8), seed (u32),
//   start mouse (2 x i32), arrow length and body height (2 x u16);
//   runs of frames; score (i32), frames (u32), checksum (u32).
// Numbers are little-endian.
constexpr std::uint8_t kMagic[] = {'N', 'M', 'R', 'P'};
constexpr int kFormat = 2;
// 4 bytes of magic, 2 of format, 6 of version, 1 of mode, 4 of seed, 8 of mouse and 4 of picture
// sizes. decodeReplay's fixed offsets depend on this layout.
constexpr std::size_t kHeaderBytes = 29;
constexpr std::size_t kResultBytes = 12;
constexpr int kLargestPicture = 2048;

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
constexpr std::uint32_t kShortestCountedRun = 4;
// Farther than any mouse goes from the picture.
constexpr std::int64_t kFarthestMouse = 1 << 24;

std::uint8_t buttonBits(const PlayInput& frame) {
    return static_cast<std::uint8_t>((frame.leftWasDown ? kLeftWasDown : 0) | (frame.leftDown ? kLeftDown : 0) |
                                     (frame.rightReleased ? kRightReleased : 0) |
                                     (frame.escapePressed ? kEscapePressed : 0) | (frame.padLost ? kPadLost : 0));
}

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC, 0x02. Small values, the common case for mouse moves, take one byte.
void putNumber(std::vector<std::uint8_t>& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

// Folds the sign into the lowest bit so that small negative moves stay short as well: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint32_t zigzag(std::int32_t value) {
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value >> 31);
}

std::int32_t unzigzag(std::uint32_t value) {
    return static_cast<std::int32_t>(value >> 1) ^ -static_cast<std::int32_t>(value & 1);
}

// Reads what putNumber wrote and moves place past it. It fails when the input ends in mid-number
// or the value needs more than 32 bits: the fifth byte, at shift 28, has room for four bits, so it
// may be 15 at most.
bool takeNumber(const std::vector<std::uint8_t>& in, std::size_t& place, std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (place >= in.size()) return false;
        const std::uint8_t byte = in[place++];
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return shift < 28 || (byte >> 4) == 0;
    }
    return false;
}

// Keeps the low 16 bits only, so get16 gives back values from 0 to 65535.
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

std::string versionText(const GameVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

// The first part that differs decides, so 1.10.0 is newer than 1.9.5; equal versions are not
// newer.
bool isNewer(const GameVersion& a, const GameVersion& b) {
    if (a.major != b.major) return a.major > b.major;
    if (a.minor != b.minor) return a.minor > b.minor;
    return a.patch > b.patch;
}

class Checksum {
public:
    // Takes the four bytes lowest first, whatever the machine's own byte order. Each step depends
    // on the hash so far, so the order of the adds is part of the result.
    void add(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xffu;
            hash *= 16777619u;
        }
    }
    void add(int value) { add(static_cast<std::uint32_t>(value)); }
    void add(bool value) { add(value ? 1u : 0u); }
    // Hashes the exact bits, so a difference in the last place shows, and 0.0 and -0.0 count as
    // different.
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    std::uint32_t hash = 2166136261u;  // FNV-1a
};

}  // namespace

GameVersion gameVersion() { return {NEMORIS_VERSION_MAJOR, NEMORIS_VERSION_MINOR, NEMORIS_VERSION_PATCH}; }

const char* modeName(GameMode mode) { return mode == GameMode::Ring ? "ring" : "block"; }

void ReplayRecorder::begin(GameMode mode, kit::Point startMouse, const AssetTable& table) {
    kept = Replay{};
    kept.version = gameVersion();
    kept.mode = mode;
    // The same number is kept and fed to the generator, which lets ReplayRun start from the same
    // chance.
    kept.seed = static_cast<std::uint32_t>(kit::milliseconds());
    kit::seedRandom(static_cast<int>(kept.seed));
    kept.startMouse = startMouse;
    kept.arrowLength = table.imgArrow.width;
    kept.bodyHeight = table.imgShooterBody.height;
    // Ten minutes of frames that all differ, so that a game seldom grows it.
    kept.inputs.reserve(64 * 1024);
    frames = 0;
    runLength = 0;
    // The first frame's move counts from the start mouse, which is also where ReplayReader begins.
    lastMouse = startMouse;
}

void ReplayRecorder::record(const PlayInput& frame) {
    if (!keeping()) return;
    ++frames;
    const std::int32_t dx = frame.mouse.x - lastMouse.x;
    const std::int32_t dy = frame.mouse.y - lastMouse.y;
    lastMouse = frame.mouse;
    const auto code = static_cast<std::uint8_t>(buttonBits(frame) | (dx != 0 || dy != 0 ? kMouseMoved : 0));
    if (runLength > 0 && code == runCode && dx == runDx && dy == runDy) {
        ++runLength;
        return;
    }
    // The open run must be written before its code and move are replaced by this frame's.
    flushRun();
    runCode = code;
    runDx = dx;
    runDy = dy;
    runLength = 1;
}

// Writes the open run, if there is one, and closes it. Ten frames with the left button held (1 and
// 2) and the mouse moving (16) by 3, -2 give code 19 with 3 in the top bits, 211, then 6 for the
// length less 4, then the moves as 6 and 3. Three such frames give 147, 6, 3.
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

void ReplayRecorder::finish(const PlayState& state) {
    // Without this the last run would be counted in frames but be absent from the input, and
    // decodeReplay would refuse the file.
    flushRun();
    kept.result = {state.score, frames, checksumOf(state)};
}

ReplayReader::ReplayReader(const Replay& replay) : inputs(replay.inputs) { current.mouse = replay.startMouse; }

// Gives out one frame a call. A new code is read only when the current run is used up; until then
// the buttons stay and the mouse takes the same step again. It returns false at the end of the
// input or on a broken run, and then leaves frame untouched.
bool ReplayReader::next(PlayInput& frame) {
    if (repeats == 0) {
        if (place >= inputs.size()) return false;
        const std::uint8_t code = inputs[place++];
        repeats = (code >> kRunShift) + 1u;
        if (repeats == kShortestCountedRun) {
            std::uint32_t more;
            // The bound keeps a false length from overflowing repeats or promising more frames
            // than a replay may hold.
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
    // Added in 64 bits, since a broken file's move could overflow an int before the range test
    // sees it.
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
    // Stored as 0 or 1 rather than as the enum's own value, so the file does not depend on how
    // GameMode is numbered.
    out.push_back(replay.mode == GameMode::Ring ? 0 : 1);
    put32(out, replay.seed);
    put32(out, static_cast<std::uint32_t>(replay.startMouse.x));
    put32(out, static_cast<std::uint32_t>(replay.startMouse.y));
    put16(out, replay.arrowLength);
    put16(out, replay.bodyHeight);
    out.insert(out.end(), replay.inputs.begin(), replay.inputs.end());
    put32(out, static_cast<std::uint32_t>(replay.result.score));
    put32(out, replay.result.frames);
    put32(out, replay.result.checksum);
    return out;
}

// Returns an empty string on success, otherwise the reason for refusal. Once the format is
// accepted, replay is overwritten, so after a later failure it may be half filled. Whether the
// input leads to the claimed result is left to checkReplay.
std::string decodeReplay(const std::uint8_t* bytes, std::size_t size, Replay& replay) {
    if (size == 0) return "empty file";
    if (size > static_cast<std::size_t>(kLargestReplayBytes)) return "too large for a replay";
    // Tested before the minimum length, so a short file of another kind is called foreign and not
    // truncated.
    if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return "not a replay";
    if (size < kHeaderBytes + kResultBytes) return "truncated";
    const int format = get16(bytes + 4);
    if (format != kFormat) {
        return "replay format " + std::to_string(format) + ", this game reads format " + std::to_string(kFormat);
    }
    replay = Replay{};
    replay.version = {get16(bytes + 6), get16(bytes + 8), get16(bytes + 10)};
    if (isNewer(replay.version, gameVersion())) {
        return "recorded by version " + versionText(replay.version) + ", newer than this " +
               versionText(gameVersion());
    }
    if (bytes[12] > 1) return "unknown mode " + std::to_string(bytes[12]);
    replay.mode = bytes[12] == 0 ? GameMode::Ring : GameMode::Block;
    replay.seed = get32(bytes + 13);
    replay.startMouse = {static_cast<std::int32_t>(get32(bytes + 17)), static_cast<std::int32_t>(get32(bytes + 21))};
    replay.arrowLength = get16(bytes + 25);
    replay.bodyHeight = get16(bytes + 27);
    if (replay.arrowLength < 1 || replay.arrowLength > kLargestPicture || replay.bodyHeight < 1 ||
        replay.bodyHeight > kLargestPicture) {
        return "impossible picture sizes";
    }
    const std::uint8_t* result = bytes + size - kResultBytes;
    replay.result = {static_cast<std::int32_t>(get32(result)), get32(result + 4), get32(result + 8)};
    // Refused before the frames are counted, which also limits the work of the loop below.
    if (replay.result.frames > kLongestReplayFrames) {
        return "claims " + std::to_string(replay.result.frames) + " frames, more than a replay holds";
    }
    replay.inputs.assign(bytes + kHeaderBytes, result);
    ReplayReader reader(replay);
    PlayInput frame;
    // The loop may read one frame more than claimed, so surplus input shows: if 100 are claimed
    // and 120 are there, it stops at 101 and the counts differ. atEnd must agree as well.
    std::uint32_t frames = 0;
    while (frames <= replay.result.frames && reader.next(frame)) ++frames;
    if (frames != replay.result.frames || !reader.atEnd()) {
        return "truncated or broken: its end claims " + std::to_string(replay.result.frames) + " frames";
    }
    return "";
}

std::string readReplayFile(const char* path, Replay& replay) {
    // One byte over the limit, leaving room for a size that decodeReplay turns down as too large.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kLargestReplayBytes) + 1);
    const int size = kit::readPlayerFile(path, bytes.data(), static_cast<int>(bytes.size()));
    if (size < 0) return "cannot be read";
    return decodeReplay(bytes.data(), static_cast<std::size_t>(size), replay);
}

// Prints one line on the outcome and returns 0 for a replay that holds, 1 for one that is
// unreadable or ends differently.
int verifyReplayFile(const char* path) {
    Replay replay;
    const std::string unreadable = readReplayFile(path, replay);
    if (!unreadable.empty()) {
        std::printf("bad replay: %s\n", unreadable.c_str());
        return 1;
    }
    ReplayResult reached{};
    const std::string differs = checkReplay(replay, reached);
    std::printf("%s %d frames %u %s%s\n", modeName(replay.mode), reached.score, reached.frames,
                differs.empty() ? "ok" : "failed: ", differs.c_str());
    return differs.empty() ? 0 : 1;
}

// The rules must see the picture sizes of the recorded game, not those loaded now. The change is
// made in a copy, so the loaded table keeps its own.
AssetTable rulesTable(const Replay& replay, const AssetTable* loaded) {
    AssetTable table{};
    if (loaded != nullptr) table = *loaded;
    table.imgArrow.width = replay.arrowLength;
    table.imgShooterBody.height = replay.bodyHeight;
    return table;
}

ReplayRun::ReplayRun(const Replay& replay, const AssetTable& table, PlayState& into)
    : state(into), reader(replay) {
    // Seeded before the state is set up, so that any chance used there also comes from the
    // recorded seed.
    kit::seedRandom(static_cast<int>(replay.seed));
    initPlayState(state, replay.mode, table, replay.startMouse);
}

// Plays one recorded frame by the rules and reports its outcome in step. When the input has run
// out it returns false and leaves step as it was.
bool ReplayRun::next(PlayStep& step) {
    PlayInput frame;
    if (!reader.next(frame)) return false;
    ++played;
    // No frames of the pause itself were recorded, so the frame after a pause is already the first
    // one back. A countdown that was interrupted starts over from 0.
    if (resuming) {
        resumeAfterPause(state, frame.leftWasDown);
        countdown = 0;
    }
    step = state.readying ? countdownStep(countdown, frame) : playStep(state, frame);
    // Cleared after the step, so the frame that ends the countdown does not also play.
    if (step == PlayStep::Starts) state.readying = false;
    resuming = step == PlayStep::Pauses;
    return true;
}

// Plays the whole replay and returns an empty string if it ends as recorded, otherwise the first
// difference found. reached is filled in either case.
std::string checkReplay(const Replay& replay, ReplayResult& reached) {
    // Checked with no sounds loaded, the rules' sounds go to no sound at all.
    static AssetTable silent = [] {
        AssetTable table{};
        for (int* sound = &table.sndOpening; sound <= &table.sndGameclear; ++sound) *sound = -1;
        return table;
    }();
    // The global table is replaced only when none is loaded, and the old pointer is put back after
    // the run, before any return.
    AssetTable* const loaded = assets;
    if (assets == nullptr) assets = &silent;

    const AssetTable table = rulesTable(replay, assets);
    PlayState state{};
    ReplayRun run(replay, table, state);
    PlayStep step = PlayStep::Goes;
    // Stops at the game's end or when the frames run out; in the second case step is not Ends,
    // which the test below relies on. Frames left over after an early end show up in the count.
    while (step != PlayStep::Ends && run.next(step)) {
    }
    assets = loaded;

    const bool over = step == PlayStep::Ends;
    const std::uint32_t frames = run.frames();
    reached = {state.score, frames, checksumOf(state)};
    const ReplayResult& told = replay.result;
    if (!over) return "the game does not end in its " + std::to_string(told.frames) + " frames";
    if (frames != told.frames) {
        return "the game ends after " + std::to_string(frames) + " frames, the file says " +
               std::to_string(told.frames);
    }
    if (reached.score != told.score) {
        return "the game scores " + std::to_string(reached.score) + ", the file says " + std::to_string(told.score);
    }
    if (reached.checksum != told.checksum) return "the game ends in another state than the file's checksum says";
    return "";
}

// Sums up the state at the end of a game, so that a replay which strays from its recording is
// noticed even if the score agrees. The fields and their order are part of the file format: a
// change to either makes the checksums of existing replays fail.
std::uint32_t checksumOf(const PlayState& state) {
    Checksum sum;
    const Archer& archer = state.archer;
    for (int value : {archer.handX, archer.handY, archer.stringTopX, archer.stringTopY, archer.stringBottomX,
                      archer.stringBottomY, archer.aim, archer.drawStrength, archer.cooldown,
                      static_cast<int>(archer.bowState)}) {
        sum.add(value);
    }
    // Every slot is added, active or not, so what an arrow leaves behind in its slot counts too.
    for (const Arrow& arrow : state.arrows) {
        for (float value : {arrow.headX, arrow.headY, arrow.tailX, arrow.tailY, arrow.velX, arrow.velY}) sum.add(value);
        for (int value : {arrow.angle, arrow.combo}) sum.add(value);
        for (bool value : {arrow.aligned, arrow.canPass, arrow.passed, arrow.active}) sum.add(value);
    }
    for (const Bird& bird : state.birds) {
        for (int value : {bird.x, bird.y, bird.dy, bird.timer, bird.animStep, bird.comboShown,
                          static_cast<int>(bird.state)}) {
            sum.add(value);
        }
    }
    const BirdSpawner& spawner = state.spawner;
    for (int value : {spawner.spawnDelay, spawner.difficulty, spawner.lateSpawns}) sum.add(value);
    const Ring& ring = state.ring;
    for (int value : {ring.x, ring.y, ring.tilt, ring.passCount, ring.levelBonus}) sum.add(value);
    // readying and watched stay out of the sum.
    for (int value : {state.score, state.blockLives, static_cast<int>(state.mode), state.ringLives}) sum.add(value);
    sum.add(state.cleared);
    return sum.hash;
}
