// Windows-1252 text: the system keeps every text as 1252 bytes in std::string.
// Conversion to Unicode happens only here, at the edge of the platform layer.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// 1252 bytes to UTF-8 / UTF-16, as the text is shown. Every byte maps to some character (the
// five unassigned codes 0x81 0x8D 0x8F 0x90 0x9D map to the C1 controls of the same value); a
// name's escape (below) shows as the character it carries, a byte of the system's that is no
// character as U+FFFD.
std::string ToUtf8(std::string_view cp1252);
std::u16string ToUtf16(std::string_view cp1252);

// UTF-8 / UTF-16 back to 1252; a character 1252 cannot hold becomes `fallback`.
// Invalid UTF-8 sequences also become `fallback`, and so does U+0081, which begins a name's
// escape, so that no typed or converted text carries one.
std::string FromUtf8(std::string_view utf8, char fallback = '?');
std::string FromUtf16(std::u16string_view utf16, char fallback = '?');
// As FromUtf16; each character 1252 cannot hold also goes into `lost` (a surrogate pair as one
// character), unless `lost` holds it already.
std::string FromUtf16(std::u16string_view utf16, char fallback, std::u16string& lost);

// The bytes of a text file as 1252 text. A file in UTF-8 with characters beyond ASCII, as
// editors on Linux write, is converted (a character 1252 cannot hold becomes "?", a leading
// byte-order mark is dropped); any other file, plain ASCII or 1252 bytes (which are almost
// never valid UTF-8), is taken as it is. `cut` tells that the bytes are the start of a longer
// file, so that a character cut short at their end is left out rather than taken for 1252.
std::string FromTextFile(std::string_view bytes, bool cut = false);
// The characters 1252 cannot hold among the first `count` characters FromTextFile makes of the
// bytes (there each became "?"), each once in the order met, one beyond the basic plane as its
// pair of halves; none for bytes it takes as they are.
std::u16string CharactersLostFromTextFile(std::string_view bytes, bool cut = false,
                                          size_t count = std::u16string::npos);

// Names of files and folders travel through the system as its text, so that every path, title
// and message built from one keeps working, yet they must name on the disk exactly the file the
// user chose, whatever characters its name holds. So a name taken from the system keeps every
// character 1252 holds as its 1252 byte (such names are byte for byte what they always were),
// and carries each other character, and each byte of the system's name that is no UTF-8, as an
// escape: the unassigned byte 0x81, the upper-case hex digits of the code point (or "X" and the
// two hex digits of the raw byte), and 0x81 again. A "\" is the one exception: in the system's
// name it is a character like any other (a file may be named "a\b" here) and travels as an
// escape, so that a "\" in text is always a separator, as in the paths Windows desks store.
// An escape holds no separator, no ".", "*", "?" or quote, no blank and no lower-case letter,
// so splitting paths and extensions, tests of existence, command lines, upper-casing and
// comparisons keep working on it; typed text never holds 0x81 (FromUtf8, FromUtf16). Only this
// layer knows the escape: it becomes the system's bytes where a file is named to the system
// (ToSystemName) and the character itself where a text is shown (ToUtf16, ToUtf8).

// The system's name (UTF-8 bytes on this system, of any validity) as the system's text.
std::string FromSystemName(std::string_view bytes);
// The name the system knows for a name held as the system's text.
std::string ToSystemName(std::string_view name);
// A name as a file of the system's 1252 format stores it (a document's picture, a value of the
// settings, a name a script builds from stored data) as the system's text: every byte is its
// 1252 character, a "\" the separator the Windows desks wrote, and the unassigned 0x81, which
// only another program or a hand edit stores, its control U+0081, carried as an escape so that
// stored bytes never form one.
std::string FromStoredName(std::string_view stored);
// The bytes a 1252 file stores for a name, which FromStoredName reads back as the same name;
// none when the name holds a character 1252 has no byte for, a byte of the system's that is no
// character, or a "\" of the system's, which a stored path would read as a separator.
std::optional<std::string> ToStoredName(std::string_view name);
// The characters of a text, an escape counting as the one character it stands for.
size_t CountCharacters(std::string_view text);
// The first `count` characters of a text, an escape never cut.
std::string LeftCharacters(std::string_view text, size_t count);

// Upper- and lower-casing of 1252 text, accented letters included, as the
// Windows upper-casing of ANSI text does (a-z, à-þ except ÷, š œ ž ÿ).
// ß and µ have no single-byte upper case and stay as they are. A name's escape stays as it is.
std::string Upper(std::string_view cp1252);
std::string Lower(std::string_view cp1252);
char UpperChar(char c);
char LowerChar(char c);

// Leading and trailing blanks (0x20 only) removed.
std::string TrimBlanks(std::string_view s);
// Blanks, tabs, CR and LF removed at both ends.
std::string TrimWhite(std::string_view s);

}  // namespace text
