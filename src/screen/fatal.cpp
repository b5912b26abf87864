/*
 * Ends the program on an unrecoverable error. It switches back to text mode 3, writes a fixed line
 * and one naming the cause to standard error, then exits with the code itself as the status.
 */
#include "screen/fatal.h"

#include "screen/video_modes.h"

namespace qv {

void fatalError(MachineState& p, int code) {
    setVideoMode(p, 3);
    Process& proc = p.pc.process();
    proc.writeError("Quorvane has encountered a fatal error.\n");
    switch (code) {
        case 1:
            proc.writeError("Insufficient video hardware. Get a VGA card.\n");
            break;
        case 2:
            proc.writeError("Error accessing a file.\n");
            break;
        case 8:
            proc.writeError("Failed to allocate memory.\n");
            proc.writeError("Available heap memory: " + std::to_string(proc.freeHeapBytes()) +
                            " bytes.\n");
            break;
        // Any other code still exits with its own value.
        default:
            proc.writeError("Generic error.\n");
            break;
    }
    proc.exitProcess(code);
}

}  // namespace qv
