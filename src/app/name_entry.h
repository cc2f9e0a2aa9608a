#pragma once

#include <string>

#include "app/text_button.h"
#include "platform/kit.h"

// The screen where the player gives, once, the name that the boards show
// their games under: a line typed through the system's input method (in the
// page, the page's own field beside the picture), "決定" or Return to keep
// it, "やめる" or Esc to go back without one. It stands over the screen that
// opened it, which runs it a frame at a time.
class NameEntry {
public:
    enum class Outcome { Typing, Given, Dropped };

    NameEntry();
    ~NameEntry();
    NameEntry(const NameEntry&) = delete;
    NameEntry& operator=(const NameEntry&) = delete;

    Outcome process();
    void draw() const;
    // The name given, trimmed as the boards trim it.
    const std::string& name() const { return given; }

private:
    kit::Typed typed{"", "", false};
    std::string given;
    TextButton okButton;
    TextButton backButton;
    int framesShown = 0;  // the cursor blinks by them
};
