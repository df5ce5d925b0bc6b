// Files named by the system's own bytes, as a user's files are: the tests make and read them
// beside the program, which names them as its own text.
#pragma once
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_env.h"

namespace testnames {

// Characters 1252 cannot hold, as the file system holds them (UTF-8).
inline const std::string kKan = "\xE6\xBC\xA2";   // a CJK character
inline const std::string kJi = "\xE5\xAD\x97";    // another one

// A fresh folder of the test, named by the system's bytes, with a trailing "/".
inline std::string SystemFolder(const std::string& utf8Name) {
  const std::string folder = testenv::Folder() + utf8Name + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The length of a file named by the system's bytes; -1 when there is none.
inline int64_t SizeOf(const std::string& systemPath) {
  std::error_code error;
  const auto size = std::filesystem::file_size(systemPath, error);
  return error ? -1 : static_cast<int64_t>(size);
}

// The bytes of a file named by the system's bytes.
inline std::string ReadSystemFile(const std::string& systemPath) {
  std::ifstream in(systemPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file a file URL names, as the desktop's openers take one: "file://" and the path's bytes,
// each "%" and two hex digits one byte. Empty for anything else.
inline std::string FileOfUrl(const std::string& url) {
  const std::string scheme = "file://";
  if (url.compare(0, scheme.size(), scheme) != 0) return {};
  std::string path;
  for (size_t i = scheme.size(); i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() &&
        std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

}  // namespace testnames
