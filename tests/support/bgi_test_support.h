// Shared by the BGI drawing tests: a started Bgi over its own Video, and pictures of screen
// areas as rows of characters ('.' for colour 0, hex digits for the others).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgi/bgi.h"
#include "machine/video.h"

namespace qv::testing {

class BgiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int driver = bgi::EGA, mode = bgi::EGAHI;
        g.initgraph(&driver, &mode, "");
        ASSERT_EQ(g.graphresult(), bgi::grOk);
    }

    // Screen pixels of the rectangle as rows.
    std::vector<std::string> picture(int x, int y, int w, int h) const {
        std::vector<std::string> rows;
        for (int row = 0; row < h; ++row) {
            std::string s;
            for (int col = 0; col < w; ++col) {
                int c = video.graphicsMemory()[(y + row) * Bgi::kWidth + x + col];
                s += c ? "0123456789ABCDEF"[c & 15] : '.';
            }
            rows.push_back(s);
        }
        return rows;
    }

    int countColor(int color) const {
        int n = 0;
        for (int i = 0; i < Bgi::kWidth * Bgi::kHeight; ++i)
            n += video.graphicsMemory()[i] == color;
        return n;
    }

    Video video;
    Bgi g{video};
};

}  // namespace qv::testing
