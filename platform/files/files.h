// Files as the system uses them: paths, existence tests, stamps, the folders beside the program
// and the texts of file errors. The files themselves: record files (record_file.h), lock files
// (lock_file.h), text and whole files (text_files.h).
// Paths are the system's text, names beyond 1252 and a "\" of the system's escaped
// (platform/text/text.h); a "\" in text is accepted as a separator wherever a path is taken.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/regular_file.h"

namespace files {

// The full path of the running program.
std::string ProgramPath();
// The folder of the running program, ending with "/".
std::string ProgramFolder();
// The folder of the files kept "beside the program" (settings, presets, logs): the program
// folder when it is writable, otherwise $XDG_CONFIG_HOME/veluna/ (created when needed).
// Ends with "/".
std::string DataFolder();
// Tests point the data folder somewhere else; an empty text restores the rule above.
void OverrideDataFolder(std::string_view folder);
// The folder the rule above picks for a given program folder (ending with "/").
std::string DataFolderFor(std::string_view programFolder);

// A path as the system stores it ("C:\x\y.jpg", "docs\a.qorvex", "/home/a.qorvex")
// turned into a path this machine can open: "\" becomes "/". An absolute Windows path
// (drive letter or doubled separator) that does not exist is looked up by its last
// component in `documentFolder` (when given), then in the program folder.
std::string LocalPath(std::string_view storedPath, std::string_view documentFolder = {});

// The last component of a path, split at "\" or "/".
std::string LastPathComponent(std::string_view path);
// The folder part of a path, with its trailing separator ("" when there is none).
std::string FolderOf(std::string_view path);

// True when the path names an existing file or folder. An empty path, or one holding
// "*" or "?", is never taken as a pattern: false.
bool FileExists(std::string_view path);
// Deletes a file; a missing file is no error. Returns 0 or the errno.
int DeleteFile(std::string_view path);
// Clears the read-only state (the "normal" attribute). Returns 0 or the errno.
int SetNormalAttributes(std::string_view path);
// Length in bytes of a regular file; -1 when the path names no regular file (missing, a folder,
// a device, a FIFO, a pseudo-file of the system) or cannot be examined.
int64_t FileLength(std::string_view path);

// The stamp of a regular file; false for anything else (missing, a folder, a device...).
bool StampOf(std::string_view path, FileStamp& stamp);

// "Err: " followed by the error number and its text, as the system's messages show file
// errors. The common file errors have texts of the program's own in Spanish; the others take
// the system's text in the user's language.
std::string ErrorText(int errnum);

}  // namespace files
