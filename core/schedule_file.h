// The working file and saved schedule files.
//
// Both are INI files with fixed sections: the agents, the shifts of each
// weekday, the month's holidays, noted days and vacation days, the shift
// restrictions, the report titles and the settings. A saved schedule file
// (normally "*.kst") adds the section [Schedule] with every slot of the month.
#pragma once

#include <string>
#include <string_view>

#include "core/working_state.h"

namespace kesta {

// The text Open shows for a file this version cannot read.
inline constexpr const char* SCHEDULE_FILE_REFUSED_MESSAGE =
    "The file you are attempting to open cannot be read by this version of the program.  Please open this KST "
    "file using the version of Kesta for Windows with which it was created.";

// Writes the working file (empty name) or a saved schedule file (any other
// name, used as given). The file is replaced atomically: when the write fails
// the old file stays as it was, a line goes to the log and the result is
// false. The four presence flags are recomputed from the tables and
// gPrinterFormat rebuilt from the report boxes either way. Whatever the state
// holds, the file is one the reader reads again: control characters in a value
// are written as blanks, and a "|" inside one field of a joined value as "/".
//
// The working file is saved after every accepted change, by callers that go
// on whatever the result; so the save itself tells the person: the first save
// that fails shows what failed and why (WorkingFileNotSavedMessage) and sets
// gWorkingFileSaveFailed, and no further message comes until a save works,
// which clears it. A working file that already holds the text is not written
// again, so a read-only file or a full disk fails no save that loses nothing.
// Before a working file the reader repaired is first written over, a copy of
// its bytes is kept beside it and the person told (gDamagedWorkingFile).
// A save that runs out of memory fails like any other (the old file stays),
// for the reason "there was not enough memory to write it".
bool SaveSchedule(WorkingState& s, const std::string& name);
// The same, with `why` set to the reason a save failed, in the words of
// WriteFailureReason ("the file would be larger than this account may
// write", ...), and cleared when it worked.
bool SaveSchedule(WorkingState& s, const std::string& name, std::string& why);

// The message of the first failed save of the working file (the file, the
// reason, and that the changes are kept while the program runs).
std::string WorkingFileNotSavedMessage(const WorkingState& s);

// The message of a schedule file that could not be saved as `name` (File
// Save As, or the changes the working file could not take), with the reason
// the save gave.
std::string ScheduleNotSavedMessage(const std::string& name, const std::string& why);

// What the reader has to repair in a working file's text (decoded as the
// reader decodes it): "" for a file it reads as written; else a description,
// such as "it holds NUL or other binary bytes, lines are cut": control
// characters other than line ends and tabs, lines outside any section or
// without "=" or "]", the first section or the last one missing while the
// other is there. An empty file and a file holding only the titles (the
// default print settings written into a missing file) are sound.
std::string WorkingFileDamage(std::string_view text);

// Writes the bytes to a new file beside `path`, named
// "<name>.<tag>-<date>-<time><extension>" (numbered when taken), with the
// permissions of the file at `path`. The new file's name; "" when it could
// not be written, with `why` set.
std::string KeepCopyBeside(const std::string& path, const std::string& bytes, const std::string& tag, std::string& why);

// The text SaveSchedule writes: the working file's, or with named a saved
// schedule file's. Recomputes the presence flags and gPrinterFormat as the
// save does; writes nothing.
std::string ScheduleFileText(WorkingState& s, bool named);

// Reads the working file (empty name) or a saved schedule file into the state.
// Control characters in the file's values are read as blanks; a malformed
// entry is skipped.
// A saved schedule file must carry a version "4.0.*" and a valid month and
// year; otherwise, or when it cannot be read, the refusal message is shown,
// nothing in the state changes and the result is false. Opening a saved
// schedule file never writes into it; missing print settings of the working
// file are given their defaults and written back into it (not by the wizard).
bool LoadSchedule(WorkingState& s, const std::string& name);

// Whether the reader finds anything of a working file in the text (decoded as
// the reader decodes it): true for an empty text, and for one holding at least
// one of the sections the writer writes, as the reader finds them. A binary
// file, a UTF-16 text or another program's file holds none; whatever the
// writer wrote holds them all. Control characters inside values do not count
// against a file: the reader reads them as blanks.
bool ReaderCanUseWorkingFile(std::string text);

// A working file that exists but that the reader can make nothing of (it
// cannot be opened, or it holds none of the sections the program writes: a
// binary or UTF-16 file, another program's file) is moved aside under a dated
// name beside it, so that the fresh configuration the program then starts with
// never overwrites it; the user is told. A file this program saved always
// holds its sections, and a value the reader cannot take as it stands is read
// as best it can be, so neither is ever moved. Returns the name it was kept
// under, or "" when the file is fine (or missing, or empty).
std::string KeepAsideUnreadableWorkingFile(WorkingState& s);

// The same with an already read text (decoded to UTF-8), for callers that hold
// the file's content; the path is only used for messages, the log and the
// write-back into the working file.
bool LoadScheduleText(WorkingState& s, std::string text, const std::string& path, bool named);

// Reads a saved schedule file into `into` as Open reads it, but without a
// message and without choosing the file's engine in the hub: false when Open
// would refuse the file (`into` is then unchanged). For a look at what a file
// holds before it replaces the working state.
bool ReadScheduleFileQuietly(WorkingState& into, const std::string& path);

}  // namespace kesta
