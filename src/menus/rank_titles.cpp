/*
 * Answers every mode and score with the same empty text.
 */
#include "menus/rank_titles.h"

const char* rankTitleFor(int, int) { return ""; }
