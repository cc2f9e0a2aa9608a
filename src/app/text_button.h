// A clickable line of text in the button font: lit in orange while the mouse
// rests on it with the left button up, clicked when the left button is
// released over it.
#pragma once

#include <string>

#include "platform/kit.h"

constexpr int kButtonHeight = 40;
constexpr int kButtonLabelBytes = 256;

struct TextButton {
    int left;    // x of the left edge, included
    int right;   // x of the right edge, included: left + label width
    int top;     // y of the top edge, included
    int bottom;  // y of the bottom edge, included: top + kButtonHeight
    char label[kButtonLabelBytes];
    bool hovered;  // lit; true from construction, so a button under a resting mouse stays quiet

    // The box is measured from the label.
    TextButton(int left, int top, const char* label);
    // The same button moved to the middle of the screen.
    static TextButton centredOnScreen(int top, const char* label);

    // Once per frame, before the click test; plays the button sound on lighting up.
    void updateHover();
    bool isClicked() const;
    void draw() const;
};

// A line of text in the middle of the screen across, its top at `top`.
void drawCentredText(int top, const char* text, kit::Color color, int font);

// Where a UTF-8 line too wide for its room loses characters for an ellipsis:
// at its end (a name), or at its start (a path, whose file name counts most).
enum class CutAt { End, Start };
// The line cut to `width` pixels in the font, with an ellipsis where it was cut.
std::string fittedUtf8(const std::string& text, int width, int font, CutAt cutAt);
