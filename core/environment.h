// The environment probes: what the start-up asks the system about the machine,
// the account and the program's surroundings, once at every start. Most of it
// only feeds the log's start block; the desktop folder is the default folder
// of configuration dumps, the mail profile and the invitation flag are read by
// the exports, and the rights test warns a user who cannot write where the
// program must write.
#pragma once

#include <cstdint>
#include <string>

#include "core/registry.h"
#include "core/working_state.h"

namespace kesta {

// The special folders the start-up asks for (the old shell folder numbers).
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_STARTMENU = 11;
inline constexpr int CSIDL_COMMON_STARTMENU = 22;
inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;

// The two warnings of the rights test.
extern const char* const RIGHTS_REGISTRY_WARNING;
extern const char* const RIGHTS_FOLDER_WARNING;
// The warning of the rights test when the data folder's disk is full.
std::string DiskFullWarning(const std::string& folder);

// Fills the EnvironmentInfo of the state. The rights test probes the data
// folder (gDataPath) and the program's own key in the settings store.
void CollectSystemInfo(WorkingState& s);

// ---- The probes ----

// Stores one memory figure in gPhysicalMemory: 0 memory load (percent in use),
// 1 total physical bytes, 2 available physical bytes, 3 total swap bytes,
// 4 free swap bytes, 5 total address space bytes, 6 address space left.
// Any other index stores nothing.
void GetMemoryStatus(WorkingState& s, int index);

// The machine's IPv4 address in dotted decimal (the first address its own
// name resolves to), or "".
std::string GetIpAddress();

// Writes, reads back and removes a test value under the program's own key and
// a test file in the folder; warns when either did not read back, naming a
// full disk as the cause where it is one. True when both did.
bool TestAdministrativeRights(WorkingState& s);
bool TestAdministrativeRights(WorkingState& s, const std::string& folder, const RegistryStore& store);

// Makes the file writable by its owner, then removes it; errors are ignored.
void DeleteFileForced(const std::string& path);

// Total and free space of the file system that holds the data folder.
void GetDiskSpace(WorkingState& s);

// System name and version: gWindowsName is the distribution's name (or the
// kernel's name), gWindowsCsd its version text, the three numbers those of the
// running kernel.
void DetectWindowsVersion(WorkingState& s);

// The folder for a shell folder number, "" when there is none.
std::string GetSpecialFolderPath(int csidl);

// True when the default mail profile can send invitations.
bool IsOutlookInstalled();

// ---- Pure formulas and parsers, tested on their own ----

// Megabytes of memory: Int((bytes / 1024 + 640) / 1024 + 0.5).
std::int64_t MemoryMegabytes(std::uint64_t bytes);

// Megabytes of a disk: ((clusters \ 1024) x sectors per cluster x bytes per sector) \ 1024.
std::int64_t DiskMegabytes(std::uint64_t clusters, std::uint64_t sectorsPerCluster, std::uint64_t bytesPerSector);

// The value of one variable of an os-release file (quotes removed), "" when missing.
std::string OsReleaseValue(const std::string& text, const std::string& name);

// The folder of one XDG user dir ("DESKTOP") in a user-dirs.dirs text, with
// $HOME expanded; "" when the file does not name it.
std::string UserDirFromText(const std::string& text, const std::string& name, const std::string& home);

// The leading numbers of a kernel release text ("6.1.0-18-amd64" gives 6, 1, 0).
struct KernelVersion {
    std::string major, minor, build;
};
KernelVersion ParseKernelRelease(const std::string& release);

}  // namespace kesta
