// Message boxes and the common dialogs, answered by the test driver, and as they are shown.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ui/ui_internal.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace uitest;

TEST_F(UiTest, MessageBoxesAreAnsweredAndRecorded) {
  ui::testing::AnswerMessageBox(ui::Answer::Yes);
  EXPECT_EQ(ui::MessageBox(nullptr, "Desea grabar?", "Vozurivudoz", ui::Buttons::YesNo), ui::Answer::Yes);
  // With nothing queued: OK boxes say Ok, Yes/No boxes No.
  EXPECT_EQ(ui::MessageBox(nullptr, "Fichero borrado ...", "Vozurivudoz", ui::Buttons::Ok), ui::Answer::Ok);
  EXPECT_EQ(ui::MessageBox(nullptr, "Ha realizado cambios\r\nDesea grabar los cambios ?", "Vozurivudoz",
                           ui::Buttons::YesNo),
            ui::Answer::No);
  const auto& shown = ui::testing::MessagesShown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Desea grabar?");
  EXPECT_EQ(shown[0].title, "Vozurivudoz");
  EXPECT_EQ(shown[2].text, "Ha realizado cambios\r\nDesea grabar los cambios ?");
  ui::MessageBox(nullptr, "Tama\xF1o", "\xBF?", ui::Buttons::Ok);
  EXPECT_EQ(shown.back().text, "Tama\xF1o");
  EXPECT_EQ(shown.back().title, "\xBF?");
}

TEST_F(UiTest, FileDialogAnswersAndWhatItWasAskedWith) {
  ui::FileDialogSpec spec;
  spec.save = true;
  spec.title = "Grabar Imagen";
  spec.initialFolder = "/tmp/";
  spec.filters = {{"Imagenes", "*.png;*.jpg"}};
  spec.defaultExtension = "png";
  struct Case { std::string answer; std::string expected; };
  const Case cases[] = {
      {"/tmp/informe", "/tmp/informe.png"},     // no extension: the default one is added
      {"/tmp/informe.jpg", "/tmp/informe.jpg"},
      {"/tmp/v1.0/informe", "/tmp/v1.0/informe.png"},
      {"", ""},                                 // cancelled
  };
  for (const Case& c : cases) {
    ui::testing::AnswerFile(c.answer);
    EXPECT_EQ(ui::ChooseFile(nullptr, spec), c.expected);
  }
  EXPECT_EQ(ui::ChooseFile(nullptr, spec), "");  // nothing queued: cancelled
  EXPECT_EQ(ui::testing::LastFileDialog().title, "Grabar Imagen");
  ASSERT_EQ(ui::testing::LastFileDialog().filters.size(), 1u);
  EXPECT_EQ(ui::testing::LastFileDialog().filters[0].patterns, "*.png;*.jpg");

  // Opening never adds an extension.
  spec.save = false;
  spec.mustExist = true;
  ui::testing::AnswerFile("/tmp/plantilla");
  EXPECT_EQ(ui::ChooseFile(nullptr, spec), "/tmp/plantilla");
  EXPECT_TRUE(ui::testing::LastFileDialog().mustExist);
}

TEST_F(UiTest, ColourFolderAndFontAnswers) {
  std::array<gfx::Colour, 16> custom{};
  custom[3] = gfx::Rgb(1, 2, 3);
  ui::testing::AnswerColour(gfx::Rgb(0, 139, 0));
  EXPECT_EQ(ui::ChooseColour(nullptr, 0x808080, custom), gfx::Rgb(0, 139, 0));
  ui::testing::AnswerColour(-1);
  EXPECT_EQ(ui::ChooseColour(nullptr, 0x808080, custom), -1);
  EXPECT_EQ(ui::ChooseColour(nullptr, 0x808080, custom), -1);
  EXPECT_EQ(custom[3], gfx::Rgb(1, 2, 3));

  ui::testing::AnswerFolder("/home/plantillas");
  ui::testing::AnswerFolder("/home/otras/");
  EXPECT_EQ(ui::ChooseFolder(nullptr, "Carpeta"), "/home/plantillas/");
  EXPECT_EQ(ui::ChooseFolder(nullptr, "Carpeta"), "/home/otras/");
  EXPECT_EQ(ui::ChooseFolder(nullptr, "Carpeta"), "");

  ui::FontChoice choice{"Arial", 10, 0, 0};
  ui::testing::AnswerFont(true, {"Times New Roman", 14, gfx::kBold, 0});
  ui::testing::AnswerFont(false);
  EXPECT_TRUE(ui::ChooseFont(nullptr, choice));
  EXPECT_EQ(choice.face, "Times New Roman");
  EXPECT_EQ(choice.points, 14);
  EXPECT_EQ(choice.styleFlags, gfx::kBold);
  EXPECT_FALSE(ui::ChooseFont(nullptr, choice));
  EXPECT_EQ(choice.face, "Times New Roman");  // cancelled: unchanged
}

TEST_F(UiTest, StartApplicationWithAnApplicationRunning) {
  int argc = 1;
  char name[] = "ui_tests";
  char* argv[] = {name, nullptr};
  EXPECT_TRUE(ui::StartApplication(argc, argv));
}

TEST_F(UiTest, SystemColoursAreColours) {
  for (ui::SystemColour c : {ui::SystemColour::Highlight, ui::SystemColour::HighlightText, ui::SystemColour::Window,
                             ui::SystemColour::WindowText, ui::SystemColour::ButtonFace}) {
    gfx::Colour v = ui::SystemColourOf(c);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 0xFFFFFF);
  }
  EXPECT_NE(ui::SystemColourOf(ui::SystemColour::Highlight), ui::SystemColourOf(ui::SystemColour::Window));
}

// Shown for real, each message box and chooser is kept above the window it belongs to: its
// owner's, or the main window's when it has no owner.
TEST_F(UiTest, MessageBoxesAndChoosersAreKeptAboveTheWindowTheyBelongTo) {
  ui::testing::End();
  ui::DialogTemplate mainTemplate = SampleTemplate("Veluna");
  mainTemplate.minimiseBox = true;
  ui::Window main = ui::ShowModeless(mainTemplate, nullptr, RecordingProc);
  ui::Window dialog = ui::ShowModeless(SampleTemplate("Etiqueta esquinas"), nullptr, RecordingProc);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(dialog, nullptr);
  std::array<gfx::Colour, 16> custom{};
  ui::FontChoice font;
  ui::FileDialogSpec spec;
  spec.title = "Leer Documento";
  struct Case {
    const char* name;
    std::function<void(ui::Window owner)> show;
  };
  const Case cases[] = {
      {"message box",
       [](ui::Window owner) { ui::MessageBox(owner, "Fichero borrado ...", "Vozurivudoz", ui::Buttons::Ok); }},
      {"file", [&](ui::Window owner) { ui::ChooseFile(owner, spec); }},
      {"colour", [&](ui::Window owner) { ui::ChooseColour(owner, 0x808080, custom); }},
      {"folder", [](ui::Window owner) { ui::ChooseFolder(owner, "Carpeta"); }},
      {"font", [&](ui::Window owner) { ui::ChooseFont(owner, font); }},
  };
  for (const Case& c : cases) {
    for (ui::Window owner : {dialog, static_cast<ui::Window>(nullptr)}) {
      SCOPED_TRACE(std::string(c.name) + (owner ? " with owner" : " without owner"));
      QWindow* above = nullptr;
      bool shown = false;
      // Runs inside the chooser's own loop, once it is shown, and cancels it.
      QTimer::singleShot(0, [&] {
        auto* shownDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shownDialog) return;
        shown = true;
        above = shownDialog->windowHandle() ? shownDialog->windowHandle()->transientParent() : nullptr;
        shownDialog->reject();
      });
      c.show(owner);
      EXPECT_TRUE(shown);
      EXPECT_EQ(above, (owner ? dialog : main)->widget->windowHandle());
    }
  }
  ui::DestroyWindow(dialog);
  ui::DestroyWindow(main);
}

// Shown for real, a chooser opens over the dialog it belongs to: centred on it where the screen
// has room, and else from the dialog's corner, never pushed into the screen's corner away from
// a small dialog that stands near it (as the link dialog does).
TEST_F(UiTest, ChoosersOpenOverTheDialogTheyBelongTo) {
  ui::testing::End();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ui::DialogTemplate smallTemplate = PixelTemplate("Base de Datos Vinculada", 200, 60, {});
  smallTemplate.x = smallTemplate.y = 20;
  ui::Window small = ui::ShowModeless(smallTemplate, nullptr, RecordingProc);
  // Any chooser fits over this one centred.
  ui::Window large =
      ui::ShowModeless(PixelTemplate("Etiqueta esquinas", area.width() - 40, area.height() - 80, {}), nullptr,
                       RecordingProc);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  std::array<gfx::Colour, 16> custom{};
  ui::FontChoice font;
  struct Case {
    const char* name;
    std::function<void(ui::Window owner)> show;
  };
  const Case cases[] = {
      {"file", [](ui::Window owner) { ui::ChooseFile(owner, {}); }},
      {"colour", [&](ui::Window owner) { ui::ChooseColour(owner, 0x808080, custom); }},
      {"folder", [](ui::Window owner) { ui::ChooseFolder(owner, "Elige Carpeta a ver ..."); }},
      {"font", [&](ui::Window owner) { ui::ChooseFont(owner, font); }},
  };
  for (const Case& c : cases) {
    for (ui::Window owner : {small, large}) {
      SCOPED_TRACE(std::string(c.name) + (owner == small ? " over the small dialog" : " over the large one"));
      QRect shownAt;
      // Runs inside the chooser's own loop, once it is shown, and cancels it.
      QTimer::singleShot(0, [&] {
        auto* shownDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shownDialog) return;
        shownAt = shownDialog->frameGeometry();
        shownDialog->reject();
      });
      c.show(owner);
      ASSERT_TRUE(shownAt.isValid());
      const QRect ownerAt = owner->widget->frameGeometry();
      EXPECT_TRUE(area.contains(shownAt)) << shownAt.x() << "," << shownAt.y();
      if (owner == small) {
        // Centred, it would cross the screen's top and left edges.
        ASSERT_LT(ownerAt.center().x() - shownAt.width() / 2, area.left());
        ASSERT_LT(ownerAt.center().y() - shownAt.height() / 2, area.top());
        EXPECT_EQ(shownAt.topLeft(), ownerAt.topLeft());
      } else {
        EXPECT_LE(std::abs(shownAt.center().x() - ownerAt.center().x()), 50);
        EXPECT_LE(std::abs(shownAt.center().y() - ownerAt.center().y()), 50);
      }
    }
  }
  ui::DestroyWindow(small);
  ui::DestroyWindow(large);
}

// What the fields held beyond 1252 when they were read is told in one box, each character
// once. A field the user types into again has lost nothing; one the program sets keeps what it
// lost, as its new text holds the "?".
TEST_F(UiTest, CharactersLostByTheFieldsAreToldOnceEach) {
  ui::Window d = ui::ShowModeless(SampleTemplate(), nullptr, RecordingProc);
  ASSERT_NE(d, nullptr);
  const auto tell = [d] { return ui::TellCharactersLost(d, "Perdidos: ", " ...", "Vozurivudoz"); };
  EXPECT_FALSE(tell());
  ui::testing::TypeText(d, kEdit, u"\u03A9 y \u4E2D\u03A9");
  ui::testing::TypeText(d, kMemo, u"\u0151\r\n\u03A9\U0001F600");
  ui::testing::TypeText(d, kCombo, u"\u0152 \u20AC");
  ui::testing::TypeText(d, kDigits, u"12");
  // Typed, not read yet: nothing is lost so far.
  EXPECT_FALSE(tell());
  EXPECT_EQ(ui::Text(d, kEdit), "? y ??");
  EXPECT_EQ(ui::Text(d, kEdit), "? y ??");
  EXPECT_EQ(ui::Text(d, kMemo), "?\r\n??");
  EXPECT_EQ(ui::Text(d, kCombo), "\x8C \x80");
  EXPECT_TRUE(tell());
  const auto& shown = ui::testing::MessagesShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].utf8, "Perdidos: \xCE\xA9 \xE4\xB8\xAD \xC5\x91 \xF0\x9F\x98\x80 ...");
  EXPECT_EQ(shown[0].text, "Perdidos: ? ? ? ? ...");
  EXPECT_EQ(shown[0].title, "Vozurivudoz");

  ui::testing::TypeText(d, kEdit, "y");
  ui::SetText(d, kMemo, ui::Text(d, kMemo));
  EXPECT_EQ(ui::Text(d, kEdit), "y");
  EXPECT_TRUE(tell());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].utf8, "Perdidos: \xC5\x91 \xCE\xA9 \xF0\x9F\x98\x80 ...");
  ui::testing::TypeText(d, kMemo, "");
  EXPECT_FALSE(tell());
  EXPECT_EQ(shown.size(), 2u);

  // Fields the program fills anew after telling forget what they lost.
  ui::testing::TypeText(d, kEdit, u"\u03A9");
  EXPECT_EQ(ui::Text(d, kEdit), "?");
  ui::ForgetCharactersLost(d);
  EXPECT_FALSE(tell());
  EXPECT_EQ(shown.size(), 2u);
  ui::DestroyWindow(d);
}

// Characters from elsewhere than the fields (a file's) are told as the fields' are.
TEST_F(UiTest, CharactersAreListedBetweenTwoTexts) {
  ui::TellCharacters(nullptr, "Perdidos: ", u"\u03A9\U0001F600\u4E2D", " ...", "Vozurivudoz");
  ui::TellCharacters(nullptr, "Ninguno", u"", "", "Vozurivudoz");
  const auto& shown = ui::testing::MessagesShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].utf8, "Perdidos: \xCE\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD ...");
  EXPECT_EQ(shown[0].title, "Vozurivudoz");
  EXPECT_EQ(shown[1].utf8, "Ninguno");
}

// Shown for real, the choosers open on a folder of any name and give back the very file or
// folder the user picked, whatever characters its name holds.
TEST_F(UiTest, ChoosersTakeAndGiveNamesBeyond1252Whole) {
  ui::testing::End();
  const std::string folder = testenv::Folder() + "Datos \xE6\xBC\xA2\xF0\x9F\x98\x80/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "Copia \xE6\xBC\xA2.qorvex") << "x";
  const std::string escapedFolder = testenv::Folder() + "Datos \x81" "6F22\x81\x81" "1F600\x81/";

  ui::FileDialogSpec spec;
  spec.initialFolder = escapedFolder;
  spec.initialName = "Copia \x81" "6F22\x81.qorvex";
  spec.filters = {{"Documento", "*.qorvex"}};
  spec.mustExist = true;
  QString shownFolder;
  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    shownFolder = chooser->directory().absolutePath() + QLatin1Char('/');
    // A chooser on a file that is not there would ask about it, and wait.
    const QStringList picked = chooser->selectedFiles();
    if (!picked.isEmpty() && QFileInfo::exists(picked.first()))
      static_cast<QDialog*>(chooser)->accept();
    else
      chooser->reject();
  });
  EXPECT_EQ(ui::ChooseFile(nullptr, spec), escapedFolder + "Copia \x81" "6F22\x81.qorvex");
  EXPECT_EQ(shownFolder.toStdString(), folder);

  QTimer::singleShot(0, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser) return;
    chooser->setDirectory(QString::fromStdString(folder));
    static_cast<QDialog*>(chooser)->accept();
  });
  EXPECT_EQ(ui::ChooseFolder(nullptr, "Elige Carpeta a ver ..."), escapedFolder);
}

// A title and a message show a name as it is, and the title reads back as it was set; the test
// driver answers the choosers with the system's own names as a user picks them.
TEST_F(UiTest, TitlesAndMessagesShowNamesAsTheyAre) {
  ui::Window d = ui::ShowModeless(SampleTemplate(), nullptr, RecordingProc);
  ASSERT_NE(d, nullptr);
  ui::SetCaption(d, "Relleno \x81" "6F22\x81 a\xF1o.qorvex");
  EXPECT_EQ(ui::testing::ShownCaption(d), "Relleno \xE6\xBC\xA2 a\xC3\xB1o.qorvex");
  EXPECT_EQ(ui::Caption(d), "Relleno \x81" "6F22\x81 a\xF1o.qorvex");
  ui::DestroyWindow(d);

  ui::MessageBox(nullptr, "No puedo leer <caf\x81XE9\x81 \x81" "1F600\x81>", "Vozurivudoz", ui::Buttons::Ok);
  ASSERT_EQ(ui::testing::MessagesShown().size(), 1u);
  EXPECT_EQ(ui::testing::MessagesShown()[0].utf8, "No puedo leer <caf\xEF\xBF\xBD \xF0\x9F\x98\x80>");

  ui::testing::AnswerSystemFile("/tmp/Copia \xE5\xAD\x97.qorvex");
  ui::testing::AnswerSystemFolder("/tmp/Datos \xE6\xBC\xA2");
  ui::testing::AnswerSystemFile("/tmp/a\xC3\xB1o");
  ui::FileDialogSpec spec;
  spec.save = true;
  spec.defaultExtension = "qorvex";
  EXPECT_EQ(ui::ChooseFile(nullptr, spec), "/tmp/Copia \x81" "5B57\x81.qorvex");
  EXPECT_EQ(ui::ChooseFolder(nullptr, "Elige Carpeta a ver ..."), "/tmp/Datos \x81" "6F22\x81/");
  EXPECT_EQ(ui::ChooseFile(nullptr, spec), "/tmp/a\xF1o.qorvex");
}
