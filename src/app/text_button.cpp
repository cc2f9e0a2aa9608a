/*
 * Measures, lights and draws clickable labels, and centres or shortens single lines of text. A
 * button's box is fixed from its label's width in the button font, so that font has to be loaded
 * before any button is built; the hover and click tests then compare the frame's mouse with that
 * box.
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
    // The label starts zeroed and the copy stops one byte short of its end, so a longer text is
    // cut but still terminated.
    std::strncpy(label, text, kButtonLabelBytes - 1);
}

TextButton TextButton::centredOnScreen(int topY, const char* text) {
    TextButton button(0, topY, text);
    const int width = button.right - button.left;
    // A width of 101 gives left 350 and right 451.
    button.left = kScreenCentreX - width / 2;
    button.right = button.left + width;
    return button;
}

void TextButton::updateHover() {
    // The sound belongs to the change from unlit to lit; while the button stays lit, neither
    // branch runs.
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

namespace {

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string fittedUtf8(const std::string& text, int width, int font, CutAt cutAt) {
    if (kit::textWidthUtf8(text.c_str(), font) <= width) return text;
    const std::string ellipsis = "\xE2\x80\xA6";  // in UTF-8, as the line is
    std::string cut = text;
    const auto shown = [&] { return cutAt == CutAt::End ? cut + ellipsis : ellipsis + cut; };
    // The ellipsis counts towards the width, so each pass measures the line as it would be shown.
    // When no character fits, the ellipsis alone is returned.
    while (!cut.empty() && kit::textWidthUtf8(shown().c_str(), font) > width) {
        if (cutAt == CutAt::End) {
            while (!cut.empty() && continuesCharacter(cut.back())) cut.pop_back();
            // The lead byte goes last: E3 81 82 loses 82, 81, then E3.
            if (!cut.empty()) cut.pop_back();
        } else {
            std::size_t next = 1;
            while (next < cut.size() && continuesCharacter(cut[next])) ++next;
            cut.erase(0, next);
        }
    }
    return shown();
}
