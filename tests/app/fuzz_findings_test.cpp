// Inputs the fuzzers found that once hung, crashed or asked for far more memory than any file
// may take, each opened by the real program headless through the dispatcher, as the browser
// opens a file. Each must end with exit status 0 long before the wait runs out; the wait only
// tells a hang from a slow machine, it measures nothing. Under AddressSanitizer a single
// allocation past 512 MB ends the program with an error; the release build cannot catch that
// here, since its allocations fail quietly under an address-space limit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace qv {
namespace {

using test::makeTempDir;
using test::startQuorvane;
using test::waitForQuorvane;
using test::writeFile;

struct Finding {
    const char* name;  // the file name the fuzz target gave it (its extension picks the viewer)
    const char* hex;   // the input
    const char* what;  // what it did
};

std::string bytesFromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

const Finding kFindings[] = {
    {"in.pcx",
     "47494638396100612c000037382c2c00000000ff1701000000000000000000009c00009c9c9c9c9c9c9c9c5d"
     "9c9c9c9c9c9c9c9c9c000000000000000000000000002c2c2c2c2c2c2c2c2c474849",
     "a GIF of a 65,324 x 279 screen shown at 1:52: every row drawn again averaged its whole "
     "band of 52 rows again, minutes of work for 78 bytes"},
    {"in.png",
     "89504e470d0a1a0a0000000d494844520000000d000000090800000000cc11f9b66f00000c74455874436f"
     "6d6d656e740073656564cb99b6e300000004000e67414d410000bc02bae00000000049454e44ae426082",
     "a text chunk claiming 1.8 GB in an 85-byte PNG: the picture library set that much aside "
     "for the text before reading it"},
};

// Adds the sanitizer's bound on one allocation to what the programs started here inherit.
void boundEachAllocation() {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string bounded = std::string(options ? options : "") + ":max_allocation_size_mb=512";
    ::setenv("ASAN_OPTIONS", bounded.c_str(), 1);
}

TEST(FuzzFindings, EachOpensAndEnds) {
    boundEachAllocation();
    for (const Finding& f : kFindings) {
        const std::string dir = makeTempDir();
        writeFile(dir + "/" + f.name, bytesFromHex(f.hex));
        const pid_t pid =
            startQuorvane({"--headless", "--settings", dir + "/S", "--linger", "0", "--keys",
                           "wait:1000 Esc wait:500 Esc wait:500 Esc", "-V", f.name},
                          dir);
        ASSERT_GT(pid, 0);
        const int status = waitForQuorvane(pid, 120000);
        ASSERT_NE(status, -1) << f.what;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << f.what;
    }
}

}  // namespace
}  // namespace qv
