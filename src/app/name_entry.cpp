#include "app/name_entry.h"

#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "app/settings.h"
#include "app/texts.h"
#include "boards/names.h"
#include "rules/field.h"

namespace {

constexpr int kLongestName = 16;  // characters; the boards take no more
// The box the line is shown in.
constexpr int kLineLeft = 200;
constexpr int kLineTop = 230;
constexpr int kLineRight = 600;
constexpr int kLineBottom = 280;
constexpr int kLinePadding = 10;
constexpr int kBlinkFrames = kFramesPerSecond / 2;

}  // namespace

NameEntry::NameEntry() : okButton(250, 400, tr("決定")), backButton(470, 400, tr("やめる")) {
    kit::beginTyping(currentSettings().name, kLongestName, kLineLeft, kLineTop, kLineRight - kLineLeft,
                     kLineBottom - kLineTop);
    typed.text = currentSettings().name;
}

NameEntry::~NameEntry() { kit::endTyping(); }

NameEntry::Outcome NameEntry::process() {
    ++framesShown;
    typed = kit::typedText();
    okButton.updateHover();
    backButton.updateHover();
    if (backButton.isClicked() || inputIs(kit::kKeyEscape, InputPhase::JustPressed)) return Outcome::Dropped;
    const bool chosen = okButton.isClicked() || typed.entered;
    // A name the boards would refuse is not taken: the line stays open for
    // mending, and the hint under it says what a name may be.
    if (chosen && typed.composing.empty() && checkName(typed.text, given).empty()) return Outcome::Given;
    return Outcome::Typing;
}

void NameEntry::draw() const {
    const kit::Color black = kit::color(0, 0, 0);
    const kit::Color grey = kit::color(128, 128, 128);
    drawCentredText(150, tr("ランキングに載せる名前"), black, assets->fontButton);
    kit::fillBox(kLineLeft, kLineTop, kLineRight, kLineBottom, black);
    kit::fillBox(kLineLeft + 2, kLineTop + 2, kLineRight - 2, kLineBottom - 2, kit::color(255, 255, 255));
    const int textTop = kLineTop + (kLineBottom - kLineTop - kButtonHeight) / 2 + 2;
    int x = kLineLeft + kLinePadding;
    kit::drawTextUtf8(x, textTop, typed.text.c_str(), black, assets->fontButton);
    x += kit::textWidthUtf8(typed.text.c_str(), assets->fontButton);
    // The input method's words not yet chosen, underlined, where they will go.
    if (!typed.composing.empty()) {
        kit::drawTextUtf8(x, textTop, typed.composing.c_str(), grey, assets->fontButton);
        const int width = kit::textWidthUtf8(typed.composing.c_str(), assets->fontButton);
        kit::drawLine(x, kLineBottom - 10, x + width, kLineBottom - 10, grey, 2);
        x += width;
    }
    if ((framesShown / kBlinkFrames) % 2 == 0) kit::drawLine(x + 1, kLineTop + 10, x + 1, kLineBottom - 10, black, 2);
    drawCentredText(300, tr("16文字まで　Enterで決定"), grey, assets->fontResult);
    okButton.draw();
    backButton.draw();
}
