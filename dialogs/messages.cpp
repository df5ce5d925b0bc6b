/*
 * Wraps the window layer's message boxes so that every report carries kMessageTitle. Plain texts
 * go out with an OK button. Characters that could not be kept are listed through
 * ui::TellCharacters or ui::TellCharactersLost, between the same two fixed phrases.
 */
#include "dialogs/messages.h"

#include "page/shared_helpers.h"

namespace {

// The two phrases that frame a lost-characters report; both TellCharactersLost overloads use them,
// so a dialog's fields and a file's text are reported in the same words.
constexpr std::string_view kCharactersLost = "No se pueden guardar estos caracteres: ";
constexpr std::string_view kChangedToQuestionMarks = "\r\nSe han cambiado por \"?\" ...";

}  // namespace

void ShowMessageIfAny(std::string_view text) {
  if (!text.empty()) Tell(nullptr, text);
}

void ShowMessages(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) ShowMessageIfAny(text);
}

void Tell(ui::Window owner, std::string_view text) {
  ui::MessageBox(owner, text, kMessageTitle, ui::Buttons::Ok);
}

void Tell(ui::Window owner, std::string_view text, std::u16string_view characters) {
  ui::TellCharacters(owner, text, characters, "", kMessageTitle);
}

void TellCharactersLost(ui::Window dialog) {
  ui::TellCharactersLost(dialog, kCharactersLost, kChangedToQuestionMarks, kMessageTitle);
}

void TellCharactersLost(ui::Window owner, std::u16string_view characters) {
  if (!characters.empty())
    ui::TellCharacters(owner, kCharactersLost, characters, kChangedToQuestionMarks, kMessageTitle);
}
