// What a text file's SAUCE record says of how to read and show it, taken before reading:
// where the art ends and how wide its canvas is.
#pragma once

#include "formats/sauce/sauce_record.h"
#include "formats/text/byte_reader.h"
#include "formats/text/file_ice.h"
#include "formats/text/text_codes.h"
#include "formats/text/text_font.h"

namespace qv {

struct TextArt {
    SauceRecord sauce;
    int width = 80;  // cells a line
    int64_t fileLength = 0;
    TextFont font;                      // the record's font name
    bool utf8 = false;                  // read as UTF-8 text
    TextCodes codes = TextCodes::Ansi;  // the codes read beside ANSI's
    uint32_t lines = 0;                 // the record's line count (TInfo2), 0 for none
};

// True when the art's bytes from the file's position to `end` (or a ^Z) are all UTF-8 with
// at least one character above ASCII; the position is kept.
bool isUtf8Text(ByteStream& in, int64_t end);

// The canvas width a SAUCE record gives text art, 0 when it gives none.
inline int recordedTextWidth(const SauceRecord& sauce) {
    // ASCII, ANSi and ANSiMation records, and PCBoard and Avatar ones as well, keep it in
    // TInfo1.
    const bool givesWidth = sauce.isCharacterArt() ||
                            (sauce.present && sauce.dataType == kSauceCharacter &&
                             sauce.fileType >= kSaucePcBoard && sauce.fileType <= kSauceAvatar);
    return givesWidth && sauce.tInfo[0] >= 1 && sauce.tInfo[0] <= 255 ? sauce.tInfo[0] : 0;
}

// Reads the record of the reader's file (at the position reading starts from) and ends the
// reader where the art ends. codes is the set its format's row reads; widthWithoutRecord,
// when not 0, is the canvas width of art whose record gives none (80 otherwise). The codes
// read are chosenCodes when given (--codes), else the row's, else for a row of plain ANSI
// the colour codes the content shows (a record has no type for them).
inline TextArt prepareTextArt(ByteReader& reader, TextCodes codes = TextCodes::Ansi,
                              int widthWithoutRecord = 0,
                              std::optional<TextCodes> chosenCodes = std::nullopt) {
    TextArt art;
    art.sauce = readSauce(reader.source());
    if (chosenCodes)
        art.codes = *chosenCodes;
    else if (codes == TextCodes::Ansi)
        art.codes = detectTextCodes(reader.source(), art.sauce.dataEnd);
    else
        art.codes = codes;
    const int recorded = recordedTextWidth(art.sauce);
    art.width = recorded ? recorded : widthWithoutRecord ? widthWithoutRecord : 80;
    // The picture is at least as tall as the record says: artists give the height they drew,
    // blank rows at the bottom included.
    if (art.sauce.present && art.sauce.dataType == kSauceCharacter &&
        (art.sauce.fileType <= kSauceAnsiMation ||
         (art.sauce.fileType >= kSaucePcBoard && art.sauce.fileType <= kSauceAvatar)))
        art.lines = art.sauce.tInfo[1];
    art.fileLength = reader.source().length();
    if (art.sauce.isCharacterArt()) art.font = textFontNamed(art.sauce.font);
    // Text with a record is UTF-8 only when its font name says so; without one, when all of
    // it is UTF-8 and it has a character above ASCII.
    art.utf8 = art.sauce.present ? art.font.utf8 : isUtf8Text(reader.source(), art.sauce.dataEnd);
    reader.readUtf8(art.utf8);
    reader.endAt(art.sauce.dataEnd);
    return art;
}

// iCE colours for the viewing: the file's own ESC [ ? 33 h or l when it has one, else on
// when the record's flags ask for them, else the settings'.
inline FileIce fileIceOf(const TextArt& art, FileIce fromText) {
    if (fromText != FileIce::Unset) return fromText;
    return art.sauce.iceColors() ? FileIce::On : FileIce::Unset;
}

}  // namespace qv
