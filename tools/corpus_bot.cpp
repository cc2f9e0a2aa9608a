// The player of the recorded corpus games: it looks at a screenshot of the
// game's window, finds the ring or the birds by their colours, and plans the
// next shot with the game's own rules, flying every candidate arrow through
// them. record-corpus carries the ring plans out with the real mouse; the
// birds it shoots at itself, moving the X display's mouse and button.
//
//   corpus_bot play               plans shots, one command a line on stdin:
//     ring SHOT.ppm               a shot through the ring
//     rim SHOT.ppm                a shot that strikes one of the ring's ends
//     block SHOTS_AT_MAX          a block game played from its first frame:
//                                 shots through as many birds as it can,
//                                 until the game ends (SHOTS_AT_MAX -1), or
//                                 SHOTS_AT_MAX shots after the level reads
//                                 Lv-MAX, where it answers "max" first;
//                                 then "over"
//   corpus_bot describe FILE      what happened in a recorded game
//   corpus_bot draws FILE         the same, and the draws of its arrows
//
// A ring plan is one line, "MOUSE_X MOUSE_Y HOLD_FRAMES FLIGHT_FRAMES WORTH",
// or "none" when there is no ring to shoot at. HOLD_FRAMES is the draw to hold
// (kMaxDrawStrength or more: a full draw), FLIGHT_FRAMES when the arrow is
// through, WORTH of the rings it may be, the ones it passes or strikes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "replays/replay_check.h"
#include "rules/archer.h"
#include "rules/arrows.h"
#include "rules/geometry.h"
#include "rules/play_state.h"
#include "rules/ring.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// A binary PPM as ImageMagick's `import ... ppm:FILE` writes it.
Picture readPpm(const char* path) {
    Picture picture;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return picture;
    int depth = 0;
    if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &depth) == 3 && depth == 255) {
        std::fgetc(file);
        picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
        if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) != picture.rgb.size()) picture.rgb.clear();
    }
    std::fclose(file);
    if (picture.rgb.empty()) picture.width = picture.height = 0;
    return picture;
}

// The game's X display, where the bot looks and moves the mouse.
Display* gameDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// The X display's whole screen, as `import -window root` takes it but with no
// program to start and no file between: a busy machine takes seconds for those.
Picture grabScreen() {
    Display* display = gameDisplay();
    Picture picture;
    if (display == nullptr) return picture;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    std::uint8_t* out = picture.rgb.data();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            *out++ = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return picture;
}

// The bot's own hand on the mouse, through the X server's test extension as
// xdotool's is, but at once: no program started for each move, so that a
// release comes on the frame it is meant for.
void moveMouse(kit::Point to) {
    Display* display = gameDisplay();
    if (display == nullptr) return;
    XTestFakeMotionEvent(display, DefaultScreen(display), to.x, to.y, CurrentTime);
    XFlush(display);
}

void pressButton(bool down) {
    Display* display = gameDisplay();
    if (display == nullptr) return;
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

struct Colour {
    int r, g, b, tolerance;
};

bool matches(const std::uint8_t* pixel, const Colour& colour) {
    return std::abs(pixel[0] - colour.r) <= colour.tolerance && std::abs(pixel[1] - colour.g) <= colour.tolerance &&
           std::abs(pixel[2] - colour.b) <= colour.tolerance;
}

struct Blob {
    double x = 0;  // centre of its pixels
    double y = 0;
    int pixels = 0;
};

// Groups of pixels of the colours within the box, pixels closer than `gap`
// joined into one.
std::vector<Blob> findBlobs(const Picture& picture, const std::vector<Colour>& colours, int left, int top, int right,
                            int bottom, int gap) {
    const int cellsX = (right - left + gap - 1) / gap;
    const int cellsY = (bottom - top + gap - 1) / gap;
    std::vector<Blob> cells(static_cast<std::size_t>(cellsX) * cellsY);
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            const std::uint8_t* pixel = picture.at(x, y);
            if (std::none_of(colours.begin(), colours.end(), [&](const Colour& c) { return matches(pixel, c); }))
                continue;
            Blob& cell = cells[static_cast<std::size_t>((y - top) / gap) * cellsX + (x - left) / gap];
            cell.x += x + 0.5;
            cell.y += y + 0.5;
            ++cell.pixels;
        }
    }
    std::vector<Blob> blobs;
    std::vector<bool> seen(cells.size(), false);
    for (std::size_t start = 0; start < cells.size(); ++start) {
        if (seen[start] || cells[start].pixels == 0) continue;
        Blob blob;
        std::vector<std::size_t> open{start};
        seen[start] = true;
        while (!open.empty()) {
            const std::size_t index = open.back();
            open.pop_back();
            blob.x += cells[index].x;
            blob.y += cells[index].y;
            blob.pixels += cells[index].pixels;
            const int cx = static_cast<int>(index % cellsX);
            const int cy = static_cast<int>(index / cellsX);
            for (int ny = cy - 1; ny <= cy + 1; ++ny) {
                for (int nx = cx - 1; nx <= cx + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= cellsX || ny >= cellsY) continue;
                    const std::size_t next = static_cast<std::size_t>(ny) * cellsX + nx;
                    if (seen[next] || cells[next].pixels == 0) continue;
                    seen[next] = true;
                    open.push_back(next);
                }
            }
        }
        blob.x /= blob.pixels;
        blob.y /= blob.pixels;
        blobs.push_back(blob);
    }
    return blobs;
}

struct Shot {
    kit::Point mouse;
    int strength;  // frames held
    int aim;
    std::vector<Arrow> flight;  // the arrow after each frame's move, from the release on
};

PlayInput leftButton(bool wasDown, bool down, kit::Point mouse) {
    PlayInput frame{};
    frame.leftWasDown = wasDown;
    frame.leftDown = down;
    frame.mouse = mouse;
    return frame;
}

// The archer drawing with the mouse resting at `mouse` for `strength` frames,
// then the release: the arrow's whole flight, as the rules fly it.
Shot drawAndLoose(kit::Point mouse, int strength) {
    Archer archer;
    resetArcher(archer, mouse);
    for (int frame = 0; frame < 3; ++frame) {
        bowInput(archer, leftButton(false, false, mouse));
        stepArcher(archer, mouse);
    }
    for (int frame = 0; frame < strength; ++frame) {
        bowInput(archer, leftButton(frame > 0, true, mouse));
        stepArcher(archer, mouse);
    }
    Shot shot{mouse, strength, archer.aim, {}};
    Arrow slots[kArrowSlots];
    resetArrows(slots);
    Arrow& arrow = slots[0];
    fireArrow(arrow, archer.drawStrength, archer.aim, archer.handX, archer.handY);
    for (int frame = 0; frame < 1200 && arrow.active; ++frame) {
        moveArrow(arrow);
        shot.flight.push_back(arrow);
    }
    return shot;
}

// Every distinct shot the mouse can give at these draws: the mouse swept
// around the archer's hand, keeping for each aim the middle of the mouse's
// positions that give it, away from the edges of the next aims.
std::vector<Shot> candidateShots(const std::vector<int>& strengths) {
    constexpr double kHandX = 55;
    constexpr double kHandY = 480;
    std::vector<Shot> shots;
    for (int strength : strengths) {
        std::map<int, std::vector<kit::Point>> byAim;
        for (double degrees = -44; degrees < 89.9; degrees += 0.1) {
            const double radians = degrees * M_PI / 180;
            const double dx = std::cos(radians);
            const double dy = -std::sin(radians);
            double reach = 420;
            if (dy > 0) reach = std::min(reach, (kHeight - 4 - kHandY) / dy);
            if (dy < 0) reach = std::min(reach, (kHandY - 4) / -dy);
            const kit::Point mouse{static_cast<int>(std::lround(kHandX + dx * reach)),
                                   static_cast<int>(std::lround(kHandY + dy * reach))};
            byAim[drawAndLoose(mouse, strength).aim].push_back(mouse);
        }
        for (const auto& [aim, mice] : byAim) {
            const Shot shot = drawAndLoose(mice[mice.size() / 2], strength);
            // Only where the mouse's neighbours aim alike, so that a pixel off
            // still gives the same shot.
            if (mice.size() >= 3 && shot.aim == aim) shots.push_back(shot);
        }
    }
    return shots;
}

// The strengths at which the arrow flies at the same speed: holds that miss
// the frame by one either way still give the planned flight.
std::vector<int> steadyStrengths() {
    std::vector<int> strengths{kMaxDrawStrength};
    for (int strength = 12; strength < kMaxDrawStrength - 1; ++strength) {
        const int speed = strength * 3 / 7;
        if ((strength - 1) * 3 / 7 == speed && (strength + 1) * 3 / 7 == speed) strengths.push_back(strength);
    }
    return strengths;
}

// --- The ring ---------------------------------------------------------------

struct SeenRing {
    bool found = false;
    double x = 0;
    double y = 0;
    double tilt = 0;
};

// The ring's two golden ends lie on its rim ends: their middle is its
// centre, their direction its tilt.
SeenRing seeRing(const Picture& picture) {
    const std::vector<Colour> gold{{246, 196, 69, 30}};
    std::vector<Blob> ends = findBlobs(picture, gold, 230, 110, 740, 480, 3);
    std::sort(ends.begin(), ends.end(), [](const Blob& a, const Blob& b) { return a.pixels > b.pixels; });
    SeenRing ring;
    if (ends.size() < 2 || ends[1].pixels < 8) return ring;
    ring.found = true;
    ring.x = (ends[0].x + ends[1].x) / 2;
    ring.y = (ends[0].y + ends[1].y) / 2;
    double tilt = std::atan2(-(ends[1].y - ends[0].y), ends[1].x - ends[0].x) * 180 / M_PI;
    while (tilt < -45) tilt += 180;
    while (tilt >= 135) tilt -= 180;
    ring.tilt = std::clamp(tilt, 0.0, 90.0);
    return ring;
}

std::string plan(const Shot& shot, int flight, int worth) {
    return std::to_string(shot.mouse.x) + ' ' + std::to_string(shot.mouse.y) + ' ' + std::to_string(shot.strength) +
           ' ' + std::to_string(flight) + ' ' + std::to_string(worth);
}

enum class Outcome { Miss, Pass, Bounce };

// The first thing the ring does to the arrow, tested as the rules test it
// after each move: the rim first, then the pass.
Outcome ringOutcome(const Shot& shot, const Ring& placed, int& frame) {
    for (frame = 0; frame < static_cast<int>(shot.flight.size()); ++frame) {
        Arrow arrow = shot.flight[frame];
        Ring ring = placed;
        SoundCues unheard{};
        bounceOffRim(arrow, ring, unheard);
        if (!arrow.aligned) return Outcome::Bounce;
        int lives = 5;
        bool cleared = false;
        if (passThroughRing(ring, arrow, lives, cleared, unheard)) return Outcome::Pass;
    }
    return Outcome::Miss;
}

// The rings the seen one may be: a pixel or a degree off either way.
std::vector<Ring> ringVariants(const SeenRing& seen) {
    std::vector<Ring> rings;
    Ring ring;
    Chance unused{};
    resetRing(ring, unused);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dt = -1; dt <= 1; ++dt) {
                ring.x = static_cast<int>(std::lround(seen.x)) + dx;
                ring.y = static_cast<int>(std::lround(seen.y)) + dy;
                ring.tilt = static_cast<int>(std::lround(seen.tilt)) + dt;
                placeRimEnds(ring);
                rings.push_back(ring);
            }
        }
    }
    return rings;
}

std::string planRing(const std::vector<Shot>& shots, const Picture& picture, Outcome wanted) {
    const SeenRing seen = seeRing(picture);
    if (!seen.found) return "none";
    const std::vector<Ring> rings = ringVariants(seen);
    const Shot* best = nullptr;
    int bestWorth = -1;
    int bestFlight = 0;
    for (const Shot& shot : shots) {
        int worth = 0;
        int flight = 0;
        for (const Ring& ring : rings) {
            int frame = 0;
            if (ringOutcome(shot, ring, frame) == wanted) {
                ++worth;
                flight = std::max(flight, frame);
            }
        }
        // A full draw cannot be mistimed: it wins a tie, then the quicker shot.
        const bool better = worth > bestWorth ||
                            (worth == bestWorth && (shot.strength > best->strength ||
                                                    (shot.strength == best->strength && flight < bestFlight)));
        if (better) {
            best = &shot;
            bestWorth = worth;
            bestFlight = flight;
        }
    }
    std::fprintf(stderr, "ring at %.1f %.1f tilt %.1f: aim %d strength %d, %d of %zu\n", seen.x, seen.y, seen.tilt,
                 best->aim, best->strength, bestWorth, rings.size());
    return plan(*best, bestFlight, bestWorth);
}


// --- The birds --------------------------------------------------------------

constexpr int kHitReach = 35;        // a bird's radius and the arrow's
constexpr int kBirdBottom = 631;     // a bird whose centre passes this is lost
constexpr double kFrameMs = 1000.0 / 60;

struct SeenBird {
    double x;
    double y;  // at the screenshot
    int dy;    // pixels a frame: 1 a crow, 2 a hawk
};

struct BirdKind {
    std::vector<Colour> colours;
    int dy;
    int pixels;  // of one whole bird in these colours
};

// Each kind by its own colours; a blob of several birds side by side is
// split among as many centres as its pixels make birds.
std::vector<SeenBird> seeBirds(const Picture& picture) {
    const BirdKind kinds[] = {{{{46, 52, 70, 12}, {22, 18, 31, 10}}, 1, 850},
                              {{{154, 90, 44, 14}, {58, 36, 19, 10}, {201, 103, 58, 12}}, 2, 600}};
    std::vector<SeenBird> birds;
    for (const BirdKind& kind : kinds) {
        for (const Blob& blob : findBlobs(picture, kind.colours, 90, 0, kWidth, kHeight, 4)) {
            if (blob.pixels < kind.pixels / 6) continue;
            const int count = std::max(1, static_cast<int>(std::lround(blob.pixels / (kind.pixels * 1.0))));
            // Birds side by side lie along the blob; spread the centres along
            // its longer side about its middle.
            double spreadX = 0, spreadY = 0;
            int n = 0;
            for (int y = std::max(0, static_cast<int>(blob.y) - 64); y < std::min(kHeight, static_cast<int>(blob.y) + 64); ++y) {
                for (int x = std::max(90, static_cast<int>(blob.x) - 64); x < std::min(kWidth, static_cast<int>(blob.x) + 64); ++x) {
                    const std::uint8_t* pixel = picture.at(x, y);
                    if (std::none_of(kind.colours.begin(), kind.colours.end(), [&](const Colour& c) { return matches(pixel, c); }))
                        continue;
                    spreadX += std::abs(x - blob.x);
                    spreadY += std::abs(y - blob.y);
                    ++n;
                }
            }
            const bool alongX = spreadX >= spreadY;
            for (int i = 0; i < count; ++i) {
                const double offset = (i - (count - 1) / 2.0) * 40;
                double y = blob.y + (alongX ? 0 : offset);
                // A bird still coming in at the top shows only its lower part.
                if (y < 20) y = std::min(y, y - 12);
                birds.push_back({blob.x + (alongX ? offset : 0), y, kind.dy});
            }
        }
    }
    return birds;
}

// A bird an arrow already loosed is to bring down: where it was seen, and
// when the hit is due.
struct Doomed {
    double x;
    double y;
    int dy;
    double seenMs;
    double hitMs;
};

// Whether a bird seen now is one an arrow in flight is to bring down, or
// has brought down; a bird seen falling on past its hit was missed, and is
// a target again.
bool isDoomed(const SeenBird& bird, std::vector<Doomed>& doomed, double seenMs) {
    for (auto d = doomed.begin(); d != doomed.end(); ++d) {
        if (d->dy != bird.dy || std::abs(d->x - bird.x) > 14) continue;
        const double falling = d->y + d->dy * (seenMs - d->seenMs) / kFrameMs;
        if (seenMs < d->hitMs) {
            if (std::abs(bird.y - falling) < 25) return true;
            continue;
        }
        // Once hit, it rises by up to 20 pixels where it was hit.
        const double hitY = d->y + d->dy * (d->hitMs - d->seenMs) / kFrameMs;
        if (bird.y > hitY - 30 && bird.y < hitY + 12) return true;
        if (std::abs(bird.y - falling) < 20) {
            doomed.erase(d);
            return false;
        }
    }
    return false;
}

// How much a bird is worth bringing down: more the nearer it is to leaving.
double urgency(const SeenBird& bird) {
    const double framesLeft = (kBirdBottom - bird.y) / bird.dy;
    if (framesLeft < 150) return 20;
    if (framesLeft < 300) return 4;
    return 1;
}

// The birds the arrow brings down, with the birds `delay` frames on from
// the screenshot at the release: the frame of each hit, or -1.
std::vector<int> birdsHit(const Shot& shot, const std::vector<SeenBird>& birds, int delay) {
    std::vector<int> hits(birds.size(), -1);
    for (int frame = 0; frame < static_cast<int>(shot.flight.size()); ++frame) {
        const IntPoint head = headHitPoint(shot.flight[frame]);
        for (std::size_t i = 0; i < birds.size(); ++i) {
            if (hits[i] >= 0) continue;
            const double y = birds[i].y + birds[i].dy * (delay + frame + 1);
            if (y > kBirdBottom) continue;
            const double dx = head.x - birds[i].x;
            const double dy = head.y - y;
            if (dx * dx + dy * dy < (kHitReach - 3) * (kHitReach - 3)) hits[i] = frame;
        }
    }
    return hits;
}

// The bot's own clock, which times every press and release.
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntil(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(0.0, ms - nowMs())));
}

// A shot at the birds, loosed at releaseMs.
struct BlockPlan {
    const Shot* shot = nullptr;
    double releaseMs = 0;
    std::vector<int> hits;  // the frame of each bird's hit after the release, or -1
};

// The release of a shot of this strength, with the draw begun at drawStartMs
// and the mouse free to move from readyMs; 0 when the draw is past it. A full
// draw can be held as long as need be; a shorter one is loosed on its frame.
double releaseFor(const Shot& shot, double drawStartMs, double readyMs) {
    if (shot.strength >= kMaxDrawStrength) return std::max(drawStartMs + (kMaxDrawStrength + 2) * kFrameMs, readyMs);
    const double releaseMs = drawStartMs + shot.strength * kFrameMs;
    return releaseMs >= readyMs ? releaseMs : 0;
}

// The best shot at the birds of this screenshot (taken at seenMs) with the
// draw begun at drawStartMs: the most birds, the nearer to leaving the
// better, for the time the shot takes, a short draw loosed on its frame or a
// full one held. The birds that the arrows already loosed will bring down are
// left to them.
BlockPlan planBlock(const std::vector<Shot>& shots, const Picture& picture, std::vector<Doomed>& doomed,
                    double drawStartMs, double seenMs) {
    // Gone from the screen once its hit has played.
    doomed.erase(std::remove_if(doomed.begin(), doomed.end(),
                                [&](const Doomed& d) { return seenMs > d.hitMs + 60 * kFrameMs; }),
                 doomed.end());
    const std::vector<SeenBird> seen = seeBirds(picture);
    std::vector<SeenBird> birds;
    for (const SeenBird& bird : seen) {
        if (!isDoomed(bird, doomed, seenMs)) birds.push_back(bird);
    }
    // The mouse needs a few frames at its place before the release, so that
    // the bow has turned to it.
    const double now = nowMs();
    const double readyMs = now + 4 * kFrameMs;
    BlockPlan best;
    double bestValue = 0;
    for (const Shot& shot : shots) {
        const double releaseMs = releaseFor(shot, drawStartMs, readyMs);
        if (releaseMs == 0) continue;
        const int delay = static_cast<int>(std::lround((releaseMs - seenMs) / kFrameMs));
        // Sure hits only: the bird is hit whether the release comes a frame
        // or two early or late.
        const std::vector<int> early = birdsHit(shot, birds, delay - 2);
        const std::vector<int> hits = birdsHit(shot, birds, delay);
        const std::vector<int> late = birdsHit(shot, birds, delay + 2);
        double worth = 0;
        int count = 0;
        for (std::size_t i = 0; i < birds.size(); ++i) {
            if (hits[i] < 0 || early[i] < 0 || late[i] < 0) continue;
            worth += urgency(birds[i]);
            ++count;
        }
        // Several birds on one arrow are worth more than their sum: the
        // combo. The time counts up to the next draw, after the cooldown.
        const double value = worth * count / ((releaseMs - now) / kFrameMs + kBowCooldownFrames + 1);
        if (value > bestValue) {
            best = {&shot, releaseMs, hits};
            bestValue = value;
        }
    }
    if (best.shot == nullptr) return best;
    int count = 0;
    for (std::size_t i = 0; i < birds.size(); ++i) {
        if (best.hits[i] < 0) continue;
        ++count;
        doomed.push_back({birds[i].x, birds[i].y, birds[i].dy, seenMs, best.releaseMs + (best.hits[i] + 1) * kFrameMs});
    }
    std::fprintf(stderr, "%zu birds, %zu left to arrows in flight: aim %d strength %d in %.0f ms, %d hit\n",
                 seen.size(), seen.size() - birds.size(), best.shot->aim, best.shot->strength, best.releaseMs - now,
                 count);
    return best;
}

// The result's banner over the field: its white letters where the field has
// none.
bool bannerShown(const Picture& picture) {
    const Colour white{255, 255, 255, 0};
    int count = 0;
    for (int y = 250; y < 290; ++y) {
        for (int x = 245; x < 300; ++x) count += matches(picture.at(x, y), white) ? 1 : 0;
    }
    return count > 50;
}

// Whether the yellow level text at the upper left reads Lv-MAX: it reaches
// further right than any number does.
bool levelIsMax(const Picture& picture) {
    const Colour yellow{255, 255, 40, 55};
    int end = 0;
    for (int y = 50; y < 80; ++y) {
        for (int x = 10; x < 170; ++x) {
            if (matches(picture.at(x, y), yellow)) end = std::max(end, x);
        }
    }
    return end >= 70;
}

// A block game played to its end with the bot's own hand on the mouse: the
// button held from the start, so that the bow draws again as soon as its
// cooldown is over, and let go at the frame each plan asks. Unless
// `shotsAtMax` is negative (the whole game), once the level reads Lv-MAX it
// says "max" and shoots that many more arrows, then lets the birds through.
// The answer: "over".
std::string playBlockGame(const std::vector<Shot>& shots, int shotsAtMax) {
    std::vector<Doomed> doomed;
    pressButton(true);
    double drawStartMs = nowMs();
    int shotsLeft = shotsAtMax;
    bool atMax = false;
    while (shotsLeft != 0) {
        const double seenMs = nowMs();
        const Picture picture = grabScreen();
        if (picture.width != kWidth || picture.height != kHeight || bannerShown(picture)) break;
        if (shotsAtMax >= 0 && !atMax && levelIsMax(picture)) {
            atMax = true;
            std::printf("max\n");
            std::fflush(stdout);
        }
        const BlockPlan plan = planBlock(shots, picture, doomed, drawStartMs, seenMs);
        if (plan.shot == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            continue;
        }
        moveMouse(plan.shot->mouse);
        sleepUntil(plan.releaseMs);
        pressButton(false);
        const double releasedMs = nowMs();
        // Down again once the game has seen the release: the bow waits out
        // its cooldown and draws from the frame after.
        sleepUntil(releasedMs + 2 * kFrameMs);
        pressButton(true);
        drawStartMs = releasedMs + (kBowCooldownFrames + 1) * kFrameMs;
        if (atMax && shotsLeft > 0) --shotsLeft;
    }
    pressButton(false);
    moveMouse({400, 100});
    return "over";
}

// Answers the commands on stdin, a line each.
int play() {
    const std::vector<Shot> shots = candidateShots(steadyStrengths());
    std::string command;
    while (std::cin >> command) {
        std::string answer = "none";
        if (command == "block") {
            int shotsAtMax = -1;
            std::cin >> shotsAtMax;
            answer = playBlockGame(shots, shotsAtMax);
        } else {
            std::string path;
            std::cin >> path;
            const Picture picture = readPpm(path.c_str());
            if (picture.width != kWidth || picture.height != kHeight) {
                answer = "none";
            } else if (command == "ring") {
                answer = planRing(shots, picture, Outcome::Pass);
            } else if (command == "rim") {
                answer = planRing(shots, picture, Outcome::Bounce);
            }
        }
        std::printf("%s\n", answer.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// --- What a recorded game shows ---------------------------------------------

// Plays a replay through as the verifier does and tells what happened in it:
// the highest level of the birds, the most birds one arrow brought down, the
// arrows turned back by the ring's ends and the passes.
int describeReplay(const char* path, bool verbose) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    Replay replay;
    const std::string wrong = decodeReplay(bytes.data(), bytes.size(), replay);
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s\n", wrong.c_str());
        return 1;
    }
    PlayState state{};
    ReplayRun run(replay, state);
    int mostBirds = 0;
    int bounces = 0;
    int pauses = 0;
    std::map<int, int> draws;  // arrows loosed at each strength
    for (;;) {
        bool aligned[kArrowSlots];
        for (int i = 0; i < kArrowSlots; ++i) aligned[i] = state.arrows[i].active && state.arrows[i].aligned;
        PlayStep step;
        if (!run.next(step)) break;
        if (state.archer.bowState == BowState::Released && state.archer.cooldown == kBowCooldownFrames - 1) {
            ++draws[state.archer.drawStrength];
        }
        for (int i = 0; i < kArrowSlots; ++i) {
            const Arrow& arrow = state.arrows[i];
            if (aligned[i] && !arrow.aligned) ++bounces;
            int birds = 0;
            for (int combo = arrow.combo; combo > 1; combo /= 2) ++birds;
            mostBirds = std::max(mostBirds, birds);
        }
        if (step == PlayStep::Pauses) ++pauses;
        if (step == PlayStep::Ends) break;
    }
    const int level = state.spawner.difficulty / 10 + 1;
    std::printf("score %d level %s birds-by-one-arrow %d bounces %d passes %d pauses %d\n", state.score,
                state.spawner.difficulty >= 140 ? "MAX" : std::to_string(level).c_str(), mostBirds, bounces,
                state.ring.passCount, pauses);
    if (verbose) {
        std::printf("draws:");
        for (const auto& [strength, count] : draws) std::printf(" %dx%d", count, strength);
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 2) return play();
    if (mode == "describe" && argc == 3) return describeReplay(argv[2], false);
    if (mode == "draws" && argc == 3) return describeReplay(argv[2], true);
    std::fprintf(stderr, "usage: corpus_bot play | corpus_bot describe FILE\n");
    return 2;
}
