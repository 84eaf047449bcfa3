// The loader: finds the format from the content and runs its decoder.
#include "convert/picture_loader.h"

#include <new>
#include <optional>
#include <utility>

#include "convert/decode/decoders.h"
#include "convert/picture_orientation.h"
#include "convert/whole_file.h"

namespace cartfolio {

namespace {

using decode::Verdict;
using Decoder = Verdict (*)(const uint8_t*, size_t, decode::Attempt&);

struct DecoderEntry {
  PictureFormat format;
  Decoder decode;
  // A strong signature (magic bytes) identifies the format for certain: when
  // such a decoder recognises its signature but fails, its error is the
  // answer, and the weaker decoders are not tried on the content.
  bool strongSignature;
};

// Tried in this order: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX,
// WBMP, WMF, then WebP, HEIC and AVIF. The strong signatures do not overlap
// one another, and the weak decoders' header checks refuse every strong
// signature, so the first decoder that accepts the content is the same as
// in a plain trial in order.
constexpr DecoderEntry kDecoders[] = {
    {PictureFormat::Bmp, decode::DecodeBmp, true},
    {PictureFormat::Jpeg, decode::DecodeJpeg, true},
    {PictureFormat::Ico, decode::DecodeIco, true},
    {PictureFormat::Gif, decode::DecodeGif, true},
    {PictureFormat::Png, decode::DecodePng, true},
    {PictureFormat::Tiff, decode::DecodeTiff, true},
    {PictureFormat::Tga, decode::DecodeTga, false},
    {PictureFormat::Pcx, decode::DecodePcx, false},
    {PictureFormat::Wbmp, decode::DecodeWbmp, false},
    {PictureFormat::Wmf, decode::DecodeWmf, true},
    {PictureFormat::Webp, decode::DecodeWebp, true},
    {PictureFormat::Heic, decode::DecodeHeic, true},
    {PictureFormat::Avif, decode::DecodeAvif, true},
};

// `result` comes in fresh.
Verdict RunDecoder(const DecoderEntry& entry, const uint8_t* data, size_t size, decode::Attempt& result) {
  Verdict verdict;
  try {
    verdict = entry.decode(data, size, result);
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
  if (verdict != Verdict::Decoded) result.status = MakeError(std::move(attempt.error), ErrorCode::Undecodable);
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
  return Refused(PictureFormat::Unknown, "unrecognised picture format");
}

}  // namespace

LoadResult LoadPicture(const uint8_t* data, size_t size) {
  if (data == nullptr || size == 0) return Refused(PictureFormat::Unknown, "the file is empty");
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

LoadResult LoadPictureFile(const std::string& path) {
  const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
  if (!bytes) {
    LoadResult result;
    result.status = bytes.error();
    return result;
  }
  return LoadPicture(bytes->data(), bytes->size());
}

}  // namespace cartfolio
