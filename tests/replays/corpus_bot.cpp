// The player of the recorded corpus games: it looks at a screenshot of the
// game's window, finds the ring or the birds by their colours, and plans the
// next shot with the game's own rules, flying every candidate arrow through
// them. record-corpus carries the plan out with the real mouse.
//
//   corpus_bot ring SHOT.ppm      a shot through the ring
//   corpus_bot rim SHOT.ppm       a shot that strikes one of the ring's ends
//   corpus_bot block SHOT.ppm MEMORY DELAY
//                                 a shot through as many birds as it can;
//                                 DELAY is the frames from the screenshot to
//                                 the release, MEMORY a file of the birds the
//                                 arrows already loosed will bring down
//
// It prints "MOUSE_X MOUSE_Y HOLD_FRAMES FLIGHT_FRAMES WORTH", or "none"
// when it sees nothing to shoot at. HOLD_FRAMES is the draw to hold, in
// frames (a full draw is any hold from kMaxDrawStrength on); FLIGHT_FRAMES
// is when the arrow is through, and WORTH what the shot is expected to do
// (rings passed out of the variants tried, or birds brought down).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/assets.h"
#include "play/archer.h"
#include "play/arrows.h"
#include "play/geometry.h"
#include "play/ring.h"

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

// The width and height of a PNG, from its header.
kit::Point pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto number = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {number(16), number(20)};
}

// What the rules need of the pictures: the arrow's length and the archer's
// height, read from the game's own files; no sound.
AssetTable rulesAssets(const std::string& data) {
    AssetTable table{};
    for (int* sound = &table.sndOpening; sound <= &table.sndGameclear; ++sound) *sound = -1;
    const kit::Point arrow = pngSize(data + "/image/arrow.png");
    table.imgArrow.width = arrow.x;
    table.imgArrow.height = arrow.y;
    table.imgShooterBody.height = pngSize(data + "/image/shooter.png").y;
    return table;
}

struct Shot {
    kit::Point mouse;
    int strength;  // frames held
    int aim;
    std::vector<Arrow> flight;  // the arrow after each frame's move, from the release on
};

// The archer drawing with the mouse resting at `mouse` for `strength` frames,
// then the release: the arrow's whole flight, as the rules fly it.
Shot drawAndLoose(const AssetTable& table, kit::Point mouse, int strength) {
    Archer archer;
    resetArcher(archer, table, mouse);
    const PlayInput idle{false, false, false, false, mouse};
    for (int frame = 0; frame < 3; ++frame) {
        bowInput(archer, idle);
        stepArcher(archer, mouse);
    }
    for (int frame = 0; frame < strength; ++frame) {
        bowInput(archer, PlayInput{frame > 0, true, false, false, mouse});
        stepArcher(archer, mouse);
    }
    Shot shot{mouse, strength, archer.aim, {}};
    Arrow slots[kArrowSlots];
    resetArrows(slots, table.imgArrow);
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
std::vector<Shot> candidateShots(const AssetTable& table, const std::vector<int>& strengths) {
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
            byAim[drawAndLoose(table, mouse, strength).aim].push_back(mouse);
        }
        for (const auto& [aim, mice] : byAim) {
            const Shot shot = drawAndLoose(table, mice[mice.size() / 2], strength);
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

enum class Outcome { Miss, Pass, Bounce };

// The first thing the ring does to the arrow, tested as the rules test it
// after each move: the rim first, then the pass.
Outcome ringOutcome(const Shot& shot, const Ring& placed, int& frame) {
    for (frame = 0; frame < static_cast<int>(shot.flight.size()); ++frame) {
        Arrow arrow = shot.flight[frame];
        Ring ring = placed;
        bounceOffRim(arrow, ring);
        if (!arrow.aligned) return Outcome::Bounce;
        int lives = 5;
        bool cleared = false;
        if (passThroughRing(ring, arrow, lives, cleared)) return Outcome::Pass;
    }
    return Outcome::Miss;
}

// The rings the seen one may be: a pixel or a degree off either way.
std::vector<Ring> ringVariants(const SeenRing& seen) {
    std::vector<Ring> rings;
    Ring ring;
    resetRing(ring);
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

int planRing(const AssetTable& table, const Picture& picture, Outcome wanted) {
    const SeenRing seen = seeRing(picture);
    if (!seen.found) {
        std::puts("none");
        return 0;
    }
    const std::vector<Ring> rings = ringVariants(seen);
    const Shot* best = nullptr;
    int bestWorth = -1;
    int bestFlight = 0;
    const std::vector<Shot> shots = candidateShots(table, steadyStrengths());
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
    std::printf("%d %d %d %d %d\n", best->mouse.x, best->mouse.y, best->strength, bestFlight, bestWorth);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corpus_bot ring|rim|block SHOT.ppm [MEMORY DELAY]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const Picture picture = readPpm(argv[2]);
    if (picture.width != kWidth || picture.height != kHeight) {
        std::fprintf(stderr, "corpus_bot: %s is no %dx%d screenshot\n", argv[2], kWidth, kHeight);
        return 2;
    }
    static AssetTable table = rulesAssets(NEMORIS_DATA);
    assets = &table;
    if (mode == "ring") return planRing(table, picture, Outcome::Pass);
    if (mode == "rim") return planRing(table, picture, Outcome::Bounce);
    std::fprintf(stderr, "corpus_bot: no mode %s\n", mode.c_str());
    return 2;
}
