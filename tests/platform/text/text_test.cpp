// Tests of the text unit.
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// Every byte but 0x81, which opens a name's escape and so is never taken from typed text: it
// shows as its C1 control and comes back as the fallback.
TEST(Text, EveryByteButTheEscapesRoundTripsThroughUtf8AndUtf16) {
  const std::string all = AllBytes();
  std::string back = all;
  back[0x81] = '?';
  EXPECT_EQ(text::FromUtf8(text::ToUtf8(all)), back);
  EXPECT_EQ(text::FromUtf16(text::ToUtf16(all)), back);
  EXPECT_EQ(text::ToUtf16(all).size(), 256u);
}

TEST(Text, BytesMapToTheirCharacters) {
  struct Case {
    unsigned char byte;
    char16_t unicode;
    const char* utf8;
  };
  const Case cases[] = {
      {'A', u'A', "A"},
      {0x00, 0x0000, ""},
      {0x80, 0x20AC, "\xE2\x82\xAC"},  // euro
      {0x81, 0x0081, "\xC2\x81"},      // unassigned: the C1 control
      {0x8A, 0x0160, "\xC5\xA0"},      // S caron
      {0x8D, 0x008D, "\xC2\x8D"},
      {0x8F, 0x008F, "\xC2\x8F"},
      {0x90, 0x0090, "\xC2\x90"},
      {0x92, 0x2019, "\xE2\x80\x99"},  // right single quote
      {0x99, 0x2122, "\xE2\x84\xA2"},  // trade mark
      {0x9D, 0x009D, "\xC2\x9D"},
      {0x9F, 0x0178, "\xC5\xB8"},      // Y diaeresis
      {0xA0, 0x00A0, "\xC2\xA0"},
      {0xD1, 0x00D1, "\xC3\x91"},      // N tilde
      {0xFF, 0x00FF, "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(text::ToUtf16(byte), std::u16string(1, c.unicode));
    if (c.byte != 0) {
      EXPECT_EQ(text::ToUtf8(byte), c.utf8);
    }
  }
  EXPECT_EQ(text::ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Text, CharactersOutside1252BecomeTheFallback) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  const Case cases[] = {
      {"Espa\xC3\xB1" "a", "Espa\xF1" "a"},
      {"\xE2\x82\xAC" "5", "\x80" "5"},
      {"\xCE\xB1", "?"},                  // Greek alpha
      {"\xF0\x9F\x98\x80x", "?x"},        // outside the basic plane
      {"a\xFF" "b", "a?b"},               // a byte that starts nothing
      {"a\x80" "b", "a?b"},               // a lone continuation byte
      {"a\xC3", "a?"},                    // cut short at the end
      {"\xC3" "A", "?A"},                 // cut short by a plain character
      {"\xC0\xAF", "??"},                 // overlong form
      {"\xED\xA0\x80", "?"},              // an encoded surrogate
      {"\xF4\x90\x80\x80", "?"},          // past the last code point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(text::FromUtf8(c.utf8), c.expected);
  }
  EXPECT_EQ(text::FromUtf8("\xCE\xB1", '_'), "_");

  EXPECT_EQ(text::FromUtf16(u"\u0160\u03B1"), "\x8A?");
  EXPECT_EQ(text::FromUtf16(u"\U0001F600", '#'), "#");               // one pair, one fallback
  EXPECT_EQ(text::FromUtf16(std::u16string(1, char16_t(0xD800)) + u"a"), "?a");  // lone half
}

TEST(Text, CharactersOutside1252AreGatheredOnceEach) {
  std::u16string lost = u"\u4E2D";
  EXPECT_EQ(text::FromUtf16(u"\u03A9a\u4E2D\u03A9\U0001F600\u20AC\U0001F600", '?', lost), "?a???\x80?");
  EXPECT_EQ(lost, u"\u4E2D\u03A9\U0001F600");
  std::u16string none;
  EXPECT_EQ(text::FromUtf16(u"Espa\u00F1a \u20AC", '?', none), "Espa\xF1" "a \x80");
  EXPECT_EQ(none, u"");
}

TEST(Text, CasingFollowsTheAnsiTable) {
  struct Case {
    unsigned char lower;
    unsigned char upper;
  };
  const Case pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xF1, 0xD1}, {0xFE, 0xDE},
                        {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
  for (const Case& c : pairs) {
    SCOPED_TRACE(static_cast<int>(c.lower));
    EXPECT_EQ(text::UpperChar(static_cast<char>(c.lower)), static_cast<char>(c.upper));
    EXPECT_EQ(text::LowerChar(static_cast<char>(c.upper)), static_cast<char>(c.lower));
  }
  // No single-byte partner, or no letter at all.
  for (int same : {0xDF, 0xB5, 0xF7, 0xD7, int{'1'}, int{'['}, 0x83, 0xAA}) {
    SCOPED_TRACE(same);
    EXPECT_EQ(text::UpperChar(static_cast<char>(same)), static_cast<char>(same));
    EXPECT_EQ(text::LowerChar(static_cast<char>(same)), static_cast<char>(same));
  }
  EXPECT_EQ(text::Upper("Formato Papel \xF1\xE1\xFF"), "FORMATO PAPEL \xD1\xC1\x9F");
  EXPECT_EQ(text::Lower("M\xC1RGENES \x8C"), "m\xE1rgenes \x9C");

  // Upper then Lower returns every letter that has a partner, and nothing else changes.
  const std::string all = AllBytes();
  const std::string up = text::Upper(all);
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    if (up[b] != all[b]) ++changed;
    EXPECT_EQ(text::UpperChar(text::LowerChar(up[b])), up[b]);
  }
  EXPECT_EQ(changed, 26 + 30 + 4);
}

TEST(Text, TrimmingRemovesOnlyItsOwnCharacters) {
  struct Case {
    const char* in;
    const char* blanks;
    const char* white;
  };
  const Case cases[] = {
      {"  a b  ", "a b", "a b"},
      {"\t a \r\n", "\t a \r\n", "a"},
      {" \ta\t ", "\ta\t", "a"},
      {"", "", ""},
      {"   ", "", ""},
      {" \r\n ", "\r\n", ""},
      {"x", "x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(text::TrimBlanks(c.in), c.blanks);
    EXPECT_EQ(text::TrimWhite(c.in), c.white);
  }
}

}  // namespace

TEST(Text, ATextFileInUtf8BeyondAsciiIsConvertedAndAnyOtherIsKept) {
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
    std::string expected;
  };
  const std::string utf8 = "L\xC3\xADnea uno: cami\xC3\xB3n 5 \xE2\x82\xAC\n";
  const std::string cp1252 = "L\xEDnea uno: cami\xF3n 5 \x80\n";
  const Case cases[] = {
      {"utf-8", utf8, false, cp1252},
      {"1252", cp1252, false, cp1252},
      {"ascii", "Linea uno\r\n", false, "Linea uno\r\n"},
      {"empty", "", false, ""},
      {"beyond 1252", "\xCE\xB1 \xF0\x9F\x98\x80 \xC3\xB1", false, "? ? \xF1"},
      {"byte-order mark", "\xEF\xBB\xBFSi\xC3\xB3", false, "Si\xF3"},
      {"byte-order mark and ascii", "\xEF\xBB\xBFSi", false, "Si"},
      // Bytes of 1252 that happen to start UTF-8 sequences, then break them.
      {"1252 like utf-8", "\xC3\xA9t\xE9", false, "\xC3\xA9t\xE9"},
      {"1252 ending in a lead byte", "Sali\xF3", false, "Sali\xF3"},
      {"1252 ending in a lead byte, cut", "Sali\xF3", true, "Sali\xF3"},
      {"utf-8 cut in a character", "cami\xC3\xB3n \xE2\x82", true, "cami\xF3n "},
      {"utf-8 cut short, not cut", "cami\xC3\xB3n \xE2\x82", false, "cami\xC3\xB3n \xE2\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::FromTextFile(c.bytes, c.cut), c.expected);
  }
}

// What the reader of a text file can say it lost: the characters whose "?" is in the text it
// keeps, each once, counted as the conversion counts characters.
TEST(Text, ATextFileTellsWhichOfItsCharactersBecameQuestionMarks) {
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
    size_t count;
    std::u16string lost;
  };
  constexpr size_t kAll = std::u16string::npos;
  // Alpha, an emoji, alpha again, e with acute (kept), a question mark typed as such, omega.
  const std::string utf8 = "\xCE\xB1 \xF0\x9F\x98\x80 \xCE\xB1 \xC3\xA9? \xCE\xA9";
  const Case cases[] = {
      {"each once, in order", utf8, false, kAll, u"\u03B1\U0001F600\u03A9"},
      {"among the first two", utf8, false, 2, u"\u03B1"},
      {"among the first three", utf8, false, 3, u"\u03B1\U0001F600"},
      {"among the first nine", utf8, false, 9, u"\u03B1\U0001F600"},
      {"none to count", utf8, false, 0, u""},
      // The byte-order mark is no character of the text.
      {"after a byte-order mark", "\xEF\xBB\xBF\xCE\xB1", false, 1, u"\u03B1"},
      {"all kept", "cami\xC3\xB3n \xE2\x82\xAC", false, kAll, u""},
      {"1252 bytes", "\xCE\xB1 \xF0", false, kAll, u""},
      {"utf-8 cut in a character", "\xCE\xA9 \xF0\x9F\x98", true, kAll, u"\u03A9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text::CharactersLostFromTextFile(c.bytes, c.cut, c.count), c.lost);
  }
  // The characters counted are those of the converted text.
  EXPECT_EQ(text::FromTextFile(utf8), "? ? ? \xE9? ?");
}

// A name as the system has it, as the system's text, as it is shown, and what a file of the
// system's 1252 format stores for it, when it can.
TEST(Names, TheSystemsNamesTravelAsTextAndComeBackWhole) {
  struct Case {
    const char* what;
    std::string system;   // the bytes the file system holds
    std::string text;     // what the program carries
    std::string shown;    // UTF-8 as a title or a message shows it
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"ascii", "/home/ana/forma.qorvex", "/home/ana/forma.qorvex", "/home/ana/forma.qorvex",
       "/home/ana/forma.qorvex"},
      {"within 1252", "/home/jos\xC3\xA9/A\xC3\xB1o \xE2\x82\xAC.qorvex", "/home/jos\xE9/A\xF1o \x80.qorvex",
       "/home/jos\xC3\xA9/A\xC3\xB1o \xE2\x82\xAC.qorvex", "/home/jos\xE9/A\xF1o \x80.qorvex"},
      {"an unassigned byte's control", "a\xC2\x8D" "b", "a\x8D" "b", "a\xC2\x8D" "b", "a\x8D" "b"},
      {"cjk", "Copia \xE6\xBC\xA2\xE6\xBC\xA2.qorvex", "Copia \x81" "6F22\x81\x81" "6F22\x81.qorvex",
       "Copia \xE6\xBC\xA2\xE6\xBC\xA2.qorvex", std::nullopt},
      {"greek", "\xCE\xB1.txt", "\x81" "3B1\x81.txt", "\xCE\xB1.txt", std::nullopt},
      {"emoji", "x\xF0\x9F\x98\x80", "x\x81" "1F600\x81", "x\xF0\x9F\x98\x80", std::nullopt},
      {"the last code point", "\xF4\x8F\xBF\xBF", "\x81" "10FFFF\x81", "\xF4\x8F\xBF\xBF", std::nullopt},
      {"the escape's own control", "a\xC2\x81" "b", "a\x81" "81\x81" "b", "a\xC2\x81" "b", "a\x81" "b"},
      {"a raw byte", "caf\xE9", "caf\x81XE9\x81", "caf\xEF\xBF\xBD", std::nullopt},
      {"a sequence broken by a plain character", "\xE6\xBC" "A", "\x81XE6\x81\x81XBC\x81" "A",
       "\xEF\xBF\xBD\xEF\xBF\xBD" "A", std::nullopt},
      {"an overlong form", "\xC0\xAF", "\x81XC0\x81\x81XAF\x81", "\xEF\xBF\xBD\xEF\xBF\xBD", std::nullopt},
      {"an encoded surrogate", "\xED\xA0\x80", "\x81XED\x81\x81XA0\x81\x81X80\x81",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", std::nullopt},
      // A "\\" is a character of a name here; stored, it would read as a separator.
      {"a backslash", "back\\slash.qorvex", "back\x81" "5C\x81slash.qorvex", "back\\slash.qorvex",
       std::nullopt},
      {"the folder above by a backslash", "..\\Relleno.qorvex", "..\x81" "5C\x81Relleno.qorvex",
       "..\\Relleno.qorvex", std::nullopt},
      {"backslashes beside a slash", "C:\\Datos \xE6\xBC\xA2/a\\b",
       "C:\x81" "5C\x81" "Datos \x81" "6F22\x81/a\x81" "5C\x81" "b", "C:\\Datos \xE6\xBC\xA2/a\\b",
       std::nullopt},
      {"empty", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text::FromSystemName(c.system), c.text);
    EXPECT_EQ(text::ToSystemName(c.text), c.system);
    EXPECT_EQ(text::ToUtf8(c.text), c.shown);
    EXPECT_EQ(text::ToStoredName(c.text), c.stored);
    if (c.stored) EXPECT_EQ(text::FromStoredName(*c.stored), c.text);
  }
}

// What a 1252 file stores for a name is read as the same bytes: a "\\" is the separator the
// Windows desks wrote, and a 0x81 (only another program or a hand edit stores one) is its
// control, never the start of an escape, whatever follows it.
TEST(Names, StoredNamesNeverFormAnEscape) {
  struct Case {
    std::string stored;
    std::string system;   // the name the system is given
  };
  const Case cases[] = {
      {"C:\\img\\logo.png", "C:\\img\\logo.png"},
      {"C:\\img\\a\xF1o \x80.png", "C:\\img\\a\xC3\xB1o \xE2\x82\xAC.png"},
      {"C:\\img\\\x81" "4E2D\x81.png", "C:\\img\\\xC2\x81" "4E2D\xC2\x81.png"},
      {"\x81" "5C\x81", "\xC2\x81" "5C\xC2\x81"},
      {"\x81XE9\x81", "\xC2\x81XE9\xC2\x81"},
      {"\x81" "81\x81", "\xC2\x81" "81\xC2\x81"},
      {"\x81", "\xC2\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string name = text::FromStoredName(c.stored);
    EXPECT_EQ(text::ToSystemName(name), c.system);
    EXPECT_EQ(text::ToUtf8(name), c.system);
    EXPECT_EQ(text::CountCharacters(name), text::CountCharacters(text::FromSystemName(c.system)));
    EXPECT_EQ(text::ToStoredName(name), c.stored);
  }
}

// An escape holds nothing that splitting paths, tests of existence, extensions, command lines
// or upper-casing look at, and comes back as the character or byte it stands for.
TEST(Names, AnEscapeHoldsNothingPathsLookAt) {
  std::vector<std::string> names;
  for (const char* utf8 : {"\\", "\xC2\x81", "\xCE\xB1", "\xE6\xBC\xA2", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80",
                           "\xF4\x8F\xBF\xBF"})
    names.push_back(utf8);
  for (int b = 0x80; b <= 0xFF; ++b) names.push_back(std::string(1, static_cast<char>(b)));
  for (const std::string& system : names) {
    const std::string escaped = text::FromSystemName(system);
    SCOPED_TRACE(escaped);
    ASSERT_GT(escaped.size(), 1u);
    EXPECT_EQ(escaped.find_first_of("/\\*?. \"abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    EXPECT_EQ(text::Upper(escaped), escaped);
    EXPECT_EQ(text::Lower(escaped), escaped);
    EXPECT_EQ(text::ToSystemName(text::Lower("DATOS/" + escaped)), "datos/" + system);
    EXPECT_EQ(text::CountCharacters(escaped), 1u);
  }
}

// Typed or converted text never holds the escape's byte, and a 1252 text holding it in any
// other form than an escape's is that byte, shown as its control.
TEST(Names, TypedTextNeverMakesAnEscape) {
  std::u16string lost;
  EXPECT_EQ(text::FromUtf16(u"a\u0081" "6F22\u0081", '?', lost), "a?6F22?");
  EXPECT_EQ(lost, u"\u0081");
  EXPECT_EQ(text::FromUtf8("a\xC2\x81" "6F22\xC2\x81"), "a?6F22?");
  EXPECT_EQ(text::FromTextFile("L\xC3\xADnea \xC2\x81" "41\xC2\x81"), "L\xEDnea ?41?");

  struct Case {
    std::string text;
    std::string shown;
  };
  const Case notEscapes[] = {
      {"\x81", "\xC2\x81"},
      {"a\x81" "6F22", "a\xC2\x81" "6F22"},                               // never closed
      {"\x81" "41\x81", "\xC2\x81" "41\xC2\x81"},                         // 1252 holds "A"
      {"\x81" "6f22\x81", "\xC2\x81" "6f22\xC2\x81"},                     // lower-case digits
      {"\x81" "06F22\x81", "\xC2\x81" "06F22\xC2\x81"},                   // a leading zero
      {"\x81" "110000\x81", "\xC2\x81" "110000\xC2\x81"},                 // past the last
      {"\x81" "D800\x81", "\xC2\x81" "D800\xC2\x81"},                     // a surrogate
      {"\x81X41\x81", "\xC2\x81X41\xC2\x81"},                             // a raw ASCII byte
      {"\x81XE\x81", "\xC2\x81XE\xC2\x81"},                               // one digit
      {"\x81" "1234567\x81", "\xC2\x81" "1234567\xC2\x81"},               // seven digits
  };
  for (const Case& c : notEscapes) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(text::ToUtf8(c.text), c.shown);
    EXPECT_EQ(text::ToStoredName(c.text), c.text);
    EXPECT_EQ(text::ToSystemName(c.text), c.shown);
  }
}

TEST(Names, CharactersAreCountedAndCutWholeAcrossEscapes) {
  const std::string name = "Copia \x81" "6F22\x81\x81" "1F600\x81.q";
  EXPECT_EQ(text::CountCharacters(name), 10u);
  EXPECT_EQ(text::CountCharacters("A\xF1o"), 3u);
  struct Case {
    size_t count;
    std::string left;
  };
  const Case cases[] = {
      {0, ""},
      {6, "Copia "},
      {7, "Copia \x81" "6F22\x81"},
      {8, "Copia \x81" "6F22\x81\x81" "1F600\x81"},
      {10, name},
      {50, name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(text::LeftCharacters(name, c.count), c.left);
  }
}
