/*
 * Lays out, runs and draws a screen of settings rows. process gathers the frame's clicks into a
 * copy of the settings and hands it to changeSettings once, if anything differs. Drawing reads the
 * settings in effect, so it shows what was really applied. The buttons hold translated words, and
 * so a change of language builds them all anew.
 */
#include "app/settings_screen.h"

#include <algorithm>
#include <iterator>

#include "app/assets.h"
#include "app/input.h"
#include "app/settings.h"
#include "app/texts.h"
#include "rules/field.h"

namespace {

constexpr int kHeadingTop = 30;
constexpr int kLabelLeft = 90;
constexpr int kChoicesLeft = 340;
constexpr int kChoiceGap = 40;
// layOut picks rows by index and draw pairs the same indices with its labels, so a new or moved
// row must be changed in all three places.
constexpr int kRowTops[] = {120, 190, 260, 330, 400};  // language, music, effects, fullscreen, mute
constexpr int kBackTop = 500;
// A volume's steps: bars rising left to right between its "-" and "+".
constexpr int kStepsGap = 12;
constexpr int kStepWidth = 20;
constexpr int kStepPitch = 26;
constexpr int kLowestStep = 10;
constexpr int kStepRise = 3;
constexpr int kMarkThickness = 3;

// Entries side by side from the choices' column on.
std::vector<TextButton> choicesInARow(int top, const std::vector<const char*>& labels) {
    std::vector<TextButton> row;
    int left = kChoicesLeft;
    for (const char* label : labels) {
        row.emplace_back(left, top, label);
        // Each entry starts 40 pixels past the right edge of the one before, so a longer
        // translation pushes the rest along.
        left = row.back().right + kChoiceGap;
    }
    return row;
}

// The choice in effect is underlined.
void drawChoice(const TextButton& button, bool chosen) {
    button.draw();
    if (chosen) {
        kit::fillBox(button.left, button.bottom + 2, button.right, button.bottom + 2 + kMarkThickness,
                     kit::color(0, 0, 0));
    }
}

}  // namespace

SettingsScreen::SettingsScreen() : entries(layOut()) {
    // Filled in the order layOut uses for the buttons, so one index finds both a language's button
    // and its code.
    for (const Language& language : languages()) languageCodes.push_back(language.code);
}

SettingsScreen::Entries SettingsScreen::layOut() {
    // Each language is named in its own words, whichever is in use.
    const std::vector<Language> all = languages();
    // These point into the strings held by `all`, which must therefore outlive the building of the
    // buttons.
    std::vector<const char*> names;
    for (const Language& language : all) names.push_back(language.name.c_str());
    const std::vector<TextButton> fullscreen = choicesInARow(kRowTops[3], {tr("オン"), tr("オフ")});
    const std::vector<TextButton> mute = choicesInARow(kRowTops[4], {tr("オン"), tr("オフ")});
    return Entries{
        choicesInARow(kRowTops[0], names),
        {volumeRow(trLater("音楽"), &Settings::music, kRowTops[1]),
         volumeRow(trLater("効果音"), &Settings::effects, kRowTops[2])},
        fullscreen[0],
        fullscreen[1],
        mute[0],
        mute[1],
        TextButton::centredOnScreen(kBackTop, tr("戻る")),
    };
}

// The label is stored untranslated and goes through tr when drawn. `volume` points to the member
// this row edits, which lets one set of functions serve both rows.
SettingsScreen::VolumeRow SettingsScreen::volumeRow(const char* label, int Settings::*volume, int top) {
    const TextButton lower(kChoicesLeft, top, " - ");
    const int stepsLeft = lower.right + kStepsGap;
    // The right edge of the last bar: a pitch for each step, less the 6 pixel gap that would
    // follow the last. Ten steps, for example, would span 10 * 26 - 6 = 254 pixels.
    const int stepsRight = stepsLeft + kLoudest * kStepPitch - (kStepPitch - kStepWidth);
    return VolumeRow{label, volume, top, lower, stepsLeft, TextButton(stepsRight + kStepsGap, top, " + ")};
}

SettingsScreen::Outcome SettingsScreen::process() {
    Settings wanted = currentSettings();
    for (std::size_t i = 0; i < entries.languages.size(); ++i) {
        entries.languages[i].updateHover();
        if (entries.languages[i].isClicked()) wanted.language = languageCodes[i];
    }
    for (VolumeRow& row : entries.volumes) processVolume(row, wanted);
    for (TextButton* button : {&entries.fullscreenOn, &entries.fullscreenOff, &entries.muteOn, &entries.muteOff}) {
        button->updateHover();
    }
    if (entries.fullscreenOn.isClicked()) wanted.fullscreen = true;
    if (entries.fullscreenOff.isClicked()) wanted.fullscreen = false;
    if (entries.muteOn.isClicked()) wanted.muted = true;
    if (entries.muteOff.isClicked()) wanted.muted = false;
    entries.back.updateHover();

    // A copy, not a reference: changeSettings overwrites the settings in effect, and the
    // comparisons after it need the old values.
    const Settings before = currentSettings();
    // Without this test the settings file would be written every frame.
    if (wanted != before) changeSettings(wanted);
    // The effects' new level is heard as it is set; the music plays on under it.
    if (wanted.effects != before.effects) kit::playSound(assets->sndShot, kit::Playback::Once, true);
    // Waits until the clicks are handled and the new language is in use, since layOut translates
    // the words as it builds the buttons.
    if (wanted.language != before.language) {
        entries = layOut();
        changedLanguage = true;
    }
    // Checked last, so a choice made in the closing frame is still applied and kept.
    if (entries.back.isClicked() || pauseAsked()) return Outcome::Closed;
    return Outcome::Open;
}

void SettingsScreen::processVolume(VolumeRow& row, Settings& wanted) {
    // A reference into `wanted`: the assignments below change the caller's copy, not the settings
    // in effect.
    int& volume = wanted.*row.volume;
    row.lower.updateHover();
    row.higher.updateHover();
    if (row.lower.isClicked()) volume = std::max(0, volume - 1);
    if (row.higher.isClicked()) volume = std::min(kLoudest, volume + 1);
    for (int step = 0; step < kLoudest; ++step) {
        const int left = row.stepsLeft + step * kStepPitch;
        // The bounds are inclusive, hence the - 1: each step takes 20 pixels, and the 6 between
        // steps do nothing. The area is as tall as the row, so low bars are as easy to hit as high
        // ones.
        if (mouseInRect(InputPhase::JustReleased, left, row.top, left + kStepWidth - 1, row.top + kButtonHeight)) {
            // Releasing on the third bar, step 2, sets the volume to 3. The first bar sets 1, so
            // silence is reached only through "-".
            volume = step + 1;
        }
    }
}

void SettingsScreen::draw() const {
    const kit::Color black = kit::color(0, 0, 0);
    // One pixel past the screen on every side, so nothing under it shows.
    kit::fillBox(-1, -1, kScreenWidth + 1, kScreenHeight + 1, kit::color(255, 255, 255));
    drawCentredText(kHeadingTop, tr("設定"), black, assets->fontButton);
    const char* labels[] = {tr("言語"), tr(entries.volumes[0].label), tr(entries.volumes[1].label), tr("全画面"),
                            tr("ミュート")};
    // `labels` must have an entry for each row top, in the same order.
    for (std::size_t row = 0; row < std::size(kRowTops); ++row) {
        kit::drawText(kLabelLeft, kRowTops[row], labels[row], black, assets->fontButton);
    }

    const Settings& settings = currentSettings();
    for (std::size_t i = 0; i < entries.languages.size(); ++i) {
        drawChoice(entries.languages[i], languageCodes[i] == languageInUse());
    }
    for (const VolumeRow& row : entries.volumes) drawVolume(row);
    drawChoice(entries.fullscreenOn, settings.fullscreen);
    drawChoice(entries.fullscreenOff, !settings.fullscreen);
    drawChoice(entries.muteOn, settings.muted);
    drawChoice(entries.muteOff, !settings.muted);
    entries.back.draw();
}

void SettingsScreen::drawVolume(const VolumeRow& row) {
    row.lower.draw();
    row.higher.draw();
    const int volume = currentSettings().*row.volume;
    const int bottom = row.top + kButtonHeight - 4;
    for (int step = 0; step < kLoudest; ++step) {
        // A volume of 3 colours steps 0, 1 and 2; at 0 every bar is grey.
        const kit::Color color = step < volume ? kit::color(255, 122, 0) : kit::color(200, 200, 200);
        const int left = row.stepsLeft + step * kStepPitch;
        // The bars share a bottom edge and grow by 3 pixels a step: step 0 is 10 tall, step 4 is
        // 10 + 4 * 3 = 22.
        kit::fillBox(left, bottom - kLowestStep - step * kStepRise, left + kStepWidth, bottom, color);
    }
}
