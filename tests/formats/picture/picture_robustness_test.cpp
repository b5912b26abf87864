// Damaged pictures: bytes changed at random places and files cut short must give a result
// code, never a crash, a hang or a write outside a buffer (the sanitizers watch the last).
#include <gtest/gtest.h>

#include <random>

#include "support/picture_support.h"
#include "support/viewers.h"
#include "view/picture/picture_viewer.h"

namespace qv {
namespace {

using picture_test::Bytes;
using picture_test::Machine;

TEST(PictureRobustness, DamagedExamplesGiveAResultCode) {
    struct Case {
        const char* file;
        Result (*viewer)(Program&, const std::string&);
    };
    const Case cases[] = {
        {"pic-plasma.gif", viewGif},       {"pic-ocean-interlaced.gif", viewGif},
        {"pic-waves-8bit.bmp", viewBmp},   {"pic-rings-24bit.bmp", viewBmp},
        {"pic-flame-256.pcx", viewPcx},    {"pic-tiles-16.pcx", viewPcx},
        {"pic-plasma-grey.jpg", viewJpeg},
    };
    Machine m;
    std::mt19937 rng(1234);
    for (const Case& c : cases) {
        std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "examples" / c.file,
                         std::ios::binary);
        const Bytes original(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(original.empty()) << c.file;
        for (int round = 0; round < 12; ++round) {
            Bytes damaged = original;
            // Headers are where damage matters most: half of the changes hit the first 800 bytes.
            const int changes = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < changes; ++i) {
                const size_t span =
                    (i % 2 == 0) ? std::min<size_t>(800, damaged.size()) : damaged.size();
                damaged[rng() % span] = static_cast<uint8_t>(rng());
            }
            if (round % 3 == 2) damaged.resize(rng() % damaged.size());
            const int result = c.viewer(m.p, m.write(c.file, damaged)).code;
            EXPECT_TRUE(result == 0 || result == 1 || result == 3 || result == 8)
                << c.file << " round " << round << " gave " << result;
        }
    }
}

}  // namespace
}  // namespace qv
