#include "app/text_button.h"

#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "app/screen.h"
#include "platform/kit.h"

namespace {

int labelWidth(const char* label, int bytes) { return kit::textWidth(label, bytes, assets->fontButton); }

void copyLabel(char (&destination)[kButtonLabelBytes], const char* label) {
    std::strncpy(destination, label, kButtonLabelBytes - 1);
    destination[kButtonLabelBytes - 1] = '\0';
}

}  // namespace

TextButton::TextButton(int topY, const char* text, int leftX, bool centred) {
    int bytes = static_cast<int>(std::strlen(text));
    left = leftX;
    right = leftX + labelWidth(text, bytes);
    top = topY;
    bottom = topY + kButtonHeight;
    copyLabel(label, text);
    hovered = true;
    if (centred) {
        left = kScreenCentreX - (right - left) / 2;
        right = left + labelWidth(label, bytes);
    }
}

TextButton TextButton::placedAt(int leftX, int topY, const char* text, int labelBytes) {
    TextButton button;
    button.left = leftX;
    button.right = leftX + labelWidth(text, labelBytes);
    button.top = topY;
    button.bottom = topY + kButtonHeight;
    copyLabel(button.label, text);
    button.hovered = true;
    return button;
}

void TextButton::updateHover() {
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
