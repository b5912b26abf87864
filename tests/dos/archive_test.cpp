// Art packs as folders: archives made here from the examples (ZIP and tar by Python, 7z by
// the Debian archiver when it is there) are browsed, viewed and exported exactly as the same
// files unpacked, and damaged or hostile archives are refused without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::makeTempDir;
using test::readFile;
using test::runQuorvane;
using test::writeFile;

std::string python() {
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// art/ holds a copy of the examples; the archives hold art/ as it is.
std::vector<std::string> makeArchives(const std::string& dir) {
    fs::create_directories(dir + "/art");
    for (const auto& e : fs::directory_iterator(test::sourceDir() + "/examples"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), dir + "/art/" + e.path().filename().string());
    std::vector<std::string> archives = {"pack.zip", "pack.tar.gz"};
    EXPECT_TRUE(run("cd '" + dir + "' && " + python() +
                    " -c 'import zipfile, tarfile, os\n"
                    "z = zipfile.ZipFile(\"pack.zip\", \"w\", zipfile.ZIP_DEFLATED)\n"
                    "for n in sorted(os.listdir(\"art\")): z.write(\"art/\" + n)\n"
                    "z.close()\n"
                    "t = tarfile.open(\"pack.tar.gz\", \"w:gz\"); t.add(\"art\"); t.close()'"));
    if (run("command -v 7z > /dev/null && cd '" + dir + "' && 7z a -bd pack.7z art > /dev/null"))
        archives.push_back("pack.7z");
    return archives;
}

std::string listRows(const std::string& dumpPath) {
    test::ScreenDump dump;
    if (!test::loadDump(dumpPath, &dump)) return "";
    std::string rows;
    for (int row = 20; row <= 27; ++row) rows += dump.text.at(static_cast<size_t>(row - 1)) + "\n";
    return rows;
}

// The browser's list, two pages, after the SAUCE scan has gone through it.
std::string browse(const std::string& dir, const std::string& where) {
    const std::string keys =
        "wait:300 Esc wait:3000 Home wait:100 dump:p1.json PgDn wait:100 dump:p2.json";
    auto r =
        runQuorvane({"--headless", "--settings", "S", "--keys", keys, "--linger", "0", where}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return listRows(dir + "/p1.json") + listRows(dir + "/p2.json");
}

TEST(Archives, BrowseViewAndExportAsTheUnpackedFiles) {
    const std::string dir = makeTempDir();
    const std::vector<std::string> archives = makeArchives(dir);
    const std::string unpackedList = browse(dir, "art/");
    ASSERT_NE(unpackedList.find("night_tower"), std::string::npos) << unpackedList;
    runQuorvane({"--headless", "--settings", "S", "--keys", "wait:1500 dump:v.json", "--linger",
                 "0", "-V", "art/night_tower.ans"},
                dir);
    const std::string unpackedView = readFile(dir + "/v.json");
    std::vector<std::string> exportFolder = {"--settings", "S",      "--export-dir",
                                             "out-folder", "--jobs", "1"};
    for (const auto& e : fs::directory_iterator(dir + "/art"))
        exportFolder.push_back("art/" + e.path().filename().string());
    auto folder = runQuorvane(exportFolder, dir);
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        EXPECT_EQ(browse(dir, archive + "/art/"), unpackedList);
        runQuorvane({"--headless", "--settings", "S", "--keys", "wait:1500 dump:v.json", "--linger",
                     "0", "-V", archive + "/art/night_tower.ans"},
                    dir);
        EXPECT_EQ(readFile(dir + "/v.json"), unpackedView);
        const std::string out = "out-" + archive;
        auto r = runQuorvane({"--settings", "S", "--export-dir", out, "--jobs", "2", archive}, dir);
        EXPECT_EQ(r.exitCode, folder.exitCode) << r.err;
        int pictures = 0;
        for (const auto& e : fs::directory_iterator(dir + "/out-folder")) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(readFile(dir + "/" + out + "/art/" + name), readFile(e.path().string()))
                << name;
            ++pictures;
        }
        EXPECT_GT(pictures, 5);
    }
}

TEST(Archives, DamagedAndHostileArchivesAreRefusedWithoutHarm) {
    const std::string dir = makeTempDir();
    ASSERT_TRUE(run("cd '" + dir + "' && " + python() +
                    " -c 'import zipfile, os\n"
                    "z = zipfile.ZipFile(\"hostile.zip\", \"w\", zipfile.ZIP_DEFLATED)\n"
                    "z.writestr(\"../../escape.ans\", \"OUT\\r\\n\")\n"
                    "z.writestr(\"/abs.ans\", \"ABS\\r\\n\")\n"
                    "z.writestr(\"big.ans\", bytes(100 << 20))\n"
                    "z.close()\n"
                    "z = zipfile.ZipFile(\"whole.zip\", \"w\", zipfile.ZIP_DEFLATED)\n"
                    "z.writestr(\"noise.ans\", os.urandom(300000))\n"
                    "z.close()'"));
    const std::string whole = readFile(dir + "/whole.zip");
    writeFile(dir + "/cut.zip", whole.substr(0, whole.size() / 2));
    // Names that climb out are kept inside: they list at the archive's root.
    auto r = runQuorvane({"--settings", "S", "--export", "e.png", "hostile.zip/escape.ans"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = runQuorvane({"--settings", "S", "--export", "a.png", "hostile.zip/abs.ans"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path().parent_path() / "escape.ans"));
    // A member past 64 MB is refused before it is unpacked.
    r = runQuorvane({"--settings", "S", "--export", "b.png", "hostile.zip/big.ans"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("larger than the 64 MB a member may have"), std::string::npos) << r.err;
    // A cut archive: the export says why, the browser stays where it was and says so.
    r = runQuorvane({"--settings", "S", "--export", "c.png", "cut.zip/noise.ans"}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("quorvane: cannot export cut.zip/noise.ans: "), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir + "/c.png"));
    // An encrypted member says so (7z writes one where it is installed).
    writeFile(dir + "/secret.ans", "SECRET\r\n");
    if (run("command -v 7z > /dev/null && cd '" + dir +
            "' && 7z a -bd -tzip -pkey enc.zip secret.ans > /dev/null")) {
        r = runQuorvane({"--settings", "S", "--export", "s.png", "enc.zip/secret.ans"}, dir);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("the member is encrypted"), std::string::npos) << r.err;
    }
    r = runQuorvane(
        {"--headless", "--settings", "S", "--keys",
         "wait:300 Esc wait:800 Home Down Enter wait:200 dump:n.json", "--linger", "0", "."},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

}  // namespace
}  // namespace qv
