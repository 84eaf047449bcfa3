// The loader: finds the format from the content and runs its decoder.
#include "convert/picture_loader.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "base/whole_file.h"
#include "convert/decode/decoders.h"
#include "convert/picture_orientation.h"

namespace cartfolio {

namespace {

using decode::Verdict;
using Decoder = Verdict (*)(const uint8_t*, size_t, decode::Attempt&);
using HeadCheck = bool (*)(const uint8_t*, size_t);

// Every format read, in one place: how its files start, its decoder, and
// the most a file of it may hold.
struct DecoderEntry {
  PictureFormat format;
  // Whether a file's first kFormatHeadBytes may start the format; a file
  // that starts none is refused before the rest is read.
  HeadCheck mayStart;
  Decoder decode;
  // A strong signature (magic bytes) identifies the format for certain: when
  // such a decoder recognises its signature but fails, its error is the
  // answer, and the weaker decoders are not tried on the content.
  bool strongSignature;
  // The most bytes a file of the format is read up to.
  uint64_t mostFileBytes;
};

// Uncompressed at 32 bits a pixel, the deepest a bitmap stores, with its
// headers and colour table; run-length coding never takes more.
constexpr uint64_t kMostBmpBytes = kMaxPicturePixels * 4 + (uint64_t{64} << 10);
// One bit a pixel and the few bytes of the header.
constexpr uint64_t kMostWbmpBytes = kMaxPicturePixels / 8 + 16;

// Tried in this order: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX,
// WBMP, WMF, then WebP, HEIC and AVIF. The strong signatures do not overlap
// one another, and the weak decoders' header checks refuse every strong
// signature, so the first decoder that accepts the content is the same as
// in a plain trial in order.
constexpr DecoderEntry kDecoders[] = {
    {PictureFormat::Bmp, decode::MayStartBmp, decode::DecodeBmp, true, kMostBmpBytes},
    {PictureFormat::Jpeg, decode::MayStartJpeg, decode::DecodeJpeg, true, kMaxPictureFileBytes},
    {PictureFormat::Ico, decode::MayStartIco, decode::DecodeIco, true, kMaxPictureFileBytes},
    {PictureFormat::Gif, decode::MayStartGif, decode::DecodeGif, true, kMaxPictureFileBytes},
    {PictureFormat::Png, decode::MayStartPng, decode::DecodePng, true, kMaxPictureFileBytes},
    {PictureFormat::Tiff, decode::MayStartTiff, decode::DecodeTiff, true, kMaxPictureFileBytes},
    {PictureFormat::Tga, decode::MayStartTga, decode::DecodeTga, false, kMaxPictureFileBytes},
    {PictureFormat::Pcx, decode::MayStartPcx, decode::DecodePcx, false, kMaxPictureFileBytes},
    {PictureFormat::Wbmp, decode::MayStartWbmp, decode::DecodeWbmp, false, kMostWbmpBytes},
    {PictureFormat::Wmf, decode::MayStartWmf, decode::DecodeWmf, true, kMaxPictureFileBytes},
    {PictureFormat::Webp, decode::MayStartWebp, decode::DecodeWebp, true, kMaxPictureFileBytes},
    {PictureFormat::Heic, decode::MayStartHeif, decode::DecodeHeic, true, kMaxPictureFileBytes},
    {PictureFormat::Avif, decode::MayStartHeif, decode::DecodeAvif, true, kMaxPictureFileBytes},
};
static_assert(kMostBmpBytes <= kMaxPictureFileBytes);

constexpr const char* kUnrecognised = "unrecognised picture format";
constexpr const char* kEmpty = "the file is empty";

// Whether the quarter turn upright, which makes a second picture, fits in
// the decode's memory beside the first (as its buffer holds it: a WebP
// decoded with alpha keeps the room of its 4-byte pixels).
bool TurnFits(decode::Attempt& result) {
  if (!OrientationSwapsSides(result.orientation)) return true;
  const std::vector<uint8_t>& pixels = result.picture.Data();
  return decode::FitsDecodeMemory(uint64_t{pixels.capacity()} + pixels.size(),
                                  "the picture and its copy turned upright", result.error);
}

// `result` comes in fresh.
Verdict RunDecoder(const DecoderEntry& entry, const uint8_t* data, size_t size, decode::Attempt& result) {
  Verdict verdict;
  try {
    const decode::FileBytesHeld held(size);
    verdict = entry.decode(data, size, result);
    if (verdict == Verdict::Decoded && !TurnFits(result)) verdict = Verdict::Failed;
    // Turned here, inside the guard: the turn needs a second picture's memory.
    if (verdict == Verdict::Decoded) TurnUpright(result.picture, result.orientation);
  } catch (const std::bad_alloc&) {
    result.error = "not enough memory to decode the picture";
    verdict = Verdict::Failed;
  } catch (const std::exception& e) {
    result.error = std::string("decoder failure: ") + e.what();
    verdict = Verdict::Failed;
  } catch (...) {
    result.error = "decoder failure";
    verdict = Verdict::Failed;
  }
  if (verdict == Verdict::Decoded && (!result.error.empty() || !result.picture.IsValid())) {
    if (result.error.empty()) result.error = "the decoder produced no picture";
    verdict = Verdict::Failed;
  }
  if (verdict == Verdict::Failed) {
    if (result.error.empty()) result.error = "cannot decode the picture";
    result.error = std::string(FormatLongName(entry.format)) + ": " + result.error;
    result.picture = Picture{};
  }
  return verdict;
}

LoadResult Refused(PictureFormat format, std::string reason) {
  LoadResult result;
  result.format = format;
  result.status = MakeError(std::move(reason), ErrorCode::Undecodable);
  return result;
}

// A decoder's attempt as the loader's answer.
LoadResult Answer(PictureFormat format, decode::Attempt&& attempt, Verdict verdict) {
  LoadResult result;
  result.format = format;
  result.picture = std::move(attempt.picture);
  result.jpeg = attempt.jpeg;
  result.orientation = KnownOrientation(attempt.orientation);
  if (verdict != Verdict::Decoded) result.status = MakeError(std::move(attempt.error), attempt.code);
  return result;
}

LoadResult TryDecoders(const uint8_t* data, size_t size) {
  std::optional<LoadResult> firstWeakFailure;
  for (const DecoderEntry& entry : kDecoders) {
    decode::Attempt attempt;
    const Verdict verdict = RunDecoder(entry, data, size, attempt);
    if (verdict == Verdict::Decoded) return Answer(entry.format, std::move(attempt), verdict);
    if (verdict == Verdict::Failed) {
      if (entry.strongSignature) return Answer(entry.format, std::move(attempt), verdict);
      if (!firstWeakFailure) firstWeakFailure = Answer(entry.format, std::move(attempt), verdict);
    }
  }
  if (firstWeakFailure) return std::move(*firstWeakFailure);
  return Refused(PictureFormat::Unknown, kUnrecognised);
}

}  // namespace

LoadResult LoadPicture(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return Refused(PictureFormat::Unknown, kEmpty);
  try {
    return TryDecoders(data, size);
  } catch (...) {  // only a failing string copy could get here
    LoadResult result;
    result.status = MakeError("not enough memory to decode the picture");
    return result;
  }
}

std::optional<PictureHeader> ReadHeadersOnly(const uint8_t* data, size_t size) {
  // Each reader looks for its own strong signature, and no format tried
  // before one of these in the loader's order has that signature: the
  // format found is the loader's too.
  PictureHeader header;
  if (decode::ReadBmpSize(data, size, header.width, header.height)) {
    header.format = PictureFormat::Bmp;
  } else if (decode::ReadJpegHeader(data, size, header.width, header.height, header.jpeg)) {
    header.format = PictureFormat::Jpeg;
    header.orientation = header.jpeg.orientation;
    if (OrientationSwapsSides(header.orientation)) std::swap(header.width, header.height);
  } else if (decode::ReadGifSize(data, size, header.width, header.height)) {
    header.format = PictureFormat::Gif;
  } else if (decode::ReadPngSize(data, size, header.width, header.height)) {
    header.format = PictureFormat::Png;
  } else if (decode::ReadWebpHeader(data, size, header.width, header.height, header.orientation)) {
    header.format = PictureFormat::Webp;
    if (OrientationSwapsSides(header.orientation)) std::swap(header.width, header.height);
  } else {
    return std::nullopt;
  }
  return header;
}

Result<PictureHeader> ReadPictureHeader(const uint8_t* data, size_t size) {
  if (std::optional<PictureHeader> header = ReadHeadersOnly(data, size)) return *header;
  // The decoder program reads a HEIF file's size without decoding it.
  if (decode::IsHeif(data, size)) return decode::ReadHeifHeader(data, size);
  PictureHeader header;
  LoadResult loaded = LoadPicture(data, size);
  if (!loaded.ok()) return loaded.error();
  header.format = loaded.format;
  header.width = loaded.picture.Width();
  header.height = loaded.picture.Height();
  header.jpeg = loaded.jpeg;
  header.orientation = loaded.orientation;
  return header;
}

Result<uint64_t> PictureFileLimit(std::span<const uint8_t> head) {
  if (head.empty()) return MakeError(kEmpty, ErrorCode::Undecodable);
  uint64_t limit = 0;
  for (const DecoderEntry& entry : kDecoders) {
    if (entry.mayStart(head.data(), head.size())) limit = std::max(limit, entry.mostFileBytes);
  }
  if (limit == 0) return MakeError(kUnrecognised, ErrorCode::Undecodable);
  return limit;
}

Result<std::vector<uint8_t>> ReadPictureFile(const std::string& path) {
  return ReadWholeFileAfterHead(path, kFormatHeadBytes, PictureFileLimit, FileKind::RegularOrStream);
}

LoadResult LoadPictureFile(const std::string& path) {
  const Result<std::vector<uint8_t>> bytes = ReadPictureFile(path);
  if (!bytes) {
    // Content that is no picture is said as the loader says it of bytes.
    if (bytes.code() == ErrorCode::Undecodable) return Refused(PictureFormat::Unknown, bytes.message());
    LoadResult result;
    result.status = bytes.error();
    return result;
  }
  return LoadPicture(bytes->data(), bytes->size());
}

}  // namespace cartfolio
