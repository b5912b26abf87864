// The search index over a library the size of an archivist's shelf: the shared real-world
// samples copied round to 10,000 files, half of them loose in folders and half as members of
// ZIPs, indexed on every core (files a second, the peak memory of this process and of the
// largest worker), then queries over 100,000 rows (the rows of those files copied under ten
// other names, as indexing the copies again under other names would give), each of which
// should take at most 50 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/process.h"
#include "index/index_database.h"
#include "index/index_query.h"
#include "index/index_update.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr int kCopies = 10;  // the 100,000 rows of the query benchmark

std::string workDir() {
    return (fs::temp_directory_path() / ("quorvane-index-bench-" + std::to_string(::getpid())))
        .string();
}

std::string samplesDir() {
    const char* given = std::getenv("QV_BENCH_SAMPLES");
    return given ? given : std::string(QV_SOURCE_DIR) + "/../shared/samples";
}

// The library: the samples round-robin, 5,000 loose in 50 folders and 5,000 in 50 ZIPs, made
// by Python's zipfile. False when there are no samples.
bool makeLibrary(const std::string& root) {
    const std::string script = root + "/make.py";
    fs::create_directories(root);
    std::ofstream(script)
        << "import os, sys, zipfile\n"
           "src, root, n = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
           "files = sorted(os.path.join(d, f) for d, _, fs in os.walk(src)\n"
           "               for f in fs if not f.endswith(('.md', '.tsv')))\n"
           "if not files: sys.exit(1)\n"
           "half = n // 2\n"
           "for i in range(half):\n"
           "    f = files[i % len(files)]\n"
           "    d = os.path.join(root, 'lib', 'loose%02d' % (i % 50))\n"
           "    os.makedirs(d, exist_ok=True)\n"
           "    with open(f, 'rb') as a, open(os.path.join(d, '%05d-%s' %\n"
           "              (i, os.path.basename(f))), 'wb') as b:\n"
           "        b.write(a.read())\n"
           "zips = [zipfile.ZipFile(os.path.join(root, 'lib', 'pack%02d.zip' % z),\n"
           "        'w', zipfile.ZIP_DEFLATED) for z in range(50)]\n"
           "for i in range(half, n):\n"
           "    f = files[i % len(files)]\n"
           "    zips[i % 50].write(f, '%05d-%s' % (i, os.path.basename(f)))\n"
           "for z in zips: z.close()\n";
    const std::string command =
        "python3 '" + script + "' '" + samplesDir() + "' '" + root + "' " + std::to_string(kFiles);
    return std::system(command.c_str()) == 0;
}

long peakKb(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss;
}

// Indexes the library afresh into root/index.sqlite: the files read and the seconds it took,
// false with the reason when it cannot.
bool indexLibrary(const std::string& root, qv::IndexCounts* counts, double* seconds,
                  std::string* error) {
    fs::remove(root + "/index.sqlite");
    qv::IndexDatabase db;
    if (!db.open(root + "/index.sqlite", qv::IndexDatabase::Access::Write, error)) return false;
    qv::IndexRequest request;
    request.roots = {root + "/lib"};
    request.workers = qv::availableCores();
    const auto start = std::chrono::steady_clock::now();
    if (!qv::updateIndex(db, request, {}, counts, error)) return false;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

void BM_IndexTenThousandFiles(benchmark::State& state) {
    const std::string root = workDir();
    if (!fs::exists(root + "/lib") && !makeLibrary(root)) {
        state.SkipWithError("no samples to make the library of");
        return;
    }
    for (auto _ : state) {
        qv::IndexCounts counts;
        double seconds = 0;
        std::string error;
        if (!indexLibrary(root, &counts, &seconds, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["files"] = static_cast<double>(counts.read);
        state.counters["files_per_s"] = static_cast<double>(counts.read) / seconds;
        state.counters["cores"] = qv::availableCores();
    }
    state.counters["peak_MB_self"] = static_cast<double>(peakKb(RUSAGE_SELF)) / 1024;
    state.counters["peak_MB_worker"] = static_cast<double>(peakKb(RUSAGE_CHILDREN)) / 1024;
}
BENCHMARK(BM_IndexTenThousandFiles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The 10,000 rows copied ten times under other names: 100,000 rows.
bool makeHundredThousandRows(qv::IndexDatabase& db, std::string* error) {
    if (!db.beginWrite(error)) return false;
    for (int copy = 1; copy < kCopies; ++copy) {
        const std::string prefix = "'/copy" + std::to_string(copy) + "' || ";
        const std::string shift = std::to_string(copy * 1000000);
        if (!db.exec("INSERT INTO files(id, source, path, size, mtime, format, width, height, "
                     "font, flags, title, author, grp, date, year, comments, problem) "
                     "SELECT id + " +
                         shift + ", source, " + prefix +
                         "path, size, mtime, format, width, height, font, flags, title, author, "
                         "grp, date, year, comments, problem FROM files WHERE id < 1000000;"
                         "INSERT INTO words(rowid, name, title, author, \"group\", comments, "
                         "text) SELECT rowid + " +
                         shift +
                         ", name, title, author, \"group\", comments, text FROM words "
                         "WHERE rowid < 1000000;",
                     error))
            return false;
    }
    return db.commit(error);
}

void query(benchmark::State& state, const std::string& words, size_t limit) {
    const std::string root = workDir();
    static bool grown = false;
    std::string error;
    if (!fs::exists(root + "/index.sqlite")) {
        qv::IndexCounts counts;
        double seconds = 0;
        if ((!fs::exists(root + "/lib") && !makeLibrary(root)) ||
            !indexLibrary(root, &counts, &seconds, &error)) {
            state.SkipWithError(("no index: " + error).c_str());
            return;
        }
    }
    qv::IndexDatabase db;
    if (!db.open(root + "/index.sqlite", qv::IndexDatabase::Access::Write, &error) ||
        (!grown && !makeHundredThousandRows(db, &error))) {
        state.SkipWithError(("no index: " + error).c_str());
        return;
    }
    grown = true;
    size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> paths;
        if (qv::runIndexQuery(db, {words, limit, ""}, &paths, &error) != qv::QueryStatus::Ok) {
            state.SkipWithError(error.c_str());
            return;
        }
        found = paths.size();
    }
    state.counters["matches"] = static_cast<double>(found);
}

void BM_QueryCommonWord(benchmark::State& s) {
    query(s, "the", 0);
}
void BM_QueryCommonWordFirst50(benchmark::State& s) {
    query(s, "the", 50);
}
void BM_QueryRareWord(benchmark::State& s) {
    query(s, "mugen", 0);
}
void BM_QueryFieldsAndFilters(benchmark::State& s) {
    query(s, "author:a* year:1990-1999 format:ansi", 0);
}
void BM_QueryFiltersOnly(benchmark::State& s) {
    query(s, "format:gif", 0);
}
BENCHMARK(BM_QueryCommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryCommonWordFirst50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryRareWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFieldsAndFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFiltersOnly)->Unit(benchmark::kMillisecond);

// The library goes when the benchmarks end.
struct Cleanup {
    ~Cleanup() {
        std::error_code ec;
        fs::remove_all(workDir(), ec);
    }
} cleanup;

}  // namespace
