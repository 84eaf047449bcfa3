/*
 * Checks the rules for what a user may enter as title and password, and the values that options
 * start with. Titles are repaired without complaint, while passwords are accepted or refused with
 * a message. The default password depends on an environment variable, so the tests that set it
 * share a fixture that clears it again.
 */
#include "rom/rom_options.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace cartfolio {
namespace {

TEST(RomOptionsTitle, KeepsTwelveBytesAndTurnsOtherCharactersIntoSpaces) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"PICTURES", "PICTURES"},
      {"MY-ALBUM.1", "MY ALBUM 1"},
      {"", ""},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"},
      {"ab", "  "},             // lower case only arrives upper-cased (below)
      {"\xe5\x9b\xbe", "   "},  // every byte of a UTF-8 character
  };
  // The cut is made in bytes, and each replaced byte becomes one space, so a three-byte character
  // takes three of the twelve places.
  for (const auto& c : cases) EXPECT_EQ(CleanTitle(c.typed), c.stored) << c.typed;
}

TEST(RomOptionsTitle, TypedLowerCaseIsStoredAsCapitals) {
  EXPECT_EQ(CleanTitle(UpperCaseAscii("my pics 2")), "MY PICS 2");
}

TEST(RomOptionsPassword, OnlyLettersAndDigitsUpToTwelvePass) {
  const char* const kChars = "错误: 密码只能使用 字母[A-Z] 和 数字[0-9]";
  const struct {
    const char* password;
    const char* message;
  } cases[] = {
      {"CARTFOLIO", ""},
      {"", ""},
      {"A1B2C3D4E5F6", ""},
      {"AB-C", kChars},
      {"abc", kChars},
      {"AB C", kChars},
      {"A1B2C3D4E5F6G", kPasswordLengthMessage},
  };
  for (const auto& c : cases) {
    const Status checked = CheckPassword(c.password);
    // An empty message in the table means that the password is accepted.
    EXPECT_EQ(checked.ok(), std::string(c.message).empty()) << c.password;
    if (!checked) {
      EXPECT_EQ(checked.message(), c.message) << c.password;
      EXPECT_EQ(checked.code(), ErrorCode::InvalidInput) << c.password;
    }
  }
}

class DefaultPasswordTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so a value left behind would change the default
  // password in later tests.
  void TearDown() override { ::unsetenv(kDefaultPasswordVariable); }
};

TEST_F(DefaultPasswordTest, ComesFromTheEnvironmentOnlyWhenItIsNineValidCharacters) {
  const struct {
    const char* value;  // nullptr: unset
    const char* expected;
  } cases[] = {
      {nullptr, "CARTFOLIO"},  {"ABCDEFGH1", "ABCDEFGH1"}, {"ABCDEFGH", "CARTFOLIO"},
      {"ABCDEFGH12", "CARTFOLIO"}, {"abcdefgh1", "CARTFOLIO"}, {"ABCDEFGH!", "CARTFOLIO"},
  };
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv(kDefaultPasswordVariable);
    } else {
      ::setenv(kDefaultPasswordVariable, c.value, 1);
    }
    EXPECT_EQ(DefaultPassword(), c.expected) << (c.value ? c.value : "(unset)");
    // The options must follow the variable as it changes from case to case, so the default has to
    // be looked up at each construction and not kept from the first.
    EXPECT_EQ(RomOptions{}.password, c.expected);
  }
}

TEST(RomOptionsStart, TitlePicturesPasswordOff) {
  const RomOptions options;
  EXPECT_EQ(options.title, "PICTURES");
  EXPECT_FALSE(options.passwordEnabled);
}

}  // namespace
}  // namespace cartfolio
