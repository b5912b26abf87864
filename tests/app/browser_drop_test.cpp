// Files dropped on the window (drop: in a key script, the same path a window drop takes in
// the browser): a file opens in its viewer as if picked in the list, and the browser comes
// back to its own list; a dropped directory is listed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

std::string screenText(const test::ScreenDump& d) {
    std::string all;
    for (const std::string& row : d.text) all += row + "\n";
    return all;
}

TEST(BrowserDrop, AFileOpensAsIfPickedAndADirectoryIsListed) {
    test::Dir d;
    ASSERT_EQ(::mkdir((d / "A").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((d / "B").c_str(), 0755), 0);
    test::writeFile(d / "A/listed.ans", "listed\r\n");
    test::writeFile(d / "B/dropped.ans", "THE DROPPED TEXT\r\n");
    const std::string keys =
        "wait:1500 Esc wait:2500 drop:B/dropped.ans wait:1500 dump:view.json Esc wait:1500 "
        "dump:back.json drop:B wait:1500 dump:other.json";
    test::RunResult r = test::runQuorvane(
        {"--headless", "--settings", "s.dat", "--keys", keys, "--linger", "0", "A/"}, d.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    test::ScreenDump view, back, other;
    ASSERT_TRUE(test::loadDump(d / "view.json", &view));
    ASSERT_TRUE(test::loadDump(d / "back.json", &back));
    ASSERT_TRUE(test::loadDump(d / "other.json", &other));
    EXPECT_EQ(view.text[0].rfind("THE DROPPED TEXT", 0), 0u) << screenText(view);
    EXPECT_NE(screenText(back).find("listed.ans"), std::string::npos) << screenText(back);
    EXPECT_NE(screenText(other).find("dropped.ans"), std::string::npos) << screenText(other);
    EXPECT_EQ(screenText(other).find("listed.ans"), std::string::npos) << screenText(other);
}

}  // namespace
}  // namespace qv
