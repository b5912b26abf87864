// The file list in-process: what happens when heap memory runs low while reading.
#include <gtest/gtest.h>

#include "app/file_list.h"
#include "dos/process.h"
#include "support/browser_test_host.h"
#include "support/run_program.h"

namespace qv::test {
namespace {

TEST(BrowserFileList, LowHeapCutsEachMaskShortAndAnEmptyListEndsWithCode8) {
    const std::string dir = makeTempDir() + "/";
    for (const char* name : {"a.ans", "b.ans", "c.txt", "d.txt"}) writeFile(dir + name, "x");
    KeyQueueHost host;
    Pc pc(host);
    Program p(pc);
    p.currentDirectory = dir;
    p.settings.setIncludeMask(0, "*.ans");
    p.settings.setIncludeMask(1, "*.txt");
    pc.process().setFreeHeapBytes(1000);
    readFileList(p);
    // The directory pass ends after its first step; each mask stops after one file.
    ASSERT_EQ(p.files.fileCount(), 2);
    EXPECT_EQ(p.files.entry(1).name, "a.ans");
    EXPECT_EQ(p.files.entry(2).name, "c.txt");

    p.currentDirectory = dir + "missing/";
    try {
        readFileList(p);
        FAIL() << "an empty list with low memory did not end the program";
    } catch (const ProcessExit& e) {
        EXPECT_EQ(e.code, 8);
    }
}

}  // namespace
}  // namespace qv::test
