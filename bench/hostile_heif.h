// Hostile HEIF files for bench/hostile_budget, put together from files
// libheif itself encodes: grids of one tile repeated (a picture of any size
// from a few hundred kilobytes, at 8 or 10 bits), and a picture whose boxes
// declare far less than its coded stream holds (libheif does not compare
// the two).
#pragma once

#include <string>
#include <vector>

#include "tests/support/phone_fixtures.h"

namespace cartfolio::bench {

struct HostileHeif {
  std::string name;
  std::vector<uint8_t> bytes;
};

inline std::vector<HostileHeif> MakeHostileHeifs() {
  using fixtures::MakeHeif;
  using fixtures::MakeHeifGrid;
  using fixtures::PhonePicture;
  std::vector<HostileHeif> files;
  // 100 megapixels of 512 x 512 tiles: smooth ones, and grain coded at the
  // highest quality, the most work a pixel for the decoders.
  PhonePicture smooth;
  smooth.width = smooth.height = 512;
  PhonePicture grain = smooth;
  grain.noise = 60;
  grain.quality = 100;
  files.push_back({"grid-100mp-smooth.heic", MakeHeifGrid(MakeHeif(smooth), 20, 20, 10000, 10000)});
  files.push_back({"grid-100mp-grain.heic", MakeHeifGrid(MakeHeif(grain), 20, 20, 10000, 10000)});
  files.push_back({"grid-100mp-grain.avif", MakeHeifGrid(MakeHeif(grain, true), 20, 20, 10000, 10000)});
  // 10-bit samples, which libheif holds in 16-bit planes: 600 MB at 100
  // megapixels.
  PhonePicture deep = smooth;
  deep.bitDepth = 10;
  files.push_back({"grid-100mp-10-bit.heic", MakeHeifGrid(MakeHeif(deep), 20, 20, 10000, 10000)});
  // 16384 x 16384 coded, 64 x 64 declared: a quarter of a megabyte.
  PhonePicture large;
  large.width = large.height = 16384;
  large.quality = 50;
  files.push_back({"16384-declared-64.heic", fixtures::WithDeclaredSize(MakeHeif(large), 64, 64)});
  return files;
}

}  // namespace cartfolio::bench
