// A file is the one its name says in the form-filling program too: its commands and its
// command line read and write the very file the user named, whatever characters the name
// holds, and the title shows the name as it is.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "page/command_ids.h"
#include "page/document_file.h"
#include "page/page_store.h"
#include "page/settings.h"
#include "tests/support/system_names.h"
#include "tests/velprint/velprint_test.h"

namespace {

namespace fs = std::filesystem;

using ui::testing::AnswerMessageBox;
using ui::testing::AnswerSystemFile;
using ui::testing::ChooseMenu;
using ui::testing::ShownCaption;
using testnames::kJi;
using testnames::kKan;
using testnames::SizeOf;
using testnames::SystemFolder;
using velprinttest::AddSquare;
using velprinttest::DocumentBytes;
using velprinttest::Messages;
using velprinttest::WithVelprint;

constexpr const char* kOverwrite = "El fichero Existe, Desea Sobrescribir ?";

// `squares` squares, as a document of records `recordLength` bytes long, at the system's name.
void WriteDocument(const std::string& systemPath, int squares, int recordLength = sizeof(PageObject)) {
  AllocateStore();
  objectCount = 1;
  for (int i = 0; i < squares; ++i) AddSquare(50 + 60 * i, 50, 40, 0xFF0000);
  std::ofstream(systemPath, std::ios::binary) << DocumentBytes(recordLength);
  AllocateStore();
  objectCount = 1;
}

TEST(VelprintFileNames, TheCommandLineOpensADocumentOfAnyName) {
  const std::string folder = SystemFolder("docs " + kKan);
  const std::string path = folder + "Relleno " + kKan + ".qorvex";
  WriteDocument(path, 2);
  for (const std::string& argument : {path, "\"" + path + "\""}) {
    SCOPED_TRACE(argument);
    WithVelprint([](ui::Window main) {
      EXPECT_EQ(objectCount, 3);
      EXPECT_EQ(ShownCaption(main), "Relleno " + kKan + ".qorvex");
    }, {argument});
  }
}

TEST(VelprintFileNames, EachDocumentCommandReadsAndWritesTheNameChosen) {
  const std::string folder = SystemFolder("docs " + kKan);
  WriteDocument(folder + "Relleno " + kKan + ".qorvex", 2);
  WriteDocument(folder + "Antiguo " + kKan + ".qorvex", 1, kOldPageObjectLength);
  const std::string first = folder + "Copia " + kKan + kKan + ".qorvex";
  const std::string second = folder + "Copia " + kJi + kJi + ".qorvex";
  WithVelprint([&](ui::Window main) {
    AnswerSystemFile(folder + "Antiguo " + kKan + ".qorvex");
    ChooseMenu(main, kCommandOpenOldDocument);
    EXPECT_EQ(objectCount, 2);
    EXPECT_EQ(ShownCaption(main), "Antiguo " + kKan + ".qorvex");

    AnswerSystemFile(folder + "Relleno " + kKan + ".qorvex");
    ChooseMenu(main, kCommandOpenDocument);
    EXPECT_EQ(objectCount, 3);
    EXPECT_EQ(ShownCaption(main), "Relleno " + kKan + ".qorvex");

    ui::testing::Begin();
    AnswerSystemFile(first);
    ChooseMenu(main, kCommandSaveDocument);
    AnswerSystemFile(second);
    ChooseMenu(main, kCommandSaveDocument);
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << "two names, two new files";
    EXPECT_EQ(SizeOf(first), 2 * 2086);
    EXPECT_EQ(SizeOf(second), 2 * 2086);

    testfiles::WriteRaw(first, "anterior");
    AnswerSystemFile(first);
    AnswerMessageBox(ui::Answer::No);
    ChooseMenu(main, kCommandSaveDocument);
    EXPECT_EQ(Messages(), std::vector<std::string>{kOverwrite});
    EXPECT_EQ(SizeOf(first), 8);

    imageFormatOption = 2008;
    AnswerSystemFile(folder + "p\xC3\xA1gina " + kKan + ".png");
    ChooseMenu(main, kCommandExportImage);
    EXPECT_EQ(Messages().back(), "Grabado con exito ...");
  });
  EXPECT_FALSE(QImage(QString::fromStdString(folder + "p\xC3\xA1gina " + kKan + ".png")).isNull());
}

}  // namespace
