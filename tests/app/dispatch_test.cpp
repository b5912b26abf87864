// The dispatcher: the pause per character it sets from the baud setting before every file.
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include "screen/toolkit.h"
#include "support/browser_test_host.h"

namespace qv::test {
namespace {

TEST(Dispatch, CharDelayFollowsTheBaudSetting) {
    const int delays[] = {0, 33, 16, 12, 8, 5, 4, 3, 2, 1};
    for (int baud = 0; baud <= 11; ++baud) {
        KeyQueueHost host;
        Pc pc(host);
        Program p(pc);
        p.currentDirectory = "/nonexistent-quorvane-directory/";
        p.charDelay = 77;
        p.settings.setBaudIndex(baud);
        host.keys = {kKeyEsc};  // for the open-error box of the missing file
        dispatchFile(p, "missing.ans");
        EXPECT_EQ(p.charDelay, baud <= 9 ? delays[baud] : 77) << baud;
        EXPECT_EQ(host.screensAtWait.size(), 1u);  // one box after the redraw
    }
}

}  // namespace
}  // namespace qv::test
