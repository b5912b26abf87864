// ansilove as the independent renderer of text art: whether it is installed, and each file
// exported by the program and drawn by ansilove side by side.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/screen_capture.h"
#include "support/pixel_agreement.h"
#include "support/run_program.h"

namespace qv::test {

inline bool ansiloveAvailable() {
    return std::system("command -v ansilove >/dev/null 2>&1") == 0;
}

// Exports every file with the program (its switches and host options in exportArgs, before
// --export-dir) and draws it with ansilove (ansiloveFlags), both into dir: the share of
// agreeing pixels of each file, in order (0 where either drew nothing), with a line for each
// in report. Names may repeat across folders, so each file gets a numbered link of its own.
inline std::vector<double> agreementWithAnsilove(const std::string& dir,
                                                 const std::vector<std::filesystem::path>& files,
                                                 const std::vector<std::string>& exportArgs,
                                                 const std::string& ansiloveFlags,
                                                 std::string* report) {
    namespace fs = std::filesystem;
    std::vector<std::string> args = {"--settings", dir + "/settings.dat"};
    args.insert(args.end(), exportArgs.begin(), exportArgs.end());
    args.push_back("--export-dir");
    args.push_back(dir);
    std::vector<std::string> links;
    for (size_t n = 0; n < files.size(); ++n) {
        links.push_back(dir + "/" + std::to_string(n) + "_" + files[n].filename().string());
        fs::create_symlink(fs::absolute(files[n]), links.back());
        args.push_back(links.back());
    }
    const RunResult run = runQuorvane(args, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<double> shares;
    for (size_t n = 0; n < files.size(); ++n) {
        const std::string theirs = links[n] + ".ansilove.png";
        const std::string command =
            "ansilove " + ansiloveFlags + " -o '" + theirs + "' '" + links[n] + "' >/dev/null 2>&1";
        RgbImage ours, reference;
        const bool drawn = std::system(command.c_str()) == 0 && readPng(theirs, &reference);
        const bool exported = readPng(links[n] + ".png", &ours);
        EXPECT_TRUE(exported) << files[n];
        shares.push_back(drawn && exported ? pixelAgreement(ours, reference) : 0);
        report->append(files[n].filename().string())
            .append(": ")
            .append(std::to_string(int(shares.back() * 1000) / 10.0))
            .append("% of ")
            .append(std::to_string(std::min(ours.height, reference.height)))
            .append(" rows (")
            .append(std::to_string(ours.height))
            .append(" / ")
            .append(std::to_string(reference.height))
            .append(")\n");
    }
    return shares;
}

// A file of our own for the comparison, and why ansilove draws it otherwise (nullptr where
// the two agree).
struct AnsiloveFixture {
    const char* name;
    std::string bytes;
    const char* difference;
};

// Writes the fixtures into dir: their paths, in order.
inline std::vector<std::filesystem::path> writeFixtures(
    const std::string& dir, const std::vector<AnsiloveFixture>& fixtures) {
    std::vector<std::filesystem::path> files;
    for (const AnsiloveFixture& f : fixtures) {
        writeFile(dir + "/" + f.name, f.bytes);
        files.push_back(dir + "/" + f.name);
    }
    return files;
}

}  // namespace qv::test
