// A file is the one its name says in the form-filling program too: its commands and its
// command line read and write the very file the user named, whatever characters the name
// holds, and the title shows the name as it is.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "page/command_ids.h"
#include "page/document_file.h"
#include "page/page_store.h"
#include "page/settings.h"
#include "platform/print/print.h"
#include "platform/text/text.h"
#include "tests/support/system_names.h"
#include "tests/velprint/velprint_test.h"

namespace {

namespace fs = std::filesystem;

using testnames::kJi;
using testnames::kKan;
using testnames::ReadSystemFile;
using testnames::SizeOf;
using testnames::SystemFolder;
using ui::testing::AnswerMessageBox;
using ui::testing::AnswerSystemFile;
using ui::testing::ChooseMenu;
using ui::testing::ShownCaption;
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

// A "\\" in a name the system gives is a character of it: the command line and "Grabar
// Documento" reach the file so named, not the one a "/" there would name.
TEST(VelprintFileNames, ANameHoldingABackslashIsItsOwnFile) {
  const std::string folder = SystemFolder("barras");
  fs::create_directory(folder + "back");
  WriteDocument(folder + "back/slash.qorvex", 1);
  WriteDocument(folder + "back\\slash.qorvex", 2);
  WriteDocument(folder + "solo\\uno.qorvex", 1);
  WithVelprint([&](ui::Window main) {
    EXPECT_EQ(objectCount, 3);
    EXPECT_EQ(ShownCaption(main), "back\\slash.qorvex");

    ui::testing::Begin();
    AnswerSystemFile(folder + "solo\\uno.qorvex");
    AnswerMessageBox(ui::Answer::Yes);
    ChooseMenu(main, kCommandSaveDocument);
    EXPECT_EQ(Messages(), std::vector<std::string>{kOverwrite});
    EXPECT_EQ(SizeOf(folder + "solo\\uno.qorvex"), 2 * 2086);
  }, {folder + "back\\slash.qorvex"});
  EXPECT_EQ(SizeOf(folder + "back/slash.qorvex"), 2086);
  EXPECT_EQ(SizeOf(folder + "back\\slash.qorvex"), 2 * 2086);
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

// A folder whose name is no UTF-8, as an older system named it, takes the exported image and,
// with no printer installed, the PDF file, each named as the system's text as a chooser that
// hands over the system's own bytes would.
TEST(VelprintFileNames, ExportAndPrintingWriteIntoAFolderWhoseNameIsNoUtf8) {
  const std::string folder = SystemFolder("salidas caf\xE9");
  print::testing::NoPrinter(true);
  WithVelprint([&](ui::Window main) {
    AddSquare(50, 50, 40, 0xFF0000);
    ui::testing::Begin();
    imageFormatOption = 2008;
    ui::testing::AnswerFile(text::FromSystemName(folder + "p\xC3\xA1gina.jpg"));
    ChooseMenu(main, kCommandExportImage);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Grabado con exito ..."});

    ui::testing::OnDialog("Configura la impresi\xF3n",
                          [](ui::Window d) { ui::testing::Click(d, 1009); });
    AnswerMessageBox(ui::Answer::Yes);  // "Imprimir ?"
    AnswerMessageBox(ui::Answer::Yes);  // into a PDF file?
    ui::testing::AnswerFile(text::FromSystemName(folder + "hoja.pdf"));
    ChooseMenu(main, kCommandPrint);
    EXPECT_EQ(Messages().size(), 3u) << Messages().back();
  });
  print::testing::NoPrinter(false);
  EXPECT_FALSE(
      QImage::fromData(QByteArray::fromStdString(ReadSystemFile(folder + "p\xC3\xA1gina.png")))
          .isNull());
  EXPECT_EQ(ReadSystemFile(folder + "hoja.pdf").rfind("%PDF", 0), 0u);
}

}  // namespace
