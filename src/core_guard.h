// Included before every source of the program logic (frame, text, picture, rip, export) and
// of the platform's host-free parts (video, renderer, drawing library): these reach the host
// only through the platform's services, so a direct host call does not compile. Each
// forbidden name is turned into one that says what to use instead; a use reads, for example,
//   error: 'use_qv_Process_writeOut_not_printf' was not declared in this scope
// The standard headers come first so that their own declarations stay untouched. A file that
// must use one of the names says so where everyone sees it: `#undef fwrite` with the reason.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Files and directories: File, readWholeFile, writeFileAtomically, Dos, DirectorySearch.
#define fopen use_qv_File_open_not_fopen
#define freopen use_qv_File_open_not_freopen
#define fwrite use_qv_File_write_not_fwrite
#define chdir use_qv_Dos_changeDirectory_not_chdir
#define opendir use_qv_DirectorySearch_not_opendir
#define ofstream use_qv_File_or_writeFileAtomically_not_std_ofstream
#define ifstream use_qv_File_or_readWholeFile_not_std_ifstream
#define fstream use_qv_File_not_std_fstream
// The console, the environment and the process: Process.
#define printf use_qv_Process_writeOut_not_printf
#define fprintf use_qv_Process_writeError_not_fprintf
#define puts use_qv_Process_writeOut_not_puts
#undef stdout
#undef stderr
#define stdout use_qv_Process_writeOut_not_stdout
#define stderr use_qv_Process_writeError_not_stderr
#define cout use_qv_Process_writeOut_not_std_cout
#define cerr use_qv_Process_writeError_not_std_cerr
#define clog use_qv_Process_writeError_not_std_clog
#define getenv use_qv_Process_environment_not_getenv
#define exit use_qv_Process_exitProcess_not_exit
// Other programs: Pc::runChild.
#define system use_qv_Pc_runChild_not_system
#define popen use_qv_Pc_runChild_not_popen
// Time: the emulated PC's clock (Pc::nowMs, pauseMs), which is virtual in headless runs.
#define time use_qv_Pc_nowMs_not_time
#define clock use_qv_Pc_nowMs_not_clock
