/*
 * Prepares the machine at start: sizes expanded memory, saves the text palette and, only when VESA
 * is detected, reads the controller info and sets vesaPresent.
 */
#include "frame/machine_setup.h"

#include "frame/startup.h"
#include "frame/toolkit.h"
#include "picture/display/video_modes.h"

namespace qv {

void setUpMachine(Program& p) {
    sizeExpandedMemory(p);
    saveTextPalette(p);
    if (detectVesa(p)) {
        readVesaControllerInfo(p);
        p.vesaPresent = true;
    }
}

}  // namespace qv
