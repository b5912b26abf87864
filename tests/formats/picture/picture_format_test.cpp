// The reader of a picture file: the one its extension names unless the file's first bytes
// carry another format's signature.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/dispatch.h"
#include "formats/format_table.h"
#include "support/picture_support.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

using picture_test::Bytes;
using picture_test::Machine;

TEST(PictureFormat, SignaturesOfTheFirstBytes) {
    struct Case {
        const char* name;
        Bytes head;
        const char* format;  // the row, or null for none
    };
    Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    Bytes bmpText = {'B', 'M', 'W', ' ', 'i', 's', ' ', 'a', ' ', 'c', 'a', 'r', '.', ' ', 'I'};
    bmpText.resize(18, ' ');
    const Case cases[] = {
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, "GIF"},
        {"gif 88", {'G', 'I', 'F', '8', '8', 'a', 1, 0}, nullptr},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, "JPEG"},
        {"png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "PNG"},
        {"bmp", bmp, "BMP"},
        {"text starting BM", bmpText, nullptr},
        {"pcx", {10, 5, 1, 8}, "PCX"},
        {"pcx without runs", {10, 5, 0, 8}, nullptr},
        {"text", {'h', 'e', 'l', 'l', 'o'}, nullptr},
        {"short", {0xFF, 0xD8}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureOfSignature(c.head.data(), c.head.size()),
                  c.format != nullptr ? formatNamed(c.format) : nullptr)
            << c.name;
}

// A GIF named .BMP and a JPEG named .GIF are shown by their own readers; a file of no known
// signature still meets the reader its name gives, and text files are never sniffed.
TEST(PictureFormat, AFileIsShownByTheReaderOfItsContent) {
    Machine m;
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2,   0,    1,    0, 0x80, 0,
                       0,   0,   0,   0,   255, 255, 255, 0x2C, 0,    0, 0,    0,
                       2,   0,   1,   0,   0,   2,   2,   0x44, 0x0A, 0, 0x3B};
    EXPECT_EQ(viewPictureFile(m.p, m.write("gif.bmp", gif)), kViewOk);
    EXPECT_EQ(m.mode(), 0x13);
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_EQ(viewPictureFile(m.p, m.write("text.gif", text)), kViewReadFailed);
    EXPECT_TRUE(formatOfName("GIF.TXT").readsText);
    EXPECT_NE(formatOfName("PICTURE.PNG").decodePicture, nullptr);
    const std::string script =
        "/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', "
        "(8, 8), (0, 0, 255)).save('" +
        (m.dir / "jpeg.gif").string() + "', 'JPEG')\" 2>/dev/null";
    if (std::system(script.c_str()) != 0) GTEST_SKIP() << "no Pillow";
    EXPECT_EQ(viewPictureFile(m.p, "jpeg.gif"), kViewOk);
    EXPECT_EQ(m.mode(), 0x10F);
}

}  // namespace
}  // namespace qv
