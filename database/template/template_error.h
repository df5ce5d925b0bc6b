// How a template run stops: every error of the language carries the message the user sees,
// and the run that catches it shows the message and ends, leaving the program running.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace templates {

class TemplateError : public std::runtime_error {
 public:
  explicit TemplateError(const std::string& message, std::u16string characters = {})
      : std::runtime_error(message), characters_(std::move(characters)) {}
  // Characters listed after the message: those of the script the program's text cannot hold,
  // which only the window layer can show.
  const std::u16string& characters() const { return characters_; }

 private:
  std::u16string characters_;
};

// The message of an arithmetic operation that has no number for its result (an overflow, a
// division by zero, the root of a negative number).
inline constexpr const char* kInvalidArithmetic =
    "Error en la plantilla: operacion aritmetica no valida ...";

// The message of a script holding characters 1252 has not; they follow it.
inline constexpr const char* kCharactersNotUsable =
    "La plantilla tiene caracteres que no se pueden usar: ";

}  // namespace templates
