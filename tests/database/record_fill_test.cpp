/*
 * Tests FillObjectsFromRecord, which writes one record of the linked Clientes fixture into the
 * page objects bound to its fields, along with the helpers it relies on. Each test adds objects
 * with Add, in slots from 2 on because SetUp sets objectCount to 1. It then fills a record by
 * number and checks each object's fillText, text and optionMarked, plus savedPlaceholderTexts and
 * the hooks. Placeholder texts are copied by RebuildPlaceholderTexts before a fill. The fill
 * writes its results into those copies, indexed by slot, and leaves each object's own text as it
 * was.
 */
#include "database/record_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/database/database_test.h"

namespace {

class RecordFill : public databasetest::DatabaseTest {};

std::string FillTextOf(const PageObject& o) { return std::string(FixedFieldText(o.fillText)); }

TEST_F(RecordFill, EachFieldTypeReachesItsObject) {
  struct Case {
    const char* field;
    const char* fillText;
  };
  const Case cases[] = {
      {"Nombre", "Ana"},       {"Importe", "1.234'5"},  {"Unidades", "7"},
      {"Telefono", "912345678"}, {"Email", "ana@x.es"},
      {"Alta", "44 a\xF1os 2 meses 5 dias  (15/03/1980)"},
      {"Color", "verde"},      // the second item of the trimmed list
      {"Raro", "antes"},       // a type that fills nothing
      {"NoEsCampo", "antes"},  // a binding that names no field
  };
  std::vector<PageObject*> objects;
  // Every object starts as "antes", so a case expecting "antes" shows the fill left that object
  // untouched.
  for (const Case& c : cases) {
    objects.push_back(&Add(kAdminControl, c.field));
    SetFixedField(objects.back()->fillText, "antes");
  }
  // A phonetic field gets a leading apostrophe and the phonetic font, and an option cell gets a
  // mark instead of text.
  PageObject& phonetic = Add(kAdminControl, "Fonetica");
  PageObject& yes = Add(kAdminOptionCell, "Activo");
  PageObject& memo = Add(kMemoText, "Notas", "texto propio");

  // The memo's own text is replaced outright, unlike an aligned text, whose filled result goes
  // only to its saved copy.
  ASSERT_TRUE(FillObjectsFromRecord(1));
  for (size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(FillTextOf(*objects[i]), cases[i].fillText) << cases[i].field;
  EXPECT_EQ(FillTextOf(phonetic), "'ana");
  EXPECT_EQ(FixedFieldText(phonetic.fillFontName), kPhoneticFontName);
  EXPECT_EQ(yes.optionMarked, 1);
  EXPECT_EQ(FillTextOf(yes), "");
  EXPECT_EQ(FixedFieldText(memo.text), "Cliente preferente");
}

TEST_F(RecordFill, ValuesMissingFromTheRecord) {
  PageObject& surname = Add(kAdminControl, "Apellido");
  PageObject& yes = Add(kAdminOptionCell, "Activo");
  PageObject& date = Add(kAdminControl, "Alta");
  PageObject& colour = Add(kAdminControl, "Color");
  PageObject& memo = Add(kMemoText, "Notas", "texto propio");
  // Preset to 1 so the check proves the fill clears the mark, not just that it leaves it alone.
  yes.optionMarked = 1;

  ASSERT_TRUE(FillObjectsFromRecord(2));
  EXPECT_EQ(FillTextOf(surname), "No datos");
  EXPECT_EQ(yes.optionMarked, 0);
  EXPECT_EQ(FillTextOf(date), "31/04/2020");   // no such day: shown as stored
  EXPECT_EQ(FillTextOf(colour), "");            // "105": past the list's end
  EXPECT_EQ(FixedFieldText(memo.text), "No datos");

  // In record 3 the date is missing, so it reads "No datos", while the colour index still falls
  // past the list.
  ASSERT_TRUE(FillObjectsFromRecord(3));
  EXPECT_EQ(FillTextOf(date), "No datos");
  EXPECT_EQ(FillTextOf(colour), "");
}

TEST_F(RecordFill, ListChoices) {
  // Items count from 1. The value 1.5 gives the second item, and 0, 4 and -99 give "", as does an
  // empty item between two bars.
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", 2), "verde");
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", 3), "azul");
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", 1.5L), "verde");
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", 4), "");
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", 0), "");
  EXPECT_EQ(ListChoiceItem("rojo|verde|azul", -99), "");
  EXPECT_EQ(ListChoiceItem("rojo||azul", 2), "");
  EXPECT_EQ(ListChoiceItem("", 1), "");
}

TEST_F(RecordFill, PlaceholdersFillAShownCopy) {
  const char* own = "Sr. ##Apellido, #Nombre (#Alta, #Color)";
  PageObject& letter = Add(kAlignedText, "", own);
  Add(kAlignedText, "", "Sin marcas");
  RebuildPlaceholderTexts();

  // "Nom" is defined before "Nombre", so its value takes the start of "#Nombre".
  ASSERT_TRUE(FillObjectsFromRecord(1));
  EXPECT_EQ(savedPlaceholderTexts[2],
            "Sr. P\xC9REZ, Albre (44 a\xF1os 2 meses 5 dias  (15/03/1980), verde)");
  EXPECT_EQ(savedPlaceholderTexts[3], "Sin marcas");
  EXPECT_EQ(FixedFieldText(letter.text), own);
  EXPECT_EQ(filledTextsShown, 1);

  // Every fill starts again from the object's own text.
  ASSERT_TRUE(FillObjectsFromRecord(2));
  // In record 2 the surname is missing, so "##" yields "NO DATOS" in capitals. The "Nom" value "No
  // datos" again takes the start of "#Nombre".
  EXPECT_EQ(savedPlaceholderTexts[2], "Sr. NO DATOS, No datosbre (31/04/2020, )");
}

TEST_F(RecordFill, PlaceholderRules) {
  // A field whose name begins another's, defined first, takes the longer placeholder.
  EXPECT_EQ(FillPlaceholderText("Nom", "#Nombre y ##Nom", "Al"), "Albre y AL");
  // A value holding a placeholder of its own field is not filled again.
  EXPECT_EQ(FillPlaceholderText("Nombre", "<#Nombre>", "#Nombre"), "<#Nombre>");
  // "##" capitalises by 1252, including letters above 0x80: 0xFF becomes 0x9F and 0x9A becomes
  // 0x8A.
  EXPECT_EQ(FillPlaceholderText("Nombre", "##Nombre", "\xE1\xF1\xFF\x9A"), "\xC1\xD1\x9F\x8A");
  EXPECT_EQ(FillPlaceholderText("Nombre", "Sin marcas", "Ana"), "Sin marcas");

  // With more "#" than twice the field count, a text is left as it is.
  PageObject& decorated = Add(kAlignedText, "", std::string(40, '#') + "#Nombre");
  RebuildPlaceholderTexts();
  ASSERT_TRUE(FillObjectsFromRecord(1));
  EXPECT_EQ(savedPlaceholderTexts[2], FixedFieldText(decorated.text));
  // The text was left as written, so no filled text counts as shown.
  EXPECT_EQ(filledTextsShown, 0);
}

TEST_F(RecordFill, ObjectsInsertedAfterTheBrowserOpenedGetACopy) {
  Add(kAlignedText, "", "Hola #Apellido");
  RebuildPlaceholderTexts();
  Add(kAlignedText, "", "Nuevo #Apellido");
  Add(kAlignedText, "", "Otro");
  ASSERT_TRUE(FillObjectsFromRecord(1));
  // Slots 0 to 4: the two objects added after the rebuild still get copies, and the "#Apellido"
  // one is filled as stored.
  ASSERT_EQ(savedPlaceholderTexts.size(), 5u);
  EXPECT_EQ(savedPlaceholderTexts[3], "Nuevo P\xE9rez");
  EXPECT_EQ(savedPlaceholderTexts[4], "Otro");
}

TEST_F(RecordFill, ScriptBindingsTakeTheScriptsResult) {
  std::vector<std::string> scripts;
  // An "@@" binding runs the script named by the rest of the binding, with "_" decoded as a space.
  templateScriptRunner = [&](const std::string& path) -> std::optional<std::string> {
    scripts.push_back(path);
    if (path == "No existe") return std::nullopt;
    return std::string(300, 'r');
  };
  PageObject& letter = Add(kAdminControl, "@@Carta_aviso");
  PageObject& missing = Add(kAdminControl, "@@No_existe");
  SetFixedField(missing.fillText, "antes");
  // The page stores the name in 1252: a 0x81 there is that byte, never the start of an escape.
  Add(kAdminControl, "@@Carta_\x81" "4E2D\x81");

  ASSERT_TRUE(FillObjectsFromRecord(1));
  // Each 0x81 byte reaches the runner as 0x81, "81", 0x81, so a literal "4E2D" between two such
  // bytes is never read as a character escape.
  EXPECT_EQ(scripts, (std::vector<std::string>{"Carta aviso", "No existe",
                                               "Carta \x81" "81\x81" "4E2D\x81" "81\x81"}));
  // The runner's 300 characters are cut to the 273 that fillText receives.
  EXPECT_EQ(FillTextOf(letter), std::string(273, 'r'));
  // A script that cannot run blanks the object.
  EXPECT_EQ(FillTextOf(missing), "");

  templateScriptRunner = nullptr;
  SetFixedField(missing.fillText, "antes");
  ASSERT_TRUE(FillObjectsFromRecord(1));
  // With no runner set, script bindings are left untouched.
  EXPECT_EQ(FillTextOf(missing), "antes");
  EXPECT_EQ(DecodeScriptReference("@@Informe_mensual"), "Informe mensual");
  // Characters ~, #, @ and & are dropped from the name.
  EXPECT_EQ(DecodeScriptReference("@@a~b#c@d&e_f"), "abcde f");
}

TEST_F(RecordFill, RepaintsAtTheEndAndWaitsForNoOtherScan) {
  int repaints = 0;
  int busyDuringRepaint = -1;
  repaintAfterFill = [&] {
    ++repaints;
    busyDuringRepaint = valueScanBusy;
  };
  PageObject& name = Add(kAdminControl, "Nombre");
  ASSERT_TRUE(FillObjectsFromRecord(1));
  EXPECT_EQ(repaints, 1);
  // The repaint runs once, after the objects are filled, while this fill's scan guard is still
  // held.
  EXPECT_EQ(busyDuringRepaint, 1);

  // A fill that comes in while another scan runs does nothing.
  SetFixedField(name.fillText, "antes");
  {
    ValueScanGuard otherScan;
    // A held ValueScanGuard makes the fill return false with nothing written and no repaint.
    EXPECT_FALSE(FillObjectsFromRecord(1));
  }
  EXPECT_EQ(FillTextOf(name), "antes");
  EXPECT_EQ(repaints, 1);
}

}  // namespace
