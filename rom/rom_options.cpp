/*
 * Prepares the title and password text for a ROM, cutting or rejecting what the header field and
 * the viewer's code table cannot hold.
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
    if (candidate.size() == 9 && CheckPassword(candidate).ok()) return std::string(candidate);
  }
  return kBuiltInPassword;
}

std::string CleanTitle(std::string_view typed) {
  // The cut counts bytes and comes before the replacement, so a three-byte UTF-8 character turns
  // into up to three spaces.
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

Status CheckPassword(std::string_view password) {
  // Characters are tested before the length, so a long password with a lower-case letter gets the
  // character message. An empty password passes.
  for (char c : password) {
    if (cartfolio_password_code(c) == 0) return MakeError(kPasswordCharsMessage, ErrorCode::InvalidInput);
  }
  // The picture table has room for twelve codes only.
  if (password.size() > CARTFOLIO_PASSWORD_MAX) return MakeError(kPasswordLengthMessage, ErrorCode::InvalidInput);
  return {};
}

}  // namespace cartfolio
