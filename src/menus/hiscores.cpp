#include "menus/hiscores.h"

Hiscores::Hiscores() : best{0, 0} {}
Hiscores::~Hiscores() {}
void Hiscores::save() const {}
