// The loader: finds the format from the content and runs its decoder.
#include "convert/picture_loader.h"

#include <new>

#include "convert/decode/decoders.h"
#include "convert/whole_file.h"

namespace cartfolio {

namespace {

using decode::Verdict;
using Decoder = Verdict (*)(const uint8_t*, size_t, LoadResult&);

struct DecoderEntry {
  PictureFormat format;
  Decoder decode;
  // A strong signature (magic bytes) identifies the format for certain: when
  // such a decoder recognises its signature but fails, its error is the
  // answer, and the weaker decoders are not tried on the content.
  bool strongSignature;
};

// Tried in this order: BMP, JPEG, ICO, GIF, PNG, TIFF, TGA, PCX,
// WBMP, WMF. The strong signatures do not overlap one another, and the weak
// decoders' header checks refuse every strong signature, so the first
// decoder that accepts the content is the same as in a plain trial in order.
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
};

// `result` comes in as a fresh LoadResult.
Verdict RunDecoder(const DecoderEntry& entry, const uint8_t* data, size_t size, LoadResult& result) {
  result.format = entry.format;
  Verdict verdict;
  try {
    verdict = entry.decode(data, size, result);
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

LoadResult TryDecoders(const uint8_t* data, size_t size) {
  LoadResult firstWeakFailure;
  for (const DecoderEntry& entry : kDecoders) {
    LoadResult attempt;
    const Verdict verdict = RunDecoder(entry, data, size, attempt);
    if (verdict == Verdict::Decoded) return attempt;
    if (verdict == Verdict::Failed) {
      if (entry.strongSignature) return attempt;
      if (firstWeakFailure.error.empty()) firstWeakFailure = std::move(attempt);
    }
  }
  if (!firstWeakFailure.error.empty()) return firstWeakFailure;
  LoadResult result;
  result.error = "unrecognised picture format";
  return result;
}

}  // namespace

LoadResult LoadPicture(const uint8_t* data, size_t size) {
  LoadResult result;
  if (data == nullptr || size == 0) {
    result.error = "the file is empty";
    return result;
  }
  try {
    return TryDecoders(data, size);
  } catch (...) {  // only a failing string copy could get here
    result = LoadResult{};
    result.error = "not enough memory to decode the picture";
    return result;
  }
}

LoadResult LoadPictureFile(const std::string& path) {
  const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
  if (!bytes) {
    LoadResult result;
    result.error = bytes.message();
    return result;
  }
  return LoadPicture(bytes->data(), bytes->size());
}

}  // namespace cartfolio
