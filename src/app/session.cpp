/*
 * Runs the program once. It builds a Program from the run options, taking the default settings
 * path when none is given, and runs the program logic; a ProcessExit that ends the run early
 * becomes the exit code. Afterwards, in either case, break stops being ignored, the final snapshot
 * and dump are written, and then the exit hooks run.
 */
#include "app/session.h"

#include "app/index_run.h"
#include "app/program.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "screen/screen_capture.h"

namespace qv {

namespace {

void writeFinalCaptures(Pc& pc, const RunOptions& options) {
    // Elapsed frames are counted in whole kFrameMs steps of the machine clock.
    uint64_t frames = static_cast<uint64_t>(pc.nowMs() / kFrameMs);
    if (!options.snapshot.empty() && !writeScreenPng(pc.video(), frames, options.snapshot))
        pc.process().writeError("quorvane: cannot write " + options.snapshot + "\n");
    if (!options.dump.empty() && !writeScreenDump(pc.video(), options.dump))
        pc.process().writeError("quorvane: cannot write " + options.dump + "\n");
}

}  // namespace

int runSession(Pc& pc, const RunOptions& options) {
    pc.process().setArguments(options.programArguments);
    Program program(pc);
    program.settingsPath =
        options.settings.empty() ? defaultSettingsPath(pc.process()) : options.settings;
    program.indexPath = indexPathOf(pc.process(), options);
    program.ripIconsOption = options.ripIcons;
    program.textWidth = options.textWidth;
    program.textCodes = options.textCodes;
    int code = 0;
    try {
        runQuorvane(program);
    } catch (const ProcessExit& e) {
        code = e.code;
    }
    pc.process().setBreakIgnored(false);
    writeFinalCaptures(pc, options);  // the screen as the program left it
    pc.process().runExitHooks();
    return code;
}

}  // namespace qv
