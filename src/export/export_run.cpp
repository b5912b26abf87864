#include "export/export_run.h"

#include <map>
#include <set>

#include "export/export_file.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "frame/settings_file.h"
#include "frame/startup.h"
#include "frame/toolkit.h"
#include "picture/display/video_modes.h"
#include "platform/files.h"
#include "platform/replacing_file.h"

namespace qv {

namespace {

struct Job {
    std::string file;
    std::string out;
};

void complain(Pc& pc, const std::string& text) {
    pc.process().writeError("quorvane: " + text + "\n");
}

// The program's own switches ("-C:AI", "-F:2"...) go to its command line; every other
// argument names a file to export, and so does every argument after "--".
void splitArguments(const HostOptions& options, std::vector<std::string>* programArgs,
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

// A picture written over one of the files to export would destroy it.
bool overwritesAnInput(Pc& pc, const std::vector<Job>& jobs) {
    std::map<std::string, std::string> inputs;  // identity to the name given
    for (const Job& job : jobs) {
        std::string id = fileIdentity(job.file);
        if (!id.empty()) inputs.emplace(id, job.file);
    }
    for (const Job& job : jobs) {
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

// The output of every file; false with a message when the command line does not add up.
bool planJobs(Pc& pc, const HostOptions& options, const std::vector<std::string>& files,
              std::vector<Job>* jobs) {
    if (files.empty()) {
        complain(pc, "nothing to export: name a file after the output");
        return false;
    }
    if (!options.exportPath.empty()) {
        if (files.size() != 1) {
            complain(pc, "--export takes one file; use --export-dir for several");
            return false;
        }
        jobs->push_back({files[0], options.exportPath});
        return true;
    }
    if (!pc.dos().isDirectory(options.exportDir) && !pc.dos().makeDirectories(options.exportDir)) {
        complain(pc, "cannot make the directory " + options.exportDir);
        return false;
    }
    std::string dir = options.exportDir;
    if (dir.back() != '/') dir.push_back('/');
    for (const std::string& file : files) jobs->push_back({file, dir + baseName(file) + ".png"});
    return true;
}

// Settings, switches, video class, expanded memory and VESA, as start-up finds them, without
// the screens and exit hooks of an interactive run. False with a message on a bad switch
// or a machine the program does not run on.
bool prepareProgram(Program& p, const std::vector<std::string>& programArgs, bool userSettings) {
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
    sizeExpandedMemory(p);
    if (detectVesa(p)) {
        readVesaControllerInfo(p);
        p.vesaPresent = true;
    }
    return true;
}

int exportOne(Program& p, const Job& job, const ExportStyle& style, std::set<std::string>& done) {
    std::string reason = fileProblem(job.file);
    if (!reason.empty()) {
    } else if (!done.insert(job.out).second) {
        reason = job.out + " was already written for another file of the same name";
    } else {
        int result = exportFile(p, job.file, job.out, style);
        if (result == kViewOk) return 0;
        reason = exportResultText(result);
        if (result == kExportWriteFailed)
            reason = "cannot write " + job.out + ": " + lastReplaceErrorText();
    }
    complain(p.pc, "cannot export " + job.file + ": " + reason);
    return 1;
}

}  // namespace

int runExport(Pc& pc, const HostOptions& options) {
    std::vector<std::string> programArgs, files;
    splitArguments(options, &programArgs, &files);
    std::vector<Job> jobs;
    if (!planJobs(pc, options, files, &jobs) || overwritesAnInput(pc, jobs)) return 2;
    Program program(pc);
    program.settingsPath =
        options.settings.empty() ? defaultSettingsPath(pc.process()) : options.settings;
    try {
        if (!prepareProgram(program, programArgs, options.thumbnailSize == 0)) return 2;
        ExportStyle style;
        style.cellWidth = options.exportCells;
        style.thumbnailSize = options.thumbnailSize;
        std::set<std::string> done;
        int status = 0;
        for (const Job& job : jobs)
            if (exportOne(program, job, style, done) != 0) status = 1;
        return status;
    } catch (const ProcessExit& e) {
        return e.code != 0 ? e.code : 1;  // a fatal error of the program logic
    }
}

}  // namespace qv
