#include "play/geometry.h"

int angleBetween(int, int, int, int) { return 0; }
int distanceBetween(int, int, int, int) { return 0; }
IntPoint pointAt(int, int, int, int) { return {0, 0}; }
double screenRadians(int) { return 0.0; }
