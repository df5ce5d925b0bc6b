// What the libraries below report, shown to the user: the refusals and "Err: ..." texts the page
// library and the cores return as values, each in a message box titled kMessageTitle.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui.h"

// The text in a message box titled kMessageTitle with an OK button; an empty text shows none.
void ShowMessageIfAny(std::string_view text);
// Each text in its own box, in their order; an empty text shows none.
void ShowMessages(const std::vector<std::string>& texts);
// The text in a message box titled kMessageTitle with an OK button, over `owner`.
void Tell(ui::Window owner, std::string_view text);
// As Tell, with characters 1252 has not (which only the window layer can show) listed after
// the text, a blank between them.
void Tell(ui::Window owner, std::string_view text, std::u16string_view characters);
// Says which characters typed into the dialog's fields could not be kept (1252 has none of them,
// and they were stored as "?"), when any could not; one box for the whole dialog.
void TellCharactersLost(ui::Window dialog);
// Says so of characters read from a file, in the same words; nothing when there are none.
void TellCharactersLost(ui::Window owner, std::u16string_view characters);
