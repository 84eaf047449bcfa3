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

// Shown when a password holds anything but A-Z and 0-9.
inline constexpr const char* kPasswordCharsMessage = "错误: 密码只能使用 字母[A-Z] 和 数字[0-9]";
inline constexpr const char* kPasswordLengthMessage = "错误: 密码不能超过 12 个字符";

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

// Checks a password (whether or not it is enabled): InvalidInput with the
// message to show when it is not acceptable.
Status CheckPassword(std::string_view password);

}  // namespace cartfolio
