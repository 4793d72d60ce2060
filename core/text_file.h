// Reading and writing the program's text files.
//
// Files are written UTF-8 with CR LF line ends. A file that is not valid UTF-8
// was made by the old program and is read as Windows-1252.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace kesta {

// The file's bytes, nothing when it cannot be read (missing, a folder, no
// right, larger than the memory the program can have) or is no plain file: a
// FIFO or a device is refused, never waited on.
std::optional<std::string> ReadFileBytes(const std::string& path);

// The file's text as UTF-8 (Windows-1252 files converted); nothing when unreadable.
std::optional<std::string> ReadTextFile(const std::string& path);

// A file's bytes as ReadTextFile gives them: a UTF-8 mark at the start left
// out, text that is not UTF-8 converted from Windows-1252.
std::string DecodeTextBytes(std::string bytes);

enum class WriteResult { Ok, ReadOnly, Failed };

// Replaces the file whole, atomically: the content goes to a temporary file in
// the same folder ("<name>.tmp-" and six letters or digits), which is flushed
// and renamed over the old one. A failed write leaves the old file intact and
// no temporary file; so does a signal that ends the process during the write,
// where the process can catch it, and temporary files of the same name left by
// a writer that was killed are removed by the next write. A symbolic link is
// followed: its target is replaced and the link kept. A file the user made
// read-only is not replaced (ReadOnly); the new file keeps the old file's
// permissions. A file made new gets 0666 less the user's umask, as open(2)
// would give it.
WriteResult WriteFileAtomic(const std::string& path, const std::string& content);

// The same, with `error` set to the errno of the step that failed (0 after a
// write that worked, EACCES for a read-only file, ENOMEM for a write that ran
// out of memory, which leaves the old file as it was too).
WriteResult WriteFileAtomic(const std::string& path, const std::string& content, int& error);

// The same, where a file made new gets `newFileMode` (the umask left out)
// instead of 0666 less the umask: for a copy that is to be as private as the
// file it was taken from. A replaced file keeps its own mode all the same.
WriteResult WriteFileAtomic(const std::string& path, const std::string& content, int& error,
                            std::optional<mode_t> newFileMode);

// Why a write of the file failed, in words a person can act on: "the file is
// read-only", "the disk is full", "the folder ... no longer exists", "there
// was not enough memory to write it", ...
std::string WriteFailureReason(const std::string& path, WriteResult result, int error);

// The checked writing every file of the program goes through, for a writer
// that holds the file open itself (the PDF documents).
//
// Writes every byte into the open file, going on after an interruption: 0
// when all of them reached it, else the errno of the write that failed
// (ENOSPC when the disk took none).
int WriteFully(int fd, std::string_view bytes);
// Puts what was written into the open file on the disk itself and checks that
// the disk holds the `size` bytes written: 0, else the errno of the step that
// failed (EIO when the file holds fewer bytes).
int SyncWritten(int fd, off_t size);
// Why a write into an open file failed, in the words of WriteFailureReason:
// "the disk is full", ...
std::string WriteErrorReason(int error);

// Lets no write end the process: a write past the file-size limit (ulimit
// -f) then fails with EFBIG, told as every failed write is ("the file would
// be larger than this account may write"), where the signal it raises would
// end the process by default, without a word and with the person's unsaved
// work. Each program calls it first thing; it holds for the whole process,
// and for it alone: a program it starts gets the signal at its default
// (StartDetachedProgram, platform/program_launcher.h).
void IgnoreFileSizeSignal();

// Makes a new file named `prefix` and six random letters or digits, never
// one that exists already (nor through a link), and opens it for reading and
// writing. `mode` is masked by the umask as open(2) does. The descriptor (the
// caller closes it), with `path` set to the file's name; -1 when no file can
// be made.
int CreateUniqueFile(const std::string& prefix, std::string& path, mode_t mode = 0666);

bool FileExists(const std::string& path);  // a regular file (not a folder)
bool FolderExists(const std::string& path);

}  // namespace kesta
