/*
 * Checks that a console logo can be read from the front of a cartridge image and carried into a
 * composed one. OwnedImage builds a header that passes, while the refusal cases each present a
 * header with something wrong. The bytes go through a temporary file to ReadHeaderLogo, which
 * yields either the logo or an error whose message, code or file name is compared.
 */
#include "rom/header_logo.h"

#include <gtest/gtest.h>

#include "rom/rom_layout.h"
#include "tests/support/case_names.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

// The front of an image whose header a console checks: a logo of our own
// pattern (not any real logo) and a right complement byte.
std::vector<uint8_t> OwnedImage(size_t size = 0x200) {
  std::vector<uint8_t> image(size, 0);
  for (size_t i = 0; i < kLogoBytes; ++i) image[kLogoRomOffset + i] = static_cast<uint8_t>(0x30 + i);
  // The complement is taken over header bytes from 0xA0 on, this one among them, so it has to be
  // in place before the next line computes the sum.
  image[0xB2] = 0x96;
  image[kHeaderComplementRomOffset] = HeaderComplement(image.data());
  return image;
}

TEST(HeaderLogo, IsTakenFromAnImageWhoseHeaderChecks) {
  fixtures::TempDir dir;
  const std::vector<uint8_t> owned = OwnedImage();
  fixtures::WriteBytes(dir / "owned.gba", owned);
  const Result<HeaderLogo> logo = ReadHeaderLogo(dir / "owned.gba");
  ASSERT_TRUE(logo.ok()) << logo.message();
  EXPECT_TRUE(std::equal(logo->begin(), logo->end(), owned.begin() + kLogoRomOffset));

  // It lands in the album's header, whose complement byte is made right again.
  RomOptions options;
  options.logo = *logo;
  const Result<std::vector<uint8_t>> image = ComposeRomImage(fixtures::StandInViewer(), options, {});
  ASSERT_TRUE(image.ok()) << image.message();
  EXPECT_TRUE(std::equal(logo->begin(), logo->end(), image->begin() + kLogoRomOffset));
  EXPECT_TRUE(LogoAreaFilled(image->data()));
  EXPECT_EQ((*image)[kHeaderComplementRomOffset], HeaderComplement(image->data()));
}

struct Refused {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* says;
};

class HeaderLogoRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(HeaderLogoRefusal, SaysWhy) {
  fixtures::TempDir dir;
  fixtures::WriteBytes(dir / "image.gba", GetParam().bytes);
  const Result<HeaderLogo> logo = ReadHeaderLogo(dir / "image.gba");
  ASSERT_FALSE(logo.ok());
  // Matching a fragment tells the refusals apart and leaves the rest of the wording free to
  // change.
  EXPECT_NE(logo.message().find(GetParam().says), std::string::npos) << logo.message();
  EXPECT_EQ(logo.error().file, dir / "image.gba");
}

std::vector<uint8_t> WrongComplement() {
  std::vector<uint8_t> image = OwnedImage();
  // Flipping the lowest bit moves the value by one, so the byte is wrong whatever the header
  // holds.
  image[kHeaderComplementRomOffset] ^= 1;
  return image;
}

std::vector<uint8_t> EmptyLogo() {
  std::vector<uint8_t> image(0x200, 0);
  // With the complement byte right, the zeroed logo area is what remains to refuse.
  image[kHeaderComplementRomOffset] = HeaderComplement(image.data());
  return image;
}

INSTANTIATE_TEST_SUITE_P(
    Images, HeaderLogoRefusal,
    ::testing::Values(Refused{"ShorterThanAHeader", std::vector<uint8_t>(100, 1), "shorter than a cartridge header"},
                      Refused{"WrongComplementByte", WrongComplement(), "complement byte"},
                      Refused{"EmptyLogoArea", EmptyLogo(), "logo area is empty"}),
    fixtures::CaseName());

TEST(HeaderLogo, AMissingFileIsNamed) {
  const Result<HeaderLogo> logo = ReadHeaderLogo("/nonexistent/owned.gba");
  ASSERT_FALSE(logo.ok());
  EXPECT_EQ(logo.code(), ErrorCode::NotFound);
}

}  // namespace
}  // namespace cartfolio
