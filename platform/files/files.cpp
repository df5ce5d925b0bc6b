/*
 * Program and data locations, path-name handling and small file queries that answer in this
 * layer's own terms. Paths arrive with either separator and are turned into the system's spelling
 * through io::OsPath before each system call. DataFolder uses the override set by
 * OverrideDataFolder; otherwise it uses the program's folder when that is writable, and otherwise
 * a folder under the user's config home. ErrorText turns the errno values these functions return,
 * plus kNotRegularFile, into a message.
 */
#include "platform/files/files.h"

#include <errno.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files/file_io.h"
#include "platform/text/text.h"

namespace files {
namespace {

// Empty means no override; any value set here always ends in '/'.
std::string dataFolderOverride;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string WithTrailingSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// strerror_r comes in two kinds; either way we want the text.
[[maybe_unused]] const char* ErrorMessage(int result, const char* buffer) {
  return result == 0 ? buffer : "";
}
[[maybe_unused]] const char* ErrorMessage(const char* result, const char*) { return result; }

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; after it come HOME, then the password entry, and with
  // none of them the result is "/.config".
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] ? home : "";
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir;
  }
  return h + "/.config";
}

}  // namespace

std::string ProgramPath() {
  std::string buffer(256, '\0');
  for (;;) {
    // readlink neither terminates the name nor reports truncation, so a result that fills the
    // buffer is retried with double the size: 256, then 512, and so on.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return text::FromSystemName(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolder() { return FolderOf(ProgramPath()); }

std::string DataFolderFor(std::string_view programFolder) {
  const std::string program = WithTrailingSlash(std::string(programFolder));
  // The program's own folder, with a trailing slash, is used as long as it is writable.
  if (!program.empty() && access(io::OsPath(program).c_str(), W_OK) == 0) return program;
  const std::string folder = ConfigHome() + "/veluna/";
  std::error_code ignored;
  // A failure to create the folder is ignored; the path is returned either way.
  std::filesystem::create_directories(folder, ignored);
  return text::FromSystemName(folder);
}

std::string DataFolder() {
  if (!dataFolderOverride.empty()) return dataFolderOverride;
  return DataFolderFor(ProgramFolder());
}

void OverrideDataFolder(std::string_view folder) {
  dataFolderOverride = WithTrailingSlash(io::WithSlashes(folder));
}

std::string LocalPath(std::string_view storedPath, std::string_view documentFolder) {
  const std::string converted = io::WithSlashes(storedPath);
  // A drive letter such as "C:" or a "\\" share prefix marks a path written on another system;
  // other paths, and such paths that exist here, are returned with only their slashes converted.
  const bool drive = storedPath.size() >= 2 && storedPath[1] == ':' &&
                     ((storedPath[0] >= 'A' && storedPath[0] <= 'Z') ||
                      (storedPath[0] >= 'a' && storedPath[0] <= 'z'));
  const bool share = storedPath.size() >= 2 && IsSeparator(storedPath[0]) && IsSeparator(storedPath[1]);
  if (!(drive || share) || FileExists(converted)) return converted;
  // A path from another machine: the file may have travelled with the document.
  const std::string name = LastPathComponent(storedPath);
  // A path ending in a separator has no name to look for.
  if (name.empty()) return converted;
  if (!documentFolder.empty()) {
    const std::string candidate = WithTrailingSlash(io::WithSlashes(documentFolder)) + name;
    if (FileExists(candidate)) return candidate;
  }
  // FolderOf keeps the trailing separator, so no joining separator is needed; e.g. "C:\docs\a.wav"
  // tries "a.wav" in the document folder, then in the program folder.
  const std::string candidate = ProgramFolder() + name;
  if (FileExists(candidate)) return candidate;
  return converted;
}

std::string LastPathComponent(std::string_view path) {
  // Splits after the last '/' or '\': for "a/b/c.txt" this gives "c.txt" and FolderOf gives
  // "a/b/"; with no separator, the whole path is the name and the folder is empty.
  size_t i = path.size();
  while (i > 0 && !IsSeparator(path[i - 1])) --i;
  return std::string(path.substr(i));
}

std::string FolderOf(std::string_view path) {
  size_t i = path.size();
  while (i > 0 && !IsSeparator(path[i - 1])) --i;
  return std::string(path.substr(0, i));
}

bool FileExists(std::string_view path) {
  // Names containing wildcards never count as existing.
  if (path.empty() || path.find_first_of("*?") != std::string_view::npos) return false;
  struct stat st;
  return stat(io::OsPath(path).c_str(), &st) == 0;
}

int DeleteFile(std::string_view path) {
  if (const int error = io::Seams().Failure(Step::Delete)) return error;
  // A file that is already gone counts as deleted.
  if (unlink(io::OsPath(path).c_str()) == 0 || errno == ENOENT) return 0;
  return errno;
}

int SetNormalAttributes(std::string_view path) {
  const std::string p = io::OsPath(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return errno;
  // Keeps the permission and special bits and adds owner write.
  if (chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return errno;
  return 0;
}

int64_t FileLength(std::string_view path) {
  struct stat st;
  // -1 covers missing files, directories and files on pseudo file systems alike.
  if (io::ExamineRegularFile(io::OsPath(path), st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool StampOf(std::string_view path, FileStamp& stamp) {
  struct stat st;
  if (io::ExamineRegularFile(io::OsPath(path), st) != 0) return false;
  stamp = io::StampOfStat(st);
  return true;
}

std::string ErrorText(int errnum) {
  const char* own = nullptr;
  switch (errnum) {
    case ENOENT: own = "No existe el fichero o la carpeta"; break;
    case EACCES: case EPERM: own = "Permiso denegado"; break;
    case ENOSPC: case EDQUOT: own = "No queda espacio en el disco"; break;
    case EROFS: own = "El disco es de solo lectura"; break;
    case EISDIR: own = "Es una carpeta"; break;
    case ENAMETOOLONG: own = "Nombre de fichero demasiado largo"; break;
    case EEXIST: own = "El fichero ya existe"; break;
    case EIO: own = "Error de entrada/salida"; break;
    case EFBIG: own = "Fichero demasiado grande"; break;
    case ENOMEM: own = "No hay memoria suficiente"; break;
    case kNotRegularFile: own = "No es un fichero normal (dispositivo, tuber\xED" "a o fichero del sistema)"; break;
    default: break;
  }
  // Common codes get the program's own wording; the rest fall back to the system's text, which is
  // empty if strerror_r fails. The result is always "Err: ", the number, a space and the message.
  std::string message = own ? own : "";
  if (!own) {
    char buffer[256] = {};
    message = text::FromUtf8(ErrorMessage(strerror_r(errnum, buffer, sizeof buffer), buffer));
  }
  return "Err: " + std::to_string(errnum) + " " + message;
}

}  // namespace files
