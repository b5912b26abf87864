// The browser's file list over a directory of 6000 files: reading and sorting it, the full
// SAUCE scan, and one turn of the scan (the longest a key waits while the scan runs).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/file_list.h"
#include "app/program.h"
#include "dos/archive/archives.h"
#include "dos/directory_names.h"
#include "machine/host.h"
#include "machine/pc.h"

namespace {

class NullHost : public qv::Host {
  public:
    double nowMs() const override { return 0; }
    void pause(qv::Pc&, double) override {}
    void waitRetrace(qv::Pc&) override {}
    void idle(qv::Pc&) override {}
    int runChild(qv::Pc&, const std::string&) override { return -1; }
};

// A directory that is removed when the benchmarks end.
struct TemporaryDirectory {
    std::string path;
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// A directory of art files, every other one with a SAUCE record, in mixed extensions.
std::string makeFixture(int files) {
    char pattern[] = "/tmp/quorvane-bench-XXXXXX";
    std::string made = ::mkdtemp(pattern) ? pattern : "/tmp";
    const char* extensions[] = {".ans", ".asc", ".gif", ".bin", ".txt", ""};
    std::string sauce = "SAUCE00" + std::string("A Benchmark Title").append(18, ' ') +
                        std::string("Someone").append(13, ' ');
    sauce.resize(128, '\0');
    for (int i = 0; i < files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/art%06d%s", static_cast<int>((i * 7919LL) % files),
                      extensions[i % 6]);
        std::ofstream out(made + name, std::ios::binary);
        out << std::string(200, 'x');
        if (i % 2 == 0) out << sauce;
    }
    return made + "/";
}

const std::string& fixtureDirectory() {
    static const TemporaryDirectory dir{makeFixture(6000)};
    return dir.path;
}

// A directory of 100,000 entries: the browser lists it whole.
const std::string& hugeDirectory() {
    static const TemporaryDirectory dir{makeFixture(100000)};
    return dir.path;
}

struct Rig {
    NullHost host;
    qv::Pc pc{host};
    qv::Program p{pc};
    Rig() { p.currentDirectory = fixtureDirectory(); }
};

void BM_ReadAndSortFileList(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        qv::readFileList(rig.p);
        benchmark::DoNotOptimize(rig.p.files.entries.data());
    }
    state.counters["entries"] = rig.p.files.fileCount();
}
BENCHMARK(BM_ReadAndSortFileList)->Unit(benchmark::kMillisecond);

void BM_ReadAndSortHugeFileList(benchmark::State& state) {
    Rig rig;
    rig.p.currentDirectory = hugeDirectory();
    for (auto _ : state) {
        qv::readFileList(rig.p);
        benchmark::DoNotOptimize(rig.p.files.entries.data());
    }
    state.counters["entries"] = rig.p.files.fileCount();
}
BENCHMARK(BM_ReadAndSortHugeFileList)->Unit(benchmark::kMillisecond)->Iterations(3);

// A list file of 1,000 names in a directory of 6,000 files: each directory is read once.
void BM_ListFileLookups(benchmark::State& state) {
    for (auto _ : state) {
        qv::DirectoryNames names;
        size_t found = 0;
        for (int i = 0; i < 1000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "ART%06d.ANS", i * 6);
            found += names.find(fixtureDirectory(), name, qv::kAttrArchive).size();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ListFileLookups)->Unit(benchmark::kMillisecond);

// 1,000 art files unpacked, and the same files in a ZIP: entering each and listing it with
// its SAUCE titles. The archive should cost at most twice the folder.
const std::string& packFolder() {
    static const TemporaryDirectory dir{makeFixture(1000)};
    return dir.path;
}

const std::string& packZip() {
    static const std::string zip = [] {
        const std::string path = packFolder() + "../quorvane-bench-pack.zip";
        const std::string command = "cd '" + packFolder() +
                                    "' && /usr/bin/python3 -c 'import "
                                    "zipfile, os\nz = zipfile.ZipFile(\"" +
                                    path +
                                    "\", \"w\", zipfile.ZIP_DEFLATED)\nfor n in sorted("
                                    "os.listdir(\".\")): z.write(n)\nz.close()'";
        if (std::system(command.c_str()) != 0) return std::string();
        return path + "/";
    }();
    return zip;
}

void listWithTitles(benchmark::State& state, const std::string& directory) {
    Rig rig;
    for (auto _ : state) {
        qv::forgetArchives();  // each turn is a first visit
        rig.p.currentDirectory = directory;
        qv::readFileList(rig.p);
        while (!rig.p.files.sauceDone) qv::scanNextSauce(rig.p);
    }
    state.counters["entries"] = rig.p.files.fileCount();
}

void BM_ListFolderWithTitles(benchmark::State& state) {
    listWithTitles(state, packFolder());
}
BENCHMARK(BM_ListFolderWithTitles)->Unit(benchmark::kMillisecond);

void BM_ListZipWithTitles(benchmark::State& state) {
    if (packZip().empty()) {
        state.SkipWithError("no python3 to make the ZIP");
        return;
    }
    listWithTitles(state, packZip());
}
BENCHMARK(BM_ListZipWithTitles)->Unit(benchmark::kMillisecond);

void BM_SortFileListOnly(benchmark::State& state) {
    Rig rig;
    qv::readFileList(rig.p);
    for (auto _ : state) {
        rig.p.settings.setSortMode(state.range(0));
        qv::sortFileList(rig.p);
    }
}
BENCHMARK(BM_SortFileListOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FullSauceScan(benchmark::State& state) {
    Rig rig;
    qv::readFileList(rig.p);
    for (auto _ : state) {
        rig.p.files.sauceIndex = 1;
        rig.p.files.sauceDone = false;
        while (!rig.p.files.sauceDone) qv::scanNextSauce(rig.p);
    }
    state.counters["entries"] = rig.p.files.fileCount();
}
BENCHMARK(BM_FullSauceScan)->Unit(benchmark::kMillisecond);

// One turn of the browser's idle loop reads one SAUCE record; a key waits at most this long.
void BM_OneSauceTurn(benchmark::State& state) {
    Rig rig;
    qv::readFileList(rig.p);
    for (auto _ : state) {
        if (rig.p.files.sauceDone) {
            rig.p.files.sauceIndex = 1;
            rig.p.files.sauceDone = false;
        }
        qv::scanNextSauce(rig.p);
    }
}
BENCHMARK(BM_OneSauceTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
