// Dos stand-in: Amiga paths on a Linux host, files, the last error code.
//   "RAM:x"    -> x in a private per-user directory (mode 0700; FORMLOOM_RAM names another)
//   "Dravik:x" -> x in the installation's data tree, found beside the running program
// Any other path, volume names of other machines included, is an ordinary host path.
#pragma once

#include <cstdio>
#include <string>

// The host path for an Amiga path; empty when a needed directory cannot be made or is unsafe.
std::string HostPath(const char *amigaPath);

// fopen of HostPath(path). Files in RAM: are never opened through a symbolic link.
// Failure gives none with errno set (ENOENT for an unresolvable path).
FILE *DosOpen(const char *amigaPath, const char *mode);

// The last error code of the system (errno), never 0 after a failure this layer reported.
int IoErr();

// The directory behind RAM:, created private to the user on first use; empty on failure.
std::string RamDir();
// The data tree behind Dravik:, or empty when none is found. FORMLOOM_DRAVIK overrides it.
std::string DravikDir();
// The directory of the running program.
std::string ProgramDir();
