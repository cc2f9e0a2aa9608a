// ネモリス: the program. Loading hands over to the title screen.
#include "app/frame_loop.h"
#include "menus/title.h"

int main() {
    return runProgram([]() -> Scene* { return new Title; });
}
