/*
 * Plays a recorded game through the rules and compares what it comes to with the result stored
 * beside it. Bytes are decoded first, and only a readable replay is played; ReplayRun then hands
 * the decoded frames one by one to stepGame until the game ends or the frames run out. The end
 * state is folded into a checksum by the same function the recorder calls in finish, so the two
 * can be compared.
 */
#include "replays/replay_check.h"

#include <cstring>
#include <initializer_list>

#include "rules/play_state.h"

namespace {

// Takes the bytes of a value lowest first, by shifting, so the sum does not depend on the
// machine's byte order. The order of the calls does count: 1 then 2 gives another sum than 2 then
// 1.
class Checksum {
public:
    void add(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xffu;
            hash *= 16777619u;
        }
    }
    void add(int value) { add(static_cast<std::uint32_t>(value)); }
    void add(bool value) { add(value ? 1u : 0u); }
    void add(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    std::uint32_t hash = 2166136261u;  // FNV-1a
};

}  // namespace

// The reader refers to the replay's inputs without copying them, so the replay must outlive the
// run just as the state must.
ReplayRun::ReplayRun(const Replay& replay, PlayState& into) : state(into), reader(replay) {
    initPlayState(state, replay.mode, replay.startMouse, replay.seed);
}

bool ReplayRun::next(PlayStep& step) {
    PlayInput frame;
    if (!reader.next(frame)) return false;
    ++played;
    step = stepGame(state, frame);
    return true;
}

ReplayCheck checkReplayBytes(const std::uint8_t* bytes, std::size_t size) {
    ReplayCheck check{};
    check.unreadable = decodeReplay(bytes, size, check.replay);
    if (check.unreadable.empty()) check.differs = checkReplay(check.replay, check.reached);
    return check;
}

std::string verdictLine(const ReplayCheck& check) {
    // Comes first because unreadable bytes were never played, so there is no score or frame count
    // to report.
    if (!check.unreadable.empty()) return "bad replay: " + check.unreadable;
    return std::string(modeName(check.replay.mode)) + " " + std::to_string(check.reached.score) + " frames " +
           std::to_string(check.reached.frames) + " " + (check.ok() ? "ok" : "failed: " + check.differs);
}

std::string checkReplay(const Replay& replay, ReplayResult& reached) {
    PlayState state{};
    ReplayRun run(replay, state);
    PlayStep step = PlayStep::Goes;
    // The end is tested before another frame is taken, so frames recorded past the game's end stay
    // unplayed and show up below as a differing count.
    while (step != PlayStep::Ends && run.next(step)) {
    }

    const bool over = step == PlayStep::Ends;
    const std::uint32_t frames = run.frames();
    // Filled in before the comparisons, so the caller has what was reached even when the answer is
    // a difference.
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

// Stored checksums depend on this list and its order: adding, dropping or moving a field makes
// replays recorded before the change fail.
std::uint32_t checksumOf(const PlayState& state) {
    Checksum sum;
    const Archer& archer = state.archer;
    for (int value : {archer.handX, archer.handY, archer.stringTopX, archer.stringTopY, archer.stringBottomX,
                      archer.stringBottomY, archer.aim, archer.drawStrength, archer.cooldown,
                      static_cast<int>(archer.bowState)}) {
        sum.add(value);
    }
    // Inactive arrows are hashed too, so whatever is left in their fields counts.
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
    for (int value : {state.score, state.blockLives, static_cast<int>(state.mode), state.ringLives}) sum.add(value);
    sum.add(state.cleared);
    return sum.hash;
}
