#include "app/text_button.h"

TextButton::TextButton(int, const char*, int, bool) : left(0), right(0), top(0), bottom(0), label{}, hovered(true) {}
TextButton TextButton::placedAt(int, int, const char*, int) { return TextButton(); }
void TextButton::updateHover() {}
bool TextButton::isClicked() const { return false; }
void TextButton::draw() const {}
