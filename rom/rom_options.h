// The ROM's internal title and its optional password.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "rom/album_layout.h"
#include "rom/header_logo.h"
#include "rom/password_alphabet.h"

namespace cartfolio {

inline constexpr const char* kStartTitle = "PICTURES";
inline constexpr const char* kBuiltInPassword = "CARTFOLIO";
inline constexpr const char* kDefaultPasswordVariable = "CARTFOLIO_DEFAULT_PASSWORD";

// The password offered until the user types another: the environment's
// CARTFOLIO_DEFAULT_PASSWORD when it is nine valid characters, else CARTFOLIO.
std::string DefaultPassword();

struct RomOptions {
  std::string title = kStartTitle;
  bool passwordEnabled = false;
  std::string password = DefaultPassword();
  // A logo area for the header, copied from an image the user owns; none
  // keeps the viewer's (empty) one.
  std::optional<HeaderLogo> logo;
};

// The title as the options dialog stores it: its first 12 bytes, every byte
// that is not A-Z, 0-9 or a space replaced by a space. Not padded.
std::string CleanTitle(std::string_view typed);

// Upper-cases ASCII letters, as the dialog's edits do while typing.
std::string UpperCaseAscii(std::string_view text);

// What makes a password one the viewer cannot take; each front end words it.
struct PasswordProblem {
  enum class Kind { BadCharacter, TooLong };
  Kind kind;
  // BadCharacter: the first character that is not A-Z or 0-9 (all the bytes
  // of a UTF-8 character) and its byte offset in the password.
  std::string character;
  size_t offset = 0;
};

// Checks a password (whether or not it is enabled): what is wrong with it,
// or nothing when the viewer can take it.
std::optional<PasswordProblem> CheckPassword(std::string_view password);

// The problem as an error of the core, in English, for the album build's
// own last check.
Error PasswordError(const PasswordProblem& problem);

}  // namespace cartfolio
