/*
 * Runs the built program in a forked child whose standard streams are redirected to files, waits
 * for it, and reads those files back. A second path starts the program without waiting and later
 * polls for its exit with a timeout. The headless screen dump, a flat JSON object, is parsed into
 * ScreenDump by a small reader. Its UTF-8 rows are decoded into code points so cells can be picked
 * by column. Temporary directories and whole-file reading and writing are shared by both paths.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "machine/cp437.h"

namespace qv::test {

namespace {

// A small reader for the dump's own JSON: objects, arrays, strings, numbers, booleans.
struct JsonReader {
    const std::string& s;
    size_t i = 0;
    void skip() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    bool expect(char c) {
        skip();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool string(std::string* out) {
        skip();
        if (i >= s.size() || s[i] != '"') return false;
        ++i;
        out->clear();
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            out->push_back(s[i++]);
        }
        return expect('"');
    }
    bool stringArray(std::vector<std::string>* out) {
        out->clear();
        if (!expect('[')) return false;
        skip();
        if (expect(']')) return true;
        do {
            std::string v;
            if (!string(&v)) return false;
            out->push_back(v);
        } while (expect(','));
        return expect(']');
    }
    // Takes the longest run of digits and '-' signs and hands it to atoi, so fractions and
    // exponents are not read.
    bool number(int* out) {
        skip();
        size_t start = i;
        while (i < s.size() && (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-')) ++i;
        if (start == i) return false;
        *out = std::atoi(s.substr(start, i - start).c_str());
        return true;
    }
};

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte sets how many continuation bytes follow and how many of its own bits are
        // kept; for example 0xE2 takes 2 more and keeps its low 4 bits.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        // Continuation bytes past the end of the string are skipped. Worked example for E2 82 AC:
        // 0x2, then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        // Advances by the whole sequence length even when it was cut short, which ends the loop.
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

std::string sourceDir() {
    return QV_SOURCE_DIR;
}
std::string binaryPath() {
    return QV_BINARY;
}

namespace {

// In the child: sets up the working directory and standard streams, puts the host signals
// back to their defaults (a test runner may ignore some) and becomes the program.
[[noreturn]] void execQuorvane(const std::vector<std::string>& args, const std::string& workdir,
                               const std::string& outPath, const std::string& errPath,
                               const std::string& inPath = "/dev/null", uint64_t addressSpace = 0) {
    // Distinct exit codes tell the parent why the child stopped early: 126 for the working
    // directory, 125 for the limit and 127 for exec.
    if (!workdir.empty() && ::chdir(workdir.c_str()) != 0) ::_exit(126);
    if (addressSpace != 0) {
        // Soft and hard limits are both set, so the program cannot raise its own.
        const rlimit limit{addressSpace, addressSpace};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    }
    // Output files are truncated, so each run reads only its own output.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = ::open(inPath.c_str(), O_RDONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(in, 0);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    std::vector<char*> argv;
    std::string bin = binaryPath();
    argv.push_back(bin.data());
    // execv takes non-const char pointers, so it points into this local copy, which stays alive
    // until exec.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace

RunResult runQuorvane(const std::vector<std::string>& args, const std::string& workdir,
                      const std::string& stdinFile, uint64_t addressSpace) {
    RunResult result;
    std::string dir = makeTempDir();
    std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
    pid_t pid = ::fork();
    // execQuorvane never returns, so only the parent continues past here.
    if (pid == 0)
        execQuorvane(args, workdir, outPath, errPath, stdinFile.empty() ? "/dev/null" : stdinFile,
                     addressSpace);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    // The directory holding the captured streams is removed after both are read, and a failing
    // removal is ignored.
    std::string cleanup = "rm -rf '" + dir + "'";
    if (std::system(cleanup.c_str()) != 0) {
    }
    return result;
}

pid_t startQuorvane(const std::vector<std::string>& args, const std::string& workdir) {
    pid_t pid = ::fork();
    if (pid == 0) execQuorvane(args, workdir, "/dev/null", "/dev/null");
    return pid;
}

int waitForQuorvane(pid_t pid, int timeoutMs) {
    int status = 0;
    // Polls every 10 ms, so a timeout of 0 still gets one check.
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    // Reached only after the kill, once the child has been reaped so that it does not linger.
    return -1;
}

int ScreenDump::attrAt(int col, int row) const {
    const std::string& a = attr.at(static_cast<size_t>(row - 1));
    // Each cell takes two hex digits, so column 3 reads offset 4. An out-of-range row or column
    // throws.
    return std::stoi(a.substr(static_cast<size_t>(col - 1) * 2, 2), nullptr, 16);
}

std::u32string ScreenDump::row32(int row) const {
    return decodeUtf8(text.at(static_cast<size_t>(row - 1)));
}

std::string ScreenDump::textAt(int col, int row, int count) const {
    // Slicing code points rather than bytes makes a multibyte character take one column, and the
    // slice is re-encoded to UTF-8.
    std::u32string r = row32(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(count));
    std::string out;
    for (char32_t c : r) qv::appendUtf8(&out, c);
    return out;
}

bool loadDump(const std::string& path, ScreenDump* d) {
    std::string json = readFile(path);
    // A missing or empty file fails here.
    if (json.empty()) return false;
    JsonReader r{json};
    if (!r.expect('{')) return false;
    do {
        std::string key;
        if (!r.string(&key) || !r.expect(':')) return false;
        bool ok = true;
        // Any unknown key fails the whole load. Fields whose keys never appear keep what d already
        // held.
        if (key == "mode")
            ok = r.number(&d->mode);
        else if (key == "cols")
            ok = r.number(&d->cols);
        else if (key == "rows")
            ok = r.number(&d->rows);
        else if (key == "text")
            ok = r.stringArray(&d->text);
        else if (key == "attr")
            ok = r.stringArray(&d->attr);
        else if (key == "dac")
            ok = r.stringArray(&d->dac);
        else if (key == "blink") {
            r.skip();
            // Anything other than "true" is taken to be the five letters of "false" and skipped
            // unread.
            d->blink = json.compare(r.i, 4, "true") == 0;
            r.i += d->blink ? 4 : 5;
        } else
            return false;
        if (!ok) return false;
    } while (r.expect(','));
    return r.expect('}');
}

std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR falls back to /tmp just as an unset one does.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/quorvane-test-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // Returns an empty string when mkdtemp fails.
    if (!::mkdtemp(buf.data())) return "";
    return buf.data();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    // A missing file yields an empty string.
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace qv::test
