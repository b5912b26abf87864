// Program logic that opens a file directly: must not compile under core_guard.h.
#include <fstream>

void save() {
    std::ofstream out("x");
}
