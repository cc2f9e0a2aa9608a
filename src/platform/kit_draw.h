// What the kit's three drawing files share: the images loaded
// (kit_draw_load.cpp), the blending onto our own canvas (kit_draw_blend.cpp)
// and the turning of pictures on it, which rotates them (kit_draw_turn.cpp).
// The row blenders and the turn planner work on plain pixels, without a
// window: the kit tests call them directly.
#pragma once

#include "platform/kit_sdl.h"

namespace kit::sdl {

// A loaded picture, or one cell of it.
struct Image {
    int picture;
    SDL_Rect cell;
};

// The image of a handle, or null.
const Image* findImage(int image);
// The sprite that draws the image, with its transparent colour left out or
// not.
const Sprite& spriteFor(const Image& image, bool transparent);
// Fills the sprite's shownColumns from its pixels.
void findShownColumns(Sprite& sprite);
// Alpha modulation and blend mode for a texture drawn now.
void prepareTexture(SDL_Texture* texture, bool useAlpha);

// How the blenders work through a row. The plain loop, a pixel at a time, is
// on every build: it is all the page's build has, as that has no SSE2. The
// SSE2 paths blend whole groups of pixels and leave the rest of the row to
// the plain loop. HalfSse2 is the SSE2 path but for boxes at weight 128,
// which it blends as the rounded-up average of byte and colour: within one
// of the exact weighing at a fraction of its work. Avx2 blends sprite rows
// eight pixels at a time on processors that have AVX2, with the same sums;
// boxes it weighs as Sse2 does.
enum class BlendPath { Plain, Sse2, HalfSse2, Avx2 };
// Whether this build, on this processor, has the path.
bool hasBlendPath(BlendPath path);

// Each of `count` bytes of a row of pixels becomes (colour * weight + byte *
// (255 - weight)) / 255, rounded, with the colour's four bytes in the pixels'
// order. blendRow takes the quickest path the build has.
void blendRow(Uint8* bytes, int count, const Uint8 (&colour)[4], Uint8 weight);
void blendRowBy(BlendPath path, Uint8* bytes, int count, const Uint8 (&colour)[4], Uint8 weight);

// Each pixel becomes (sprite * a + canvas * (255 - a)) / 255 in every channel,
// `a` being the sprite pixel's alpha times weight / 255, SDL's own blend; a
// pixel whose `a` is 0 is left alone. blendPixelRow takes the quickest path
// the build has.
void blendPixelRow(Uint32* canvas, const Uint32* sprite, int count, Uint8 weight);
void blendPixelRowBy(BlendPath path, Uint32* canvas, const Uint32* sprite, int count, Uint8 weight);
// The same for many rows at once, as a picture's draw gives them: the lanes
// are set up once for all of them.
struct PixelRun {
    Uint32* canvas;
    const Uint32* sprite;
    int count;
};
void blendPixelRuns(const PixelRun* runs, int count, Uint8 weight);
void blendPixelRunsBy(BlendPath path, const PixelRun* runs, int count, Uint8 weight);

// A picture turned about a point, as SDL's software renderer turns it: the
// box of the turned pixel centres on the canvas, and each step right along a
// row of the box a step of (cosine, -sine) through the picture, in 16.16 fixed
// point, so that both draw the same pixels.
struct Turn {
    SDL_Rect box;
    int width;  // of the picture after scaling
    int height;
    int stepX;
    int stepY;
    double boxLeft;  // the box's corner about the turning point
    double boxTop;
    int pivotX;  // the turning point in the scaled picture, 16.16
    int pivotY;
};

// The turn that puts the point (imageX, imageY) of the cell on (x, y), the
// cell scaled and turned clockwise by `radians` about it.
Turn planTurn(const SDL_Rect& cell, int x, int y, int imageX, int imageY, double scale, double radians);
// The turned picture as pixels of the turn's box, clear where the picture
// does not reach; null when they cannot be made. The caller frees them.
SDL_Surface* makeTurnedPixels(const Sprite& sprite, const SDL_Rect& cell, const Turn& turn);

}  // namespace kit::sdl
