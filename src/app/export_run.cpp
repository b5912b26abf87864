#include "app/export_run.h"

#include <algorithm>
#include <map>
#include <new>
#include <numeric>

#include "app/animation_run.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/settings_file.h"
#include "dos/archive/archives.h"
#include "dos/directory_walk.h"
#include "dos/files.h"
#include "dos/process.h"
#include "dos/replacing_file.h"
#include "export/animation_encoder.h"
#include "export/export_file.h"
#include "export/export_progress.h"
#include "export/standard_input.h"
#include "export/worker_pool.h"
#include "formats/format_table.h"
#include "formats/view_result.h"
#include "png/png_stream.h"
#include "screen/machine_setup.h"
#include "screen/toolkit.h"

namespace qv {

namespace {

struct Job {
    std::string file;
    std::string out;
    std::string repeats;       // the file whose picture has this name already, when one has
    bool makeFolders = false;  // the picture goes into folders of the export directory
    std::string refusal;       // why the file was refused before any export, when it was
};

// Archives inside archives are entered this many levels deep at most, and one archive named
// gives at most this many files with all the archives inside it: an archive that holds
// copies of itself, or thousands of archives of thousands of files, ends there.
constexpr int kMaxArchiveNesting = 8;
constexpr size_t kMaxFilesFromOneArchive = 100000;
// A worker process may map this much memory beyond what it starts with: no single file can
// make the machine swap, whatever a decoder's own bounds miss.
constexpr size_t kWorkerMemoryBytes = size_t{512} << 20;

void complain(Pc& pc, const std::string& text) {
    pc.process().writeError("quorvane: " + text + "\n");
}

// The program's own switches ("-C:AI", "-F:2"...) go to its command line; every other
// argument names a file to export, and so does every argument after "--".
}  // namespace

void splitExportArguments(const RunOptions& options, std::vector<std::string>* programArgs,
                          std::vector<std::string>* files) {
    const std::vector<std::string>& args = options.programArguments;
    if (!args.empty()) programArgs->push_back(args[0]);
    bool namesOnly = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (!namesOnly && args[i] == "--")
            namesOnly = true;
        else if (!namesOnly && args[i].size() > 1 && args[i][0] == '-')
            programArgs->push_back(args[i]);
        else
            files->push_back(args[i]);
    }
    if (!options.thumbnailInput.empty()) files->push_back(options.thumbnailInput);
}

namespace {

// A picture written over one of the files to export would destroy it.
bool overwritesAnInput(Pc& pc, const std::vector<Job>& jobs) {
    std::map<std::string, std::string> inputs;  // identity to the name given
    for (const Job& job : jobs) {
        std::string id = fileIdentity(job.file);
        if (!id.empty()) inputs.emplace(id, job.file);
    }
    for (const Job& job : jobs) {
        if (job.out.empty()) continue;
        auto input = inputs.find(fileIdentity(job.out));
        if (input == inputs.end()) continue;
        complain(pc, "the picture " + job.out + " would overwrite " + input->second +
                         ", one of the files to export; nothing was exported");
        return true;
    }
    return false;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The picture's name under the export directory for a name from a list: the path itself, so
// that the same path always gives the same picture, in any shard of any run, and two paths
// never give one picture. "%" is written "%25", a leading "/" becomes a first folder "%2F",
// and "." and ".." become "%2E" and "%2E%2E", so nothing leaves the directory.
std::string mirroredName(const std::string& path) {
    std::string out = path[0] == '/' ? "%2F" : "";
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string part = path.substr(i, j - i);
        i = j + 1;
        if (part.empty()) continue;
        std::string escaped;
        for (char c : part) escaped += c == '%' ? std::string("%25") : std::string(1, c);
        if (part == ".") escaped = "%2E";
        if (part == "..") escaped = "%2E%2E";
        out += (out.empty() ? "" : "/") + escaped;
    }
    return out;
}

// The names of a list file (or standard input for "-", a pipe or a terminal as well as a
// file): one a line, or NUL-separated.
bool readNameList(Pc& pc, const RunOptions& options, std::vector<std::string>* names) {
    constexpr size_t kMaxListBytes = size_t{1} << 32;
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readSequentialFile(options.exportList, &bytes, kMaxListBytes, &problem)) {
        complain(pc, "cannot read the list " + options.exportList + ": " + problem);
        return false;
    }
    const char end = options.listNulSeparated ? '\0' : '\n';
    std::string name;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && static_cast<char>(bytes[i]) != end) {
            name.push_back(static_cast<char>(bytes[i]));
            continue;
        }
        if (!options.listNulSeparated && !name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty()) names->push_back(name);
        name.clear();
    }
    return true;
}

// Turns the names given into jobs: a folder gives its files, an archive its members, an
// archive among those its own members, and so on, each picture under the export directory.
class JobPlanner {
  public:
    JobPlanner(Pc& pc, const std::string& exportDir, const std::string& extension,
               std::vector<Job>* jobs)
        : pc_(pc),
          extension_(extension),
          dir_(exportDir.back() == '/' ? exportDir : exportDir + "/"),
          exportDirIdentity_(fileIdentity(exportDir)),
          jobs_(*jobs) {}

    // A name from the command line: its picture is named after the file alone, and an
    // archive's members go straight into the export directory.
    void addArgument(const std::string& file) {
        if (isHostDirectory(file))
            addFolder(file);
        else if (isArchive(file))
            addArchive(file, "");
        else
            jobs_.push_back({file, dir_ + baseName(file) + extension_, "", false, ""});
    }

    // A name from a list or a folder: its picture mirrors its whole path.
    void addMirrored(const std::string& file) {
        if (isHostDirectory(file))
            addFolder(file);
        else if (isArchive(file))
            addArchive(file, mirroredName(file));
        else
            addFile(file, mirroredName(file));
    }

  private:
    bool isHostDirectory(const std::string& path) const {
        return pc_.dos().isDirectory(path) && !pc_.dos().insideArchive(path);
    }

    bool isArchive(const std::string& path) const {
        return hasArchiveExtension(path) && pc_.dos().isDirectory(path);
    }

    void addFile(const std::string& file, const std::string& stem) {
        jobs_.push_back({file, dir_ + stem + extension_, "", true, ""});
    }

  public:
    // A name from the command line: standard input goes to one picture only.
    void addNamed(const std::string& file) {
        if (isStandardInputName(file))
            refuse(file, "standard input (\"-\") goes with --export or --thumbnail");
        else
            addArgument(file);
    }

  private:
    void refuse(const std::string& file, const std::string& reason) {
        jobs_.push_back({file, "", "", false, reason});
    }

    void addFolder(const std::string& folder) {
        // The pictures' own folder may lie in the tree: pictures of pictures are not wanted.
        const DirectoryWalk walk = walkDirectory(folder, exportDirIdentity_);
        for (const WalkProblem& problem : walk.problems) refuse(problem.path, problem.reason);
        for (const std::string& file : walk.files) addMirrored(file);
    }

    // The members of an archive (stem empty: into the export directory itself), archives
    // among them entered in turn.
    void addArchive(const std::string& archive, const std::string& stem) {
        membersLeft_ = kMaxFilesFromOneArchive;
        filesLeftOut_ = false;
        enterArchive(archive, stem, 1);
        if (filesLeftOut_)
            refuse(archive, "it gives more than " + std::to_string(kMaxFilesFromOneArchive) +
                                " files with the archives inside it; the rest are left out");
    }

    void enterArchive(const std::string& archive, const std::string& stem, int depth) {
        const std::string problem = directoryProblem(archive);
        if (!problem.empty()) return refuse(archive, "it cannot be read as an archive: " + problem);
        const size_t inner = archive.size() + (archive.back() == '/' ? 0 : 1);
        for (const std::string& member : archiveFilesBelow(archive)) {
            const std::string name =
                (stem.empty() ? "" : stem + "/") + mirroredName(member.substr(inner));
            if (!isArchive(member)) {
                if (membersLeft_ == 0) {
                    filesLeftOut_ = true;
                    return;
                }
                --membersLeft_;
                addFile(member, name);
            } else if (depth >= kMaxArchiveNesting) {
                refuse(member, "archives nested more than " + std::to_string(kMaxArchiveNesting) +
                                   " deep are not entered");
            } else {
                enterArchive(member, name, depth + 1);
            }
        }
    }

    Pc& pc_;
    const std::string extension_;  // of the pictures, with its dot
    const std::string dir_;
    const std::string exportDirIdentity_;
    std::vector<Job>& jobs_;
    size_t membersLeft_ = 0;
    bool filesLeftOut_ = false;
};

// The output of every file; false with a message when the command line does not add up.
bool planJobs(Pc& pc, const RunOptions& options, const std::vector<std::string>& files,
              const std::vector<std::string>& listed, std::vector<Job>* jobs) {
    if (files.empty() && listed.empty()) {
        complain(pc, options.exportList.empty() ? "nothing to export: name a file after the output"
                                                : "nothing to export: the list is empty");
        return false;
    }
    if (!options.exportPath.empty()) {
        if (files.size() != 1) {
            complain(pc, "--export takes one file; use --export-dir for several");
            return false;
        }
        jobs->push_back({files[0], options.exportPath, "", false, ""});
        return true;
    }
    if (!pc.dos().isDirectory(options.exportDir) && !pc.dos().makeDirectories(options.exportDir)) {
        complain(pc, "cannot make the directory " + options.exportDir);
        return false;
    }
    JobPlanner planner(pc, options.exportDir,
                       options.animateAs.empty() ? ".png" : "." + options.animateAs, jobs);
    for (const std::string& file : files) planner.addNamed(file);
    for (const std::string& file : listed) planner.addMirrored(file);
    return true;
}

// Settings, switches, video class, expanded memory and VESA, as start-up finds them, without
// the screens and exit hooks of an interactive run. False with a message on a bad switch
// or a machine the program does not run on.
}  // namespace

bool prepareExportProgram(Program& p, const std::vector<std::string>& programArgs,
                          bool userSettings) {
    Process& process = p.pc.process();
    process.setArguments(programArgs);
    // A thumbnail looks the same for every user, and a file manager's thumbnailer neither
    // reads nor writes anyone's settings.
    if (!userSettings)
        p.settings.setDefaults();
    else if (!loadSettings(p))
        return false;
    try {
        parseCommandLine(p);
    } catch (const ProcessExit&) {
        complain(p.pc, "bad switch for the export (the table above lists them)");
        return false;
    }
    classifyVideo(p);
    if (p.videoClass != 2) {
        complain(p.pc, "the emulated card has no colour VGA: nothing can be exported");
        return false;
    }
    setUpMachine(p);
    return true;
}

namespace {

// Exports one file; the outcome's message is the line for standard error.
// The picture of one file, or of what standard input gives for "-".
Result exportJobFile(Program& p, const Job& job, const ExportStyle& style,
                     const FileFormat* format) {
    if (!isStandardInputName(job.file)) return exportFile(p, job.file, job.out, style, format);
    std::vector<uint8_t> bytes;
    const Result read = readStandardInput(&bytes);
    if (read != kViewOk) return read;
    return exportBytes(p, bytes, job.out, style, format);
}

JobOutcome exportOne(Program& p, const Job& job, const ExportStyle& style,
                     const RunOptions& options, const FileFormat* format) {
    std::string reason = job.refusal;
    if (reason.empty() && !isStandardInputName(job.file)) reason = fileProblem(job.file);
    if (reason.empty() && !job.repeats.empty()) {
        reason = job.out + " was already written for " + job.repeats;
    } else if (reason.empty()) {
        const std::string folder = job.out.substr(0, job.out.find_last_of('/') + 1);
        if (job.makeFolders && !p.pc.dos().isDirectory(folder)) p.pc.dos().makeDirectories(folder);
        Result result = kViewOk;
        try {
            result = options.animateAs.empty() ? exportJobFile(p, job, style, format)
                                               : animateFile(p, job.file, job.out, options, false);
        } catch (const ProcessExit& e) {
            // A fatal error of the program logic: this file fails, the others go on.
            return {e.code != 0 ? e.code : 1, "", false};
        } catch (const std::bad_alloc&) {
            reason = "it needs more than the " + std::to_string(kWorkerMemoryBytes >> 20) +
                     " MB of memory one file may take";
            return {1, "quorvane: cannot export " + job.file + ": " + reason + "\n", false};
        }
        if (result == kViewOk) return {};
        reason = result.code == kAnimationFormatRefused ? "" : exportResultText(result.code);
        if (result == kExportWriteFailed)
            reason = "cannot write " + job.out + ": " + lastReplaceErrorText();
        if (!result.reason.empty()) reason += (reason.empty() ? "" : ": ") + result.reason;
    }
    return {1, "quorvane: cannot export " + job.file + ": " + reason + "\n", false};
}

// The order the workers take the jobs in: the largest files first, so that a big picture is
// not the one left running alone at the end. One worker takes them as given.
std::vector<size_t> workOrder(const std::vector<Job>& jobs, int workers) {
    std::vector<size_t> order(jobs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (workers <= 1) return order;
    std::vector<uint64_t> sizes(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) sizes[i] = fileSizeOrZero(jobs[i].file);
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

// A picture name that two files would share goes to the first; the others fail.
void markRepeatedOutputs(std::vector<Job>* jobs) {
    std::map<std::string, std::string> firstFor;
    for (Job& job : *jobs) {
        if (job.out.empty()) continue;
        auto [it, fresh] = firstFor.emplace(job.out, job.file);
        if (!fresh) job.repeats = "another file of the same name (" + it->second + ")";
    }
}

}  // namespace

int runExport(Pc& pc, const RunOptions& options) {
    std::vector<std::string> programArgs, files, listed;
    splitExportArguments(options, &programArgs, &files);
    if (!options.exportList.empty() && !readNameList(pc, options, &listed)) return 2;
    std::vector<Job> jobs;
    if (!planJobs(pc, options, files, listed, &jobs) || overwritesAnInput(pc, jobs)) return 2;
    markRepeatedOutputs(&jobs);
    Program program(pc);
    program.settingsPath =
        options.settings.empty() ? defaultSettingsPath(pc.process()) : options.settings;
    program.ripIconsOption = options.ripIcons;
    program.textWidth = options.textWidth;
    program.textCodes = options.textCodes;
    program.binWidth = static_cast<uint16_t>(options.binWidth);
    try {
        if (!prepareExportProgram(program, programArgs, options.thumbnailSize == 0)) return 2;
        applyAnimationSettings(program, options);
    } catch (const ProcessExit& e) {
        return e.code != 0 ? e.code : 1;  // a fatal error of the program logic
    }
    ExportStyle style;
    style.cellWidth = options.exportCells;
    style.thumbnailSize = options.thumbnailSize;
    style.aspect = options.exportAspect;
    Process& process = pc.process();
    const bool many = !options.exportDir.empty();
    ExportProgress progress(process, jobs.size(),
                            many && !options.quiet && process.errorIsTerminal());
    // Messages in the order of the files, whatever order the workers finish them in.
    std::vector<JobOutcome> outcomes(jobs.size());
    std::vector<bool> ready(jobs.size(), false);
    size_t nextToTell = 0;
    int status = 0;
    const int workers = many ? (options.exportJobs > 0 ? options.exportJobs : availableCores()) : 1;
    // Files side by side already keep the cores busy: each picture is compressed on one.
    if (workers > 1 && jobs.size() > 1) setPngThreads(1);
    // A folder of pictures goes to the disk once, at the end, not a file at a time.
    if (many) setSyncEachReplace(false);
    const std::vector<size_t> order = workOrder(jobs, workers);
    const PoolLimits limits{workers, options.timeoutSeconds, kWorkerMemoryBytes};
    const FileFormat* format =
        options.formatName.empty() ? nullptr : formatNamed(options.formatName);
    runJobs(
        jobs.size(), limits,
        [&](size_t k) { return exportOne(program, jobs[order[k]], style, options, format); },
        [&](size_t k, JobOutcome outcome) {
            const size_t i = order[k];
            if (outcome.stopped)
                outcome.message =
                    "quorvane: cannot export " + jobs[i].file + ": " + outcome.message + "\n";
            outcomes[i] = outcome;
            ready[i] = true;
            if (outcome.status > status) status = outcome.status;
            progress.finished(jobs[i].file, outcome.status != 0);
            for (; nextToTell < jobs.size() && ready[nextToTell]; ++nextToTell)
                if (!outcomes[nextToTell].message.empty())
                    progress.message(outcomes[nextToTell].message);
        });
    if (many && !syncFileSystem(options.exportDir)) {
        progress.message("quorvane: cannot flush the pictures in " + options.exportDir +
                         " to the disk\n");
        status = status > 1 ? status : 1;
    }
    progress.end();
    return status;
}

}  // namespace qv
