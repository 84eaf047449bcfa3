/*
 * Checks how a typed title and password are handled before they go into a ROM, and where the
 * default password comes from. A title is changed to fit, while a password is refused with the
 * kind of problem and, for a bad character, that character and its byte offset. The default
 * depends on an environment variable, which the fixture clears after its test.
 */
#include "rom/rom_options.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace cartfolio {
namespace {

// A replaced byte keeps its place, so MY-ALBUM.1 stays ten bytes long and a three-byte UTF-8
// character becomes three spaces.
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
  for (const auto& c : cases) EXPECT_EQ(CleanTitle(c.typed), c.stored) << c.typed;
}

TEST(RomOptionsTitle, TypedLowerCaseIsStoredAsCapitals) {
  EXPECT_EQ(CleanTitle(UpperCaseAscii("my pics 2")), "MY PICS 2");
}

TEST(RomOptionsPassword, OnlyLettersAndDigitsUpToTwelvePass) {
  using Kind = PasswordProblem::Kind;
  const struct {
    const char* password;
    std::optional<Kind> problem;
    const char* character;  // the first one refused
    // Counted in bytes from zero. A TooLong problem leaves it at 0 and the character empty.
    size_t offset;
  } cases[] = {
      {"CARTFOLIO", std::nullopt, "", 0},
      {"", std::nullopt, "", 0},
      {"A1B2C3D4E5F6", std::nullopt, "", 0},
      {"AB-C", Kind::BadCharacter, "-", 2},
      {"abc", Kind::BadCharacter, "a", 0},
      {"AB C", Kind::BadCharacter, " ", 2},
      {"A\xe5\xaf\x86" "B", Kind::BadCharacter, "\xe5\xaf\x86", 1},  // a whole UTF-8 character
      {"A1B2C3D4E5F6G", Kind::TooLong, "", 0},
      {"A1B2C3D4E5F6-", Kind::BadCharacter, "-", 12},  // the character is said first
  };
  for (const auto& c : cases) {
    const std::optional<PasswordProblem> problem = CheckPassword(c.password);
    ASSERT_EQ(problem.has_value(), c.problem.has_value()) << c.password;
    if (!problem) continue;
    EXPECT_EQ(problem->kind, *c.problem) << c.password;
    EXPECT_EQ(problem->character, c.character) << c.password;
    EXPECT_EQ(problem->offset, c.offset) << c.password;
    EXPECT_EQ(PasswordError(*problem).code, ErrorCode::InvalidInput) << c.password;
  }
}

// Environment variables belong to the whole process, so a value left set here would reach later
// tests that make a RomOptions.
class DefaultPasswordTest : public ::testing::Test {
 protected:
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
    // A RomOptions made after the change has the new value, so the default is taken at
    // construction and not once per run.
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
