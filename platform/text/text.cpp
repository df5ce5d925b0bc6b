#include "platform/text/text.h"

#include <cstdint>
#include <optional>

namespace text {
namespace {

// Unicode of the bytes 0x80..0x9F; every other byte is its own code point.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t CodePointOf(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : b;
}

// The 1252 byte of a code point; false when 1252 has none.
bool ByteOf(char32_t cp, char& out) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<char>(cp);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) {
      out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

// The byte that opens and closes a name's escape: one of the five 1252 leaves unassigned.
constexpr char kEscape = '\x81';
constexpr char kRawByteMark = 'X';
constexpr char32_t kReplacement = 0xFFFD;

// The 1252 byte a typed or converted character becomes; false when it has none here.
bool TypedByteOf(char32_t cp, char& out) { return ByteOf(cp, out) && out != kEscape; }

// The 1252 byte that carries a character of the system's name; false when the character
// travels as an escape. A "\" of the system's is a character of the name, while a "\" in
// text is the separator of the paths Windows desks store.
bool NameByteOf(char32_t cp, char& out) { return cp != '\\' && TypedByteOf(cp, out); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, uint32_t value, int minDigits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0 || n < minDigits);
  while (n > 0) out += digits[--n];
}

void AppendCharacterEscape(std::string& out, char32_t cp) {
  out += kEscape;
  AppendHex(out, cp, 1);
  out += kEscape;
}

void AppendRawByteEscape(std::string& out, unsigned char b) {
  out += kEscape;
  out += kRawByteMark;
  AppendHex(out, b, 2);
  out += kEscape;
}

enum class Escaped { kNone, kCharacter, kRawByte };

// The escape that starts at `i`, in the one form FromSystemName writes, with `i` moved past it;
// the code point of a character, or the byte of a raw byte, in `value`. kNone leaves `i` as it
// was: the byte there is itself.
Escaped ReadEscape(std::string_view s, size_t& i, char32_t& value) {
  // The longest escape holds six hex digits between its two bytes.
  constexpr size_t kLongestInside = 6;
  if (s[i] != kEscape) return Escaped::kNone;
  const size_t close = s.substr(i + 1, kLongestInside + 1).find(kEscape);
  if (close == std::string_view::npos) return Escaped::kNone;
  std::string_view inside = s.substr(i + 1, close);
  const bool raw = !inside.empty() && inside[0] == kRawByteMark;
  if (raw) inside.remove_prefix(1);
  if (raw ? inside.size() != 2 : inside.empty() || inside[0] == '0')
    return Escaped::kNone;
  char32_t v = 0;
  for (char c : inside) {
    const int digit = HexValue(c);
    if (digit < 0) return Escaped::kNone;
    v = v * 16 + static_cast<char32_t>(digit);
  }
  char byte;
  if (raw ? v < 0x80
          : (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || NameByteOf(v, byte)))
    return Escaped::kNone;
  value = v;
  i += close + 2;
  return raw ? Escaped::kRawByte : Escaped::kCharacter;
}

// The text as shown: each 1252 byte as its character, each escape as what it stands for.
template <typename Append>
void ShowEach(std::string_view cp1252, Append append) {
  for (size_t i = 0; i < cp1252.size();) {
    char32_t value;
    switch (ReadEscape(cp1252, i, value)) {
      case Escaped::kCharacter: append(value); break;
      case Escaped::kRawByte: append(kReplacement); break;
      case Escaped::kNone: append(CodePointOf(static_cast<unsigned char>(cp1252[i++]))); break;
    }
  }
}

enum class Utf8Step { kCharacter, kBroken, kCutShort };

// The code point of the UTF-8 sequence at `i`, with `i` moved past it. A broken sequence (a
// byte that starts nothing, an overlong form, a surrogate, a code past U+10FFFF) moves `i` past
// the bytes it spoiled, so that the byte that broke it starts afresh; kCutShort is a sequence
// the end of the bytes stops short.
Utf8Step NextUtf8(std::string_view utf8, size_t& i, char32_t& cp) {
  const unsigned char b = static_cast<unsigned char>(utf8[i]);
  if (b < 0x80) {
    cp = b;
    ++i;
    return Utf8Step::kCharacter;
  }
  int more;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    more = 1, cp = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    more = 2, cp = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    more = 3, cp = b & 0x07, min = 0x10000;
  } else {
    ++i;
    return Utf8Step::kBroken;
  }
  size_t j = i + 1;
  for (int k = 0; k < more; ++k, ++j) {
    if (j >= utf8.size()) {
      i = j;
      return Utf8Step::kCutShort;
    }
    if ((static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
      i = j;
      return Utf8Step::kBroken;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
  }
  i = j;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Utf8Step::kBroken;
  return Utf8Step::kCharacter;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True when the bytes are UTF-8 with a character beyond ASCII; `whole` gets the length of their
// whole characters. A read that was `cut` may end inside a character.
bool IsUtf8BeyondAscii(std::string_view bytes, bool cut, size_t& whole) {
  bool beyondAscii = false;
  size_t i = 0;
  char32_t cp;
  while (i < bytes.size()) {
    const size_t start = i;
    switch (NextUtf8(bytes, i, cp)) {
      case Utf8Step::kCharacter:
        beyondAscii = beyondAscii || cp >= 0x80;
        break;
      case Utf8Step::kCutShort:
        whole = start;
        return cut && beyondAscii;
      case Utf8Step::kBroken:
        return false;
    }
  }
  whole = bytes.size();
  return beyondAscii;
}

// The bytes FromTextFile converts as UTF-8 (a cut character and a byte-order mark left out);
// false when it takes the bytes as they are.
bool FindUtf8Text(std::string_view bytes, bool cut, std::string_view& characters) {
  size_t whole = 0;
  if (!IsUtf8BeyondAscii(bytes, cut, whole)) return false;
  // A character a cut read left unfinished is left out, not shown as "?".
  characters = bytes.substr(0, whole);
  if (characters.starts_with(kByteOrderMark)) characters.remove_prefix(kByteOrderMark.size());
  return true;
}

// A character 1252 cannot hold goes into the list unless the list holds it already.
void NoteLost(std::u16string_view character, std::u16string& lost) {
  if (lost.find(character) == std::u16string::npos) lost += character;
}

bool IsBlank(char c) { return c == ' '; }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <typename Pred>
std::string Trim(std::string_view s, Pred pred) {
  size_t b = 0, e = s.size();
  while (b < e && pred(s[b])) ++b;
  while (e > b && pred(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

std::string ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  ShowEach(cp1252, [&out](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

std::u16string ToUtf16(std::string_view cp1252) {
  std::u16string out;
  out.reserve(cp1252.size());
  ShowEach(cp1252, [&out](char32_t cp) { AppendUtf16(out, cp); });
  return out;
}

std::string FromUtf8(std::string_view utf8, char fallback) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  char32_t cp;
  while (i < utf8.size()) {
    char c;
    out += NextUtf8(utf8, i, cp) == Utf8Step::kCharacter && TypedByteOf(cp, c) ? c : fallback;
  }
  return out;
}

std::string FromSystemName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  char32_t cp;
  while (i < bytes.size()) {
    const size_t start = i;
    char c;
    if (NextUtf8(bytes, i, cp) != Utf8Step::kCharacter) {
      // Each byte the broken sequence spoiled is kept as it is, so the name stays the same.
      for (size_t k = start; k < i; ++k) AppendRawByteEscape(out, static_cast<unsigned char>(bytes[k]));
    } else if (NameByteOf(cp, c)) {
      out += c;
    } else {
      AppendCharacterEscape(out, cp);
    }
  }
  return out;
}

std::string ToSystemName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + name.size() / 4);
  for (size_t i = 0; i < name.size();) {
    char32_t value;
    switch (ReadEscape(name, i, value)) {
      case Escaped::kCharacter: AppendUtf8(out, value); break;
      case Escaped::kRawByte: out += static_cast<char>(value); break;
      case Escaped::kNone: AppendUtf8(out, CodePointOf(static_cast<unsigned char>(name[i++]))); break;
    }
  }
  return out;
}

std::string FromStoredName(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (char c : stored) {
    if (c == kEscape)
      AppendCharacterEscape(out, CodePointOf(static_cast<unsigned char>(c)));
    else
      out += c;
  }
  return out;
}

std::optional<std::string> ToStoredName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t value;
    char byte;
    switch (ReadEscape(name, i, value)) {
      case Escaped::kCharacter:
        // Only the escape's own control has a byte of 1252; a "\" stored would separate.
        if (value == '\\' || !ByteOf(value, byte)) return std::nullopt;
        out += byte;
        break;
      case Escaped::kRawByte: return std::nullopt;
      case Escaped::kNone: out += name[i++]; break;
    }
  }
  return out;
}

size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) {
    char32_t value;
    if (ReadEscape(text, i, value) == Escaped::kNone) ++i;
  }
  return count;
}

std::string LeftCharacters(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t taken = 0; i < text.size() && taken < count; ++taken) {
    char32_t value;
    if (ReadEscape(text, i, value) == Escaped::kNone) ++i;
  }
  return std::string(text.substr(0, i));
}

std::string FromTextFile(std::string_view bytes, bool cut) {
  std::string_view characters;
  return FindUtf8Text(bytes, cut, characters) ? FromUtf8(characters) : std::string(bytes);
}

std::u16string CharactersLostFromTextFile(std::string_view bytes, bool cut, size_t count) {
  std::u16string lost;
  std::string_view characters;
  if (!FindUtf8Text(bytes, cut, characters)) return lost;
  size_t i = 0;
  char32_t cp;
  // Each step is one character of the text, as FromUtf8 makes it.
  for (size_t n = 0; n < count && i < characters.size(); ++n) {
    char c;
    if (NextUtf8(characters, i, cp) != Utf8Step::kCharacter || ByteOf(cp, c)) continue;
    std::u16string character;
    AppendUtf16(character, cp);
    NoteLost(character, lost);
  }
  return lost;
}

std::string FromUtf16(std::u16string_view utf16, char fallback) {
  std::u16string lost;
  return FromUtf16(utf16, fallback, lost);
}

std::string FromUtf16(std::u16string_view utf16, char fallback, std::u16string& lost) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    char c;
    if (TypedByteOf(u, c)) {
      out += c;
      continue;
    }
    // A pair is one character, and none of them is in 1252.
    const bool pair = u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                      utf16[i + 1] <= 0xDFFF;
    NoteLost(utf16.substr(i, pair ? 2 : 1), lost);
    i += pair ? 1 : 0;
    out += fallback;
  }
  return out;
}

char UpperChar(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

char LowerChar(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string Upper(std::string_view cp1252) {
  std::string out(cp1252);
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string Lower(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (size_t i = 0; i < cp1252.size();) {
    // A name's escape stays as it is: its digits lower-cased would carry no character.
    const size_t start = i;
    char32_t value;
    if (ReadEscape(cp1252, i, value) != Escaped::kNone)
      out.append(cp1252.substr(start, i - start));
    else
      out += LowerChar(cp1252[i++]);
  }
  return out;
}

std::string TrimBlanks(std::string_view s) { return Trim(s, IsBlank); }
std::string TrimWhite(std::string_view s) { return Trim(s, IsWhite); }

}  // namespace text
