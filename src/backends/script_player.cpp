/*
 * Takes the key script's events as they fall due and carries out each one. Scan codes go to the
 * key feed, stamped with the frame of their own time. Shots and dumps are written from the current
 * screen, and a failure is reported on the program's error output. Drops go to the host.
 */
#include "backends/script_player.h"

#include "backends/key_feed.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "screen/screen_capture.h"

namespace qv {

void ScriptPlayer::playUntil(Pc& pc, KeyFeed& feed, double nowMs, uint64_t frameCount) {
    ScriptEvent e;
    // nextDue hands each event out only once, so the next call goes on from where this one
    // stopped.
    while (script_.nextDue(nowMs, &e)) {
        switch (e.kind) {
            case ScriptEvent::Kind::ScanCode:
                feed.scanCode(pc.keyboard(), e.scanCode, frameAtMs(e.timeMs));
                break;
            case ScriptEvent::Kind::Shot:
                if (!writeScreenPng(pc.video(), frameCount, e.file))
                    pc.process().writeError("quorvane: cannot write " + e.file + "\n");
                break;
            case ScriptEvent::Kind::Dump:
                if (!writeScreenDump(pc.video(), e.file))
                    pc.process().writeError("quorvane: cannot write " + e.file + "\n");
                break;
            case ScriptEvent::Kind::Drop:
                pc.host().scriptedDrop(pc, e.file);
                break;
        }
    }
}

}  // namespace qv
