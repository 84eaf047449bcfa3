// The helpers that decoders.h declares for every decoder.
#include "convert/decode/decoders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace cartfolio::decode {

namespace {

// The file's bytes the loader holds during the decode on this thread.
thread_local uint64_t fileBytesHeld = 0;

}  // namespace

// Rounds up to the next whole megabyte of 1,000,000 bytes, so 1,000,001 bytes read as "2 MB" and
// only 0 bytes read as "0 MB".
std::string MegabytesText(uint64_t bytes) { return std::to_string((bytes + 999'999) / 1'000'000) + " MB"; }

uint64_t HeldFileBytes() { return fileBytesHeld; }

// Keeps the count it replaces, so that scopes nested on one thread each put back the outer one's
// value when they end.
FileBytesHeld::FileBytesHeld(uint64_t bytes) : previous_(fileBytesHeld) { fileBytesHeld = bytes; }

FileBytesHeld::~FileBytesHeld() { fileBytesHeld = previous_; }

bool FitsDecodeMemory(uint64_t bytes, const std::string& what, std::string& error) {
  // A total exactly equal to the budget still fits.
  if (fileBytesHeld + bytes <= kDecodeMemoryBudget) return true;
  error = "too large to decode whole in the memory a picture may take (" + what + " takes " + MegabytesText(bytes) +
          (fileBytesHeld > 0 ? " beside the file's " + MegabytesText(fileBytesHeld) : std::string()) + "; at most " +
          MegabytesText(kDecodeMemoryBudget) + " together)";
  return false;
}

uint64_t DecodeMemoryLeft(uint64_t bytes) {
  const uint64_t held = fileBytesHeld + bytes;
  // Compared before subtracting, since the unsigned difference would wrap round to a huge number
  // once the budget is used up.
  return held < kDecodeMemoryBudget ? kDecodeMemoryBudget - held : 0;
}

bool SizeRefused(int64_t width, int64_t height, std::string& error) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (Picture::SizeAllowed(width, height)) {
    // Three bytes a pixel, as 24-bit rows take: 1000x1000 counts as 3,000,000 bytes.
    return !FitsDecodeMemory(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3,
                             "the " + size + " picture", error);
  }
  if (width <= 0 || height <= 0) {
    error = "picture has no pixels (" + size + ")";
  } else {
    error = "picture too large (" + size + "; the limit is " + std::to_string(kMaxPictureSide) +
            " pixels a side and " + std::to_string(kMaxPicturePixels / 1'000'000) + " million pixels)";
  }
  return true;
}

bool SizeRefused(int64_t width, int64_t height, Attempt& result) {
  if (!SizeRefused(width, height, result.error)) return false;
  // A refusal for lack of memory counts as TooLarge too; a picture without pixels keeps the code
  // the attempt already had.
  if (width > 0 && height > 0) result.code = ErrorCode::TooLarge;
  return true;
}

int DpiFromPerInch(double perInch) {
  if (!(perInch >= 1.0) || perInch > 100000.0) return 0;  // also refuses NaN
  return static_cast<int>(std::lround(perInch));
}

// An inch is 0.0254 metres: 2835 per metre gives 72.009, rounded to 72.
int DpiFromPerMetre(double perMetre) { return DpiFromPerInch(perMetre * 0.0254); }

int DpiFromPerCentimetre(double perCentimetre) { return DpiFromPerInch(perCentimetre * 2.54); }

void ApplyDpi(Picture& picture, int dpiX, int dpiY) {
  // Each side falls back by itself, so a file that gives only one resolution keeps it.
  picture.SetDpi(dpiX > 0 ? dpiX : kDefaultDpi, dpiY > 0 ? dpiY : kDefaultDpi);
}

const std::vector<Bgr>& GrayRamp() {
  static const std::vector<Bgr> ramp = [] {
    std::vector<Bgr> r(256);
    for (int i = 0; i < 256; ++i) {
      const auto v = static_cast<uint8_t>(i);
      r[i] = Bgr{v, v, v};
    }
    return r;
  }();
  return ramp;
}

size_t ReadSource(const StreamSource& source, size_t& pos, uint8_t* out, size_t length) {
  // `pos` stays as it is here, because the file keeps its own position.
  if (source.file != nullptr) return std::fread(out, 1, length, source.file);
  // Clamped to what is left: with 10 bytes and `pos` at 8, asking for 4 gives 2, and at the end 0.
  const size_t n = std::min(length, source.size - std::min(pos, source.size));
  std::memcpy(out, source.data + pos, n);
  pos += n;
  return n;
}

bool SourceStartsWith(const StreamSource& source, const uint8_t* signature, size_t length) {
  if (source.file == nullptr) return source.size >= length && std::memcmp(source.data, signature, length) == 0;
  std::vector<uint8_t> head(length);
  const size_t got = std::fread(head.data(), 1, length, source.file);
  // Goes back by the bytes actually read, since a file shorter than the signature gives fewer than
  // `length`; done before comparing, so a mismatch leaves the position restored as well.
  const bool rewound = std::fseek(source.file, -static_cast<long>(got), SEEK_CUR) == 0;
  return rewound && got == length && std::memcmp(head.data(), signature, length) == 0;
}

// `bgr` must have room for three bytes for each of the `width` indices.
void WidenIndices(const uint8_t* indices, int width, const std::vector<Bgr>& palette, uint8_t* bgr) {
  for (int x = 0; x < width; ++x, bgr += 3) {
    const uint8_t i = indices[x];
    const Bgr c = i < palette.size() ? palette[i] : Bgr{};
    bgr[0] = c.b;
    bgr[1] = c.g;
    bgr[2] = c.r;
  }
}

}  // namespace cartfolio::decode
