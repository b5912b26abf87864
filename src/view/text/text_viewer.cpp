/*
 * Opens a text file and either plays it live or reads it whole into a scroll-back buffer before
 * showing it. prepareTextArt reads the file's start, and its width and codes shape both the buffer
 * and the interpreter. A ScrollbackTarget passes each character into the buffer. runLineViewer
 * then shows the lines the target counted, under the file's ice-colour setting.
 */
#include "view/text/text_viewer.h"

#include "dos/files.h"
#include "formats/format_table.h"
#include "formats/text/text_art.h"
#include "screen/message_box.h"
#include "screen/toolkit.h"
#include "view/text/line_viewer.h"
#include "view/text/live_display.h"
#include "view/text/scrollback_target.h"

namespace qv {

namespace {

// Shown when there is neither expanded memory nor a 64,000-byte block; waits for a key
// through the BIOS keyboard, so the hook goes first.
void showBufferFailure(ViewingContext& p, ViewerKeyboardHook& hook) {
    drawBox(p, 20, 12, 62, 18, 0x9F);
    putChars(p, 22, 14, "Could not allocate scrollback buffer.");
    putChars(p, 22, 15, "Free some more conventional memory or");
    putChars(p, 22, 16, "install an EMS driver, and try again.");
    hook.remove();
    p.pc.biosWaitKey();
}

}  // namespace

Result viewText(ViewingContext& p, const std::string& path, const FileFormat& format) {
    ByteStream file;
    if (!file.open(path)) return kViewOpenFailed;
    ViewerPalettes pals;
    buildViewerPalettes(pals);
    // The hook is in place before playLive, which needs it, and stays for the whole viewing.
    ViewerKeyboardHook hook(p.pc, p.viewerKeys);
    // Live playback reports kViewOk however it ended.
    if (p.settings.animation()) {
        playLive(p, file, pals, format.codes);
        return kViewOk;
    }
    ByteReader reader(file);
    const TextArt art = prepareTextArt(reader, format.codes, p.textWidth, p.textCodes);
    ScrollbackBuffer buffer;
    // create falls back to width 80 when art.width is out of range, and fails only when no
    // ordinary block can be had.
    if (!buffer.create(p, art.width)) {
        showBufferFailure(p, hook);
        return kViewOk;
    }
    ScrollbackTarget target(buffer, p.viewerKeys, p.pc, p.charDelay);
    AnsiInterpreter<ScrollbackTarget> interpreter(reader, target, art.width, art.codes);
    // Esc during reading ends the viewing without showing the buffer, once the end keys are
    // released.
    if (interpreter.run() == ReadEnd::KeyPressed) {
        waitEndKeysUp(p);
        return kViewOk;
    }
    const uint32_t lines = target.lineCount(art.lines);
    // The notice names the last line the buffer kept.
    if (target.cutShort())
        showCenteredNotice(p, "The text goes on past line " + std::to_string(lines));
    // The ice setting holds while runLineViewer runs and ends with this scope.
    FileIceScope ice(p, fileIceOf(art, target.fileIce()));
    runLineViewer(p, buffer, pals, lines, &art);
    return kViewOk;
}

}  // namespace qv
