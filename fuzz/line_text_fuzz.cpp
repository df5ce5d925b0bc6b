// The text file of a line-text insert on any bytes: counted and read into the line-text buffer,
// in UTF-8 or as 1252 bytes, and chosen for an insert, which says what the object cannot keep.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "objects/line_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Prepare();
  const std::string path = fuzzing::WriteInput("texto.txt", data, size);
  CountTextFileLines(path);
  ReadTextFileLines(path);
  if (lineTextBuffer.size() > kLineTextBufferLength) std::abort();
  ui::testing::AnswerFile(path);
  if (ChooseLineTextFile(nullptr) == 1) {
    if (lineTextBuffer.size() > kLineTextStoredLength) std::abort();
    // Characters are told lost only where the kept text shows their "?".
    const bool told = !ui::testing::MessagesShown().empty();
    if (told && lineTextBuffer.find('?') == std::string::npos) std::abort();
  }
  return 0;
}
