// A file is the one its name says: the designer's commands read and write the very file the
// user chose, in a chooser or on the command line, whatever characters its name holds, show
// the name as it is, and keep out of its 1252 files a name they cannot hold, saying so.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "database/dialogs/database_commands.h"
#include "database/dialogs/link_dialog.h"
#include "database/linked_database.h"
#include "page/command_ids.h"
#include "page/document_file.h"
#include "page/page_store.h"
#include "page/painter.h"
#include "page/settings.h"
#include "page/shared_helpers.h"
#include "platform/files/files.h"
#include "platform/files/text_files.h"
#include "platform/print/print.h"
#include "platform/profile/profile.h"
#include "platform/text/text.h"
#include "program/canvas.h"
#include "tests/shell/designer_window.h"
#include "tests/support/system_names.h"

namespace {

namespace fs = std::filesystem;

using ui::testing::AnswerMessageBox;
using ui::testing::AnswerSystemFile;
using ui::testing::AnswerSystemFolder;
using ui::testing::ChooseMenu;
using ui::testing::MessagesShown;
using ui::testing::OnDialog;
using ui::testing::ShownCaption;
using testnames::kJi;
using testnames::kKan;
using testnames::ReadSystemFile;
using testnames::SizeOf;
using testnames::SystemFolder;

constexpr const char* kOverwrite = "El fichero Existe, Desea Sobrescribir ?";

// A document of one object of `kind` at (50, 60), 20 x 20, written by the system's name; `fill`
// gives it what its kind needs.
void WriteOneObjectDocument(const std::string& systemPath, int32_t kind,
                            const std::function<void(PageObject&)>& fill) {
  PageObject o{};
  o.kind = kind;
  o.x = 50;
  o.y = 60;
  o.width = 20;
  o.height = 20;
  fill(o);
  std::ofstream(systemPath, std::ios::binary) << std::string(reinterpret_cast<const char*>(&o), sizeof o);
}

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;

// A document of one square at (50, 60), red unless told.
void WriteSquareDocument(const std::string& systemPath, int32_t colour = kRed) {
  WriteOneObjectDocument(systemPath, kSquareOrCircle, [colour](PageObject& o) {
    o.backColor = colour;
    o.shapeType = 7001;
    o.lineWidth = 1;
  });
}

int TimesShown(const std::string& text) {
  const auto& shown = MessagesShown();
  return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const auto& m) { return m.text == text; }));
}

TEST(FileNames, GrabarDocumentoWritesEachNameAndAsksBeforeOverwritingIt) {
  const std::string folder = SystemFolder("docs " + kKan);
  const std::string first = folder + "Copia " + kKan + kKan + ".qorvex";
  const std::string second = folder + "Copia " + kJi + kJi + ".qorvex";
  WithMainWindow([&](ui::Window w) {
    AddShape(10, 10);
    AnswerSystemFile(first);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(SizeOf(first), 2086);
    EXPECT_EQ(ShownCaption(w), "Copia " + kKan + kKan + ".qorvex");

    ChooseMenu(w, kCommandNew);
    AddShape(10, 10);
    AddShape(60, 10);
    AnswerSystemFile(second);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(TimesShown(kOverwrite), 0) << "a new name is a new file";
    EXPECT_EQ(SizeOf(second), 2 * 2086);
    EXPECT_EQ(SizeOf(first), 2086);
    EXPECT_EQ(ShownCaption(w), "Copia " + kJi + kJi + ".qorvex");

    // The first file chosen again is asked about, and a No leaves it.
    AnswerSystemFile(first);
    AnswerMessageBox(ui::Answer::No);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(TimesShown(kOverwrite), 1);
    EXPECT_EQ(SizeOf(first), 2086);
    AnswerSystemFile(first);
    AnswerMessageBox(ui::Answer::Yes);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(TimesShown(kOverwrite), 2);
    EXPECT_EQ(SizeOf(first), 2 * 2086);
  });
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Copia " + kJi + kJi + ".qorvex", "Copia " + kKan + kKan + ".qorvex"}));
}

// A document's path is measured in characters, each character beyond 1252 one, however long
// the escape that carries it.
TEST(FileNames, ADocumentPathBeyond1252IsMeasuredInCharacters) {
  std::string longName;
  for (int i = 0; i < 50; ++i) longName += kKan;
  const std::string path = SystemFolder("docs " + longName) + "Copia.qorvex";
  ASSERT_GT(text::FromSystemName(path).size(), 259u);
  WithMainWindow([&](ui::Window w) {
    AddShape(10, 10);
    AnswerSystemFile(path);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(MessagesShown().size(), 1u) << "only the start-up question";
    EXPECT_EQ(SizeOf(path), 2086);
    EXPECT_EQ(ShownCaption(w), "Copia.qorvex");
  });
}

TEST(FileNames, LeerDocumentoReadsTheNameChosenAndShowsItAsItIs) {
  const std::string folder = SystemFolder("docs " + kKan);
  WriteSquareDocument(folder + "Relleno " + kKan + ".qorvex");
  fs::create_directory(folder + "carpeta " + kKan + ".qorvex");
  WithMainWindow([&](ui::Window w) {
    AnswerSystemFile(folder + "Relleno " + kKan + ".qorvex");
    ChooseMenu(w, kCommandOpenDocument);
    EXPECT_EQ(objectCount, 2);
    EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), 0x0000FF);
    EXPECT_EQ(ShownCaption(w), "Relleno " + kKan + ".qorvex");
    EXPECT_EQ(documentPath, text::FromSystemName(folder + "Relleno " + kKan + ".qorvex"));
    EXPECT_EQ(MessagesShown().size(), 1u) << "only the start-up question";

    // What cannot be read is said with its name as it is.
    AnswerSystemFile(folder + "carpeta " + kKan + ".qorvex");
    ChooseMenu(w, kCommandOpenDocument);
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[1].utf8, "No puedo leer el documento <" + folder + "carpeta " + kKan +
                                           ".qorvex> ...\r\n" + text::ToUtf8(files::ErrorText(EISDIR)));
    EXPECT_EQ(ShownCaption(w), "Relleno " + kKan + ".qorvex");
  });
}

// Also from a folder whose name is no UTF-8 at all, as an older system may have named it.
TEST(FileNames, TheCommandLineOpensADocumentOfAnyName) {
  for (const std::string& folderName : {"docs " + kKan, std::string("docs caf\xE9")}) {
    const std::string path = SystemFolder(folderName) + "Relleno " + kKan + ".qorvex";
    WriteSquareDocument(path);
    for (const std::string& argument : {path, "\"" + path + "\""}) {
      SCOPED_TRACE(argument);
      WithMainWindow([&](ui::Window w) {
        EXPECT_EQ(objectCount, 2);
        EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), 0x0000FF);
        EXPECT_EQ(ShownCaption(w), "Relleno " + kKan + ".qorvex");
      }, {argument});
    }
  }
}

// A "\\" in a name the system gives is a character of it, as in files unpacked from archives
// made elsewhere: the command line, "Leer Documento" and "Grabar Documento" reach the file so
// named and no other, whatever lies beside it, and the title shows the name as it is.
TEST(FileNames, ANameHoldingABackslashIsItsOwnFile) {
  const std::string folder = SystemFolder("barras");
  fs::create_directory(folder + "back");
  WriteSquareDocument(folder + "back/slash.qorvex");
  WriteSquareDocument(folder + "back\\slash.qorvex", kGreen);
  WriteSquareDocument(folder + "solo\\uno.qorvex", kGreen);
  for (const std::string name : {"back\\slash.qorvex", "solo\\uno.qorvex"}) {
    SCOPED_TRACE(name);
    WithMainWindow([&](ui::Window w) {
      EXPECT_EQ(objectCount, 2);
      EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), kGreen);
      EXPECT_EQ(ShownCaption(w), name);
      EXPECT_EQ(MessagesShown().size(), 1u) << "only the start-up question";
    }, {folder + name});
  }
  WithMainWindow([&](ui::Window w) {
    AnswerSystemFile(folder + "solo\\uno.qorvex");
    ChooseMenu(w, kCommandOpenDocument);
    EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), kGreen);
    EXPECT_EQ(ShownCaption(w), "solo\\uno.qorvex");
    EXPECT_EQ(MessagesShown().size(), 1u) << MessagesShown().back().utf8;

    // The question is about the file named, and "S\xED" replaces that file alone.
    AddShape(100, 100);
    AnswerSystemFile(folder + "back\\slash.qorvex");
    AnswerMessageBox(ui::Answer::Yes);
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(TimesShown(kOverwrite), 1);
    EXPECT_EQ(SizeOf(folder + "back\\slash.qorvex"), 2 * 2086);
    EXPECT_EQ(ShownCaption(w), "back\\slash.qorvex");

    // Two dots and a "\\" name a file of this folder, not one of the folder above.
    AnswerSystemFile(folder + "..\\Relleno.qorvex");
    ChooseMenu(w, kCommandSaveDocument);
    EXPECT_EQ(TimesShown(kOverwrite), 1) << "a new name is a new file";
    EXPECT_EQ(SizeOf(folder + "..\\Relleno.qorvex"), 2 * 2086);
  });
  EXPECT_EQ(SizeOf(folder + "back/slash.qorvex"), 2086);
  EXPECT_EQ(SizeOf(folder + "solo\\uno.qorvex"), 2086);
  EXPECT_FALSE(fs::exists(folder + "../Relleno.qorvex"));
}

// A document's picture stored under another machine's path is found beside the document, in a
// folder of any name, one whose name holds a "\\" too.
TEST(FileNames, ADocumentsPictureIsFoundBesideItInAFolderOfAnyName) {
  for (const std::string ending : {kKan, std::string("a\\b")}) {
    SCOPED_TRACE(ending);
    const std::string folder = SystemFolder("formularios " + ending);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "logo.png"), "PNG"));
    WriteOneObjectDocument(folder + "con foto.qorvex", kImage, [](PageObject& o) {
      SetFixedField(o.imagePath, "C:\\Veluna\\ejemplos\\logo.png");
    });
    WithMainWindow([&](ui::Window) {
      ASSERT_EQ(objectCount, 2);
      EXPECT_NE(pageObjects[2].bitmapHandle, 0);
      EXPECT_EQ(MessagesShown().size(), 1u) << MessagesShown().back().utf8;
      EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), 0x0000FF);
    }, {folder + "con foto.qorvex"});
  }
}

// A picture's path is read as the document stores it: a 0x81 in it (only another program or a
// hand edit writes one) is that byte's control, never the start of an escape, and the document
// saved again keeps the path's bytes.
TEST(FileNames, APicturePathHoldingTheEscapesByteNamesWhatWasStored) {
  const std::string folder = SystemFolder("fotos 81");
  const auto writePicture = [&](const std::string& name, Qt::GlobalColor colour) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + name), "PNG"));
  };
  writePicture("\xC2\x81" "4E2D\xC2\x81.png", Qt::red);
  writePicture("\xE4\xB8\xAD.png", Qt::green);  // the name an escape would give
  const std::string stored = "C:\\img\\\x81" "4E2D\x81.png";
  WriteOneObjectDocument(folder + "foto.qorvex", kImage, [&](PageObject& o) { SetFixedField(o.imagePath, stored); });
  WithMainWindow([&](ui::Window w) {
    ASSERT_EQ(objectCount, 2);
    EXPECT_EQ(MessagesShown().size(), 1u) << MessagesShown().back().utf8;
    EXPECT_EQ(gfx::Pixel(*pageBitmap, 60, 70), kRed);
    AnswerSystemFile(folder + "copia.qorvex");
    ChooseMenu(w, kCommandSaveDocument);
  }, {folder + "foto.qorvex"});
  PageObject saved{};
  const std::string bytes = ReadSystemFile(folder + "copia.qorvex");
  ASSERT_EQ(bytes.size(), sizeof saved);
  std::memcpy(&saved, bytes.data(), sizeof saved);
  EXPECT_EQ(FixedFieldText(saved.imagePath), stored);

  // Missing, it is listed as stored.
  fs::remove(folder + "\xC2\x81" "4E2D\xC2\x81.png");
  WithMainWindow([&](ui::Window) {
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[1].utf8.substr(MessagesShown()[1].utf8.rfind("\r\n") + 2),
              "C:\\img\\\xC2\x81" "4E2D\xC2\x81.png (no existe)");
  }, {folder + "foto.qorvex"});
}

// The linked folder the settings store is read as its bytes, a 0x81 in it too, and written
// back as it was.
TEST(FileNames, ALinkedFolderHoldingTheEscapesByteIsTheFolderStored) {
  const std::string name = "Datos \xC2\x81" "4E2D\xC2\x81";
  const std::string bases = SystemFolder("bases 81");
  const std::string folder = bases + name + "/";
  fs::create_directories(folder);
  const std::string fixture = std::string(VELUNA_SOURCE_DIR) + "/tests/database/Clientes/Clientes";
  fs::copy_file(fixture + ".z04", folder + name + ".z04");
  fs::copy_file(fixture + ".zbd", folder + name + ".zbd");
  fs::create_directories(bases + "Datos \xE4\xB8\xAD");  // the name an escape would give
  const std::string stored = text::FromUtf8(bases) + "Datos \x81" "4E2D\x81/";
  WithMainWindow([&](ui::Window w) {
    EXPECT_EQ(linkedDatabaseFolder, text::FromSystemName(folder));
    EXPECT_TRUE(ui::MenuItemEnabled(w, kCommandRecordBrowser));
  }, {}, [&] {
    ASSERT_EQ(files::WriteAllAtomically(SettingsFilePath(), "[Base Datos]\r\nVinculado=" + stored + "\r\n"), 0);
  });
  EXPECT_EQ(profile::GetString("Base Datos", "Vinculado", "-", SettingsFilePath()), stored);
}

// A database folder is linked whatever its name. The settings keep a name 1252 holds; one it
// cannot hold is linked for the run, said so when it is linked, and stored as no link at all.
TEST(FileNames, VincularLinksAFolderOfAnyNameAndKeepsOnlyWhatTheSettingsHold) {
  struct Case {
    std::string name;   // the folder's name as the system holds it
    bool kept;
  };
  const Case cases[] = {{"Datos " + kKan, false}, {"Datos a\xC3\xB1o \xE2\x82\xAC", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = SystemFolder("bases") + c.name + "/";
    fs::create_directories(folder);
    const std::string fixture = std::string(VELUNA_SOURCE_DIR) + "/tests/database/Clientes/Clientes";
    fs::copy_file(fixture + ".z04", folder + c.name + ".z04");
    fs::copy_file(fixture + ".zbd", folder + c.name + ".zbd");
    const std::string linked = text::FromSystemName(folder);
    int64_t records = 0;
    WithMainWindow([&](ui::Window w) {
      EXPECT_FALSE(ui::MenuItemEnabled(w, kCommandRecordBrowser));
      OnDialog("Base de Datos Vinculada", [&](ui::Window d) {
        AnswerSystemFolder(folder);
        ui::testing::Click(d, link_dialog_ids::kChoose);
        ui::testing::Click(d, link_dialog_ids::kSalir);
      });
      ChooseMenu(w, kCommandLinkDatabase);
      EXPECT_EQ(linkedDatabaseFolder, linked);
      EXPECT_TRUE(ui::MenuItemEnabled(w, kCommandRecordBrowser));
      records = GetLastRecordNumber();
      const auto& shown = MessagesShown();
      ASSERT_EQ(shown.size(), c.kept ? 1u : 2u);
      if (!c.kept) {
        EXPECT_EQ(shown[1].title, "Vozurivudoz");
        EXPECT_EQ(shown[1].utf8,
                  "La base de datos <" + folder +
                      "> queda vinculada, pero el nombre de su carpeta tiene caracteres que "
                      "Configuracion.ini no puede guardar ...\r\n"
                      "Al abrir el programa otra vez no habr\xC3\xA1 ninguna base de datos vinculada: "
                      "vinc\xC3\xBAlela de nuevo, o d\xC3\xA9 a la carpeta un nombre sin esos caracteres.");
      }
    });
    EXPECT_GT(records, 0);
    EXPECT_EQ(profile::GetString("Base Datos", "Vinculado", "-", SettingsFilePath()), c.kept ? linked : "");
    // The next start finds the link the settings kept.
    std::string settings;
    ASSERT_EQ(files::ReadWholeFile(SettingsFilePath(), 1 << 20, settings), 0);
    WithMainWindow([&](ui::Window w) {
      EXPECT_EQ(ui::MenuItemEnabled(w, kCommandRecordBrowser), c.kept);
    }, {}, [&] { ASSERT_EQ(files::WriteAllAtomically(SettingsFilePath(), settings), 0); });
  }
}

// "Insertar Imagen" shows a picture of any name; the document keeps a path 1252 holds, and of
// one it cannot hold keeps none, saying so as the picture is inserted.
TEST(FileNames, InsertarImagenKeepsOnlyAPathTheDocumentCanHold) {
  struct Case {
    std::string folder;
    std::string name;
    bool kept;
  };
  const Case cases[] = {{"fotos", "logo " + kKan + ".png", false},
                        {"fotos " + kKan, "logo.png", false},
                        {"fotos a\xC3\xB1o", "logo \xE2\x82\xAC.png", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + "/" + c.name);
    const std::string folder = SystemFolder(c.folder);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + c.name), "PNG"));
    WithMainWindow([&](ui::Window w) {
      AnswerSystemFile(folder + c.name);
      ChooseMenu(w, kCommandInsertImage);
      ASSERT_EQ(objectCount, 2);
      EXPECT_NE(pageObjects[2].bitmapHandle, 0);
      EXPECT_EQ(pageObjects[2].width, 30);
      EXPECT_EQ(FixedFieldText(pageObjects[2].imagePath), c.kept ? text::FromSystemName(folder + c.name) : "");
      const auto& shown = MessagesShown();
      ASSERT_EQ(shown.size(), c.kept ? 1u : 2u);
      if (!c.kept) {
        EXPECT_EQ(shown[1].utf8,
                  "La imagen <" + folder + c.name +
                      "> se ha insertado, pero su nombre tiene caracteres que el documento no puede "
                      "guardar ...\r\n"
                      "Al leer el documento otra vez, el objeto estar\xC3\xA1 sin imagen: para "
                      "conservarla, d\xC3\xA9 al fichero un nombre sin esos caracteres e ins\xC3\xA9rtela "
                      "de nuevo.");
      }
    });
  }
}

// A line-text file of any name is read, and its path is measured in characters: each character
// beyond 1252 counts one, however long the escape that carries it.
TEST(FileNames, InsertarTextoLineadoReadsAFileOfAnyName) {
  std::string longName;
  for (int i = 0; i < 50; ++i) longName += kKan;
  const std::string folder = SystemFolder("textos " + longName);
  std::ofstream(folder + "notas " + kJi + ".txt") << "uno\ndos";
  ASSERT_GT(text::FromSystemName(folder).size(), 273u);
  WithMainWindow([&](ui::Window w) {
    AnswerSystemFile(folder + "notas " + kJi + ".txt");
    ChooseMenu(w, kCommandInsertLineTextLeft);
    ASSERT_EQ(objectCount, 2);
    EXPECT_STREQ(pageObjects[2].text, "uno\r\ndos\r\n");
  });
}

// The chooser's answer names the folder as the system's text, as a chooser that hands over the
// system's own bytes would: also a folder whose name is no UTF-8, as an older system named it,
// and one whose name holds a "\\".
const char* const kFoldersOfAnyName[] = {"\xE6\xBC\xA2", "caf\xE9", "a\\b"};

TEST(FileNames, GrabarImagenWritesIntoAFolderOfAnyName) {
  for (const std::string ending : kFoldersOfAnyName) {
    SCOPED_TRACE(ending);
    const std::string folder = SystemFolder("Im\xC3\xA1genes " + ending);
    WithMainWindow([&](ui::Window w) {
      AddBox(100, 100, 40, 30);  // red
      imageFormatOption = 2008;
      ui::testing::AnswerFile(text::FromSystemName(folder + "p\xC3\xA1gina " + kJi + ".jpg"));
      ChooseMenu(w, kCommandExportImage);
      ASSERT_EQ(MessagesShown().size(), 2u);
      EXPECT_EQ(MessagesShown()[1].text, "Grabado con exito ...");
    });
    const QImage written = QImage::fromData(
        QByteArray::fromStdString(ReadSystemFile(folder + "p\xC3\xA1gina " + kJi + ".png")));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.pixel(120, 120) & 0xFFFFFF, 0xFF0000u);
  }
}

// With no printer installed, "Imprimir" writes the PDF file chosen into a folder of any name.
TEST(FileNames, ImprimirWithoutAPrinterWritesThePdfIntoAFolderOfAnyName) {
  print::testing::NoPrinter(true);
  for (const std::string ending : kFoldersOfAnyName) {
    SCOPED_TRACE(ending);
    const std::string folder = SystemFolder("impresos " + ending);
    WithMainWindow([&](ui::Window w) {
      AddBox(100, 100, 40, 30);
      OnDialog("Configura la impresi\xF3n", [](ui::Window d) { ui::testing::Click(d, 1009); });
      AnswerMessageBox(ui::Answer::Yes);  // "Imprimir ?"
      AnswerMessageBox(ui::Answer::Yes);  // into a PDF file?
      ui::testing::AnswerFile(text::FromSystemName(folder + "factura " + kJi + ".pdf"));
      ChooseMenu(w, kCommandPrint);
      ASSERT_EQ(MessagesShown().size(), 3u) << MessagesShown().back().utf8;
      EXPECT_EQ(MessagesShown()[2].text.rfind("No hay ninguna impresora instalada", 0), 0u);
    });
    EXPECT_EQ(ReadSystemFile(folder + "factura " + kJi + ".pdf").rfind("%PDF", 0), 0u);
  }
  print::testing::NoPrinter(false);
}

// A home folder whose name 1252 cannot hold keeps the files beside the program: the settings
// are read and written there.
TEST(FileNames, TheSettingsLiveInADataFolderOfAnyName) {
  const std::string data = SystemFolder("home " + kKan) + ".config/veluna/";
  fs::create_directories(data);
  std::ofstream(data + "Configuracion.ini") << "[Posicion]\r\nX= 77\r\n";
  WithMainWindow([&](ui::Window) { EXPECT_EQ(insertX, 77); }, {},
                 [&] { files::OverrideDataFolder(text::FromSystemName(data)); });
  const std::string written = ReadSystemFile(data + "Configuracion.ini");
  EXPECT_NE(written.find("[Formato Papel]"), std::string::npos) << written;
  EXPECT_NE(written.find("X= 77"), std::string::npos) << written;
}

}  // namespace
