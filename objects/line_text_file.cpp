#include "objects/line_text_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "dialogs/messages.h"
#include "page/command_ids.h"
#include "page/shared_helpers.h"
#include "page/start_values.h"
#include "platform/files/files.h"
#include "platform/files/text_files.h"
#include "platform/text/text.h"

std::string lineTextBuffer;

namespace {

constexpr std::string_view kCrLf = "\r\n";
// What the line count reads of a file: a hundred lines of any sensible length.
constexpr int64_t kLineTextCountedBytes = 1 << 20;
// What a read takes of a file: a character takes at most four bytes in UTF-8, and every line
// end becomes CR LF, never shorter, so the kept characters all come from these bytes.
constexpr int64_t kLineTextReadBytes = 4 * kLineTextBufferLength;

// The file of the last line-text insert, so the next one opens on it.
std::string lineTextFilePath;

}  // namespace

int32_t CountTextFileLines(std::string_view path) {
  std::vector<std::string> lines;
  files::ReadTextLines(path, kLineTextCountedBytes, lines);
  return static_cast<int32_t>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); }));
}

namespace {

// The first `length` characters of the text's lines, each followed by CR LF whatever its end
// was; `used` gets how many characters of the text they took.
std::string JoinLinesWithCrLf(std::string_view text, size_t length, size_t& used) {
  std::string joined;
  size_t i = 0;
  while (i < text.size() && joined.size() < length) {
    const char c = text[i++];
    if (c != '\r' && c != '\n') {
      joined += c;
      continue;
    }
    if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
    joined += kCrLf;
  }
  // The last line has its CR LF too.
  if (i == text.size() && !text.empty() && text.back() != '\r' && text.back() != '\n')
    joined += kCrLf;
  used = i;
  if (joined.size() > length) joined.resize(length);
  return joined;
}

// The file's lines as ReadTextFileLines takes them, cut to `length` characters; `lost` gets
// the characters of those the program's text cannot hold (now "?"), each once.
std::string ReadLinesOfFile(std::string_view path, size_t length, std::u16string& lost) {
  std::string bytes;
  files::ReadFileStart(path, kLineTextReadBytes, bytes);
  const bool cut = files::FileLength(path) > kLineTextReadBytes;
  // A file in UTF-8, as editors on Linux write it, becomes the program's text.
  size_t used = 0;
  std::string lines = JoinLinesWithCrLf(text::FromTextFile(bytes, cut), length, used);
  lost = text::CharactersLostFromTextFile(bytes, cut, used);
  return lines;
}

}  // namespace

void ReadTextFileLines(std::string_view path) {
  std::u16string lost;
  lineTextBuffer = ReadLinesOfFile(path, kLineTextBufferLength, lost);
}

int16_t LineTextAlignmentOfCommand(int command) {
  switch (command) {
    case kCommandInsertLineTextLeft: return kAlignLeft;
    case kCommandInsertLineTextRight: return kAlignRight;
    case kCommandInsertLineTextCentre: return kAlignCentre;
    default: return 0;
  }
}

int32_t ChooseLineTextFile(ui::Window owner) {
  if (BrowseTextFile(owner, lineTextFilePath, 0) != 1) return 0;
  if (!files::FileExists(lineTextFilePath)) return 0;
  if (CountTextFileLines(lineTextFilePath) > kLineTextMaxLines) {
    Tell(nullptr,
         "El texto no puede tener mas de " + std::to_string(kLineTextMaxLines) + " l\xEDneas ...");
    return 0;
  }
  // What is told lost is what the object's text would have kept.
  std::u16string lost;
  lineTextBuffer = ReadLinesOfFile(lineTextFilePath, kLineTextStoredLength, lost);
  TellCharactersLost(owner, lost);
  return 1;
}

void ResetLineTextFileState() {
  lineTextBuffer.clear();
  lineTextFilePath.clear();
}
const EnrolledStart enrolled(ResetLineTextFileState);
