/*
 * Measures a label in the button font and uses that one box for hovering, clicking and drawing.
 * updateHover keeps the lit state that draw turns into orange or black; isClicked tests the box
 * afresh and ignores that state. `assets` must be set before a button is made, since the width
 * comes from its font.
 */
#include "app/text_button.h"

#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "platform/kit.h"
#include "rules/field.h"

namespace {

int labelWidth(const char* label) {
    return kit::textWidth(label, static_cast<int>(std::strlen(label)), assets->fontButton);
}

}  // namespace

TextButton::TextButton(int leftX, int topY, const char* text)
    : left(leftX), right(leftX + labelWidth(text)), top(topY), bottom(topY + kButtonHeight), label{}, hovered(true) {
    // At most 255 bytes go into the zeroed array, so its last byte stays the terminator.
    std::strncpy(label, text, kButtonLabelBytes - 1);
}

TextButton TextButton::centredOnScreen(int topY, const char* text) {
    TextButton button(0, topY, text);
    const int width = button.right - button.left;
    button.left = kScreenCentreX - width / 2;
    button.right = button.left + width;
    return button;
}

void TextButton::updateHover() {
    // Only the change from unlit to lit plays the sound; a resting mouse does not repeat it.
    if (mouseInRect(InputPhase::Up, left, top, right, bottom) && !hovered) {
        hovered = true;
        kit::playSound(assets->sndButton, kit::Playback::Once, true);
    } else if (!mouseInRect(InputPhase::Up, left, top, right, bottom)) {
        hovered = false;
    }
}

bool TextButton::isClicked() const { return mouseInRect(InputPhase::JustReleased, left, top, right, bottom); }

void TextButton::draw() const {
    kit::Color color = hovered ? kit::color(255, 122, 0) : kit::color(0, 0, 0);
    kit::drawText(left, top, label, color, assets->fontButton);
}

void drawCentredText(int top, const char* text, kit::Color color, int font) {
    const int width = kit::textWidth(text, static_cast<int>(std::strlen(text)), font);
    kit::drawText(kScreenCentreX - width / 2, top, text, color, font);
}
