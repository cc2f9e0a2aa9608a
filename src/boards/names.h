// Player names on the boards: what a name may be.
#pragma once

#include <string>

// Trims the spaces around `given` (full-width ones too) into `name`. Empty
// when the name may be shown on a board; otherwise why not, in one line.
std::string checkName(const std::string& given, std::string& name);
