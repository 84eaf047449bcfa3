/*
 * Turns a typed title or password into what the image can hold. Titles are repaired silently,
 * while passwords are only judged: CheckPassword finds the first problem and PasswordError puts it
 * into words. DefaultPassword applies the same check to the environment's value.
 */
#include "rom/rom_options.h"

#include <cstdlib>

#include "rom/password_alphabet.h"

namespace cartfolio {

namespace {

bool IsTitleChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; }

}  // namespace

std::string DefaultPassword() {
  const char* fromEnv = std::getenv(kDefaultPasswordVariable);
  if (fromEnv != nullptr) {
    std::string_view candidate(fromEnv);
    // CheckPassword sets no lower length limit, so the nine is tested here; an empty optional
    // means no problem was found.
    if (candidate.size() == 9 && !CheckPassword(candidate)) return std::string(candidate);
  }
  return kBuiltInPassword;
}

std::string CleanTitle(std::string_view typed) {
  // The cut counts bytes, and a shorter title stays short. A two-byte UTF-8 character becomes two
  // spaces, or one if the cut splits it.
  std::string title(typed.substr(0, CARTFOLIO_TITLE_BYTES));
  for (char& c : title) {
    if (!IsTitleChar(c)) c = ' ';
  }
  return title;
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::optional<PasswordProblem> CheckPassword(std::string_view password) {
  for (size_t i = 0; i < password.size(); ++i) {
    // Code 0 marks a character outside the alphabet. Characters are tested before length, so an
    // overlong password with a bad character reports BadCharacter.
    if (cartfolio_password_code(password[i]) != 0) continue;
    // A UTF-8 character's continuation bytes (10xxxxxx) go with its lead byte.
    size_t end = i + 1;
    while (end < password.size() && (static_cast<unsigned char>(password[end]) & 0xC0) == 0x80) ++end;
    return PasswordProblem{PasswordProblem::Kind::BadCharacter, std::string(password.substr(i, end - i)), i};
  }
  // The picture table has room for twelve codes only.
  if (password.size() > CARTFOLIO_PASSWORD_MAX) return PasswordProblem{PasswordProblem::Kind::TooLong, {}, 0};
  return std::nullopt;
}

Error PasswordError(const PasswordProblem& problem) {
  if (problem.kind == PasswordProblem::Kind::TooLong) {
    return MakeError("the password is longer than " + std::to_string(CARTFOLIO_PASSWORD_MAX) + " characters",
                     ErrorCode::InvalidInput);
  }
  return MakeError("the password holds \"" + problem.character + "\" at byte " + std::to_string(problem.offset + 1) +
                       "; it may hold only A-Z and 0-9",
                   ErrorCode::InvalidInput);
}

}  // namespace cartfolio
