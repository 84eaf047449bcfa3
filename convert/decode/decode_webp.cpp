// WebP with libwebp: still pictures (lossy, lossless, with or without
// alpha) and the first frame of an animation, on its canvas. Transparent
// pixels are laid over white; an Exif block's orientation is applied as for
// JPEG. libwebp checks the stream against the data it is given, so a cut
// or damaged file is refused with its reason.
//
// Memory: libwebp writes whole pictures, and holds more of its own while it
// decodes (a lossless stream whole at 4 bytes a pixel, a lossy stream's
// alpha in planes of its own). What a file's picture needs is counted
// against the decode's memory before anything is allocated, and pixels
// with alpha are decoded as BGRA into the buffer that becomes the picture,
// laid over white there.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/decode/decoders.h"
#include "convert/decode/over_white.h"
#include "convert/picture_orientation.h"

namespace cartfolio::decode {

namespace {

bool HasSignature(const uint8_t* data, size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0;
}

std::string StatusText(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY: return "not enough memory to decode the picture";
    case VP8_STATUS_INVALID_PARAM: return "invalid WebP parameters";
    case VP8_STATUS_BITSTREAM_ERROR: return "corrupt WebP data";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "a WebP feature this library does not support";
    // libwebp's answer when the data stops before the picture's partitions.
    case VP8_STATUS_SUSPENDED: return "truncated WebP data";
    case VP8_STATUS_USER_ABORT: return "WebP decoding stopped";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "truncated WebP data";
    default: return "cannot decode the WebP data";
  }
}

struct DemuxDeleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// The orientation of the Exif chunk (1 without one). False when the file
// announces an Exif chunk that `data` does not reach (only its front).
bool ExifChunkOrientation(const uint8_t* data, size_t size, int& orientation) {
  orientation = kUprightOrientation;
  const WebPData bytes{data, size};
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemuxPartial(&bytes, &state));
  if (!demux) return state != WEBP_DEMUX_PARSING_HEADER;
  if ((WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) return true;
  WebPChunkIterator chunk;
  const bool found = WebPDemuxGetChunk(demux.get(), "EXIF", 1, &chunk) != 0;
  if (found) {
    // The chunk holds the Exif block from its TIFF header on; some writers
    // keep the "Exif" mark of a JPEG segment in front.
    std::vector<uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0};
    const uint8_t* payload = chunk.chunk.bytes;
    size_t length = chunk.chunk.size;
    if (IsExifSegment(payload, length)) {
      payload += 6;
      length -= 6;
    }
    segment.insert(segment.end(), payload, payload + length);
    orientation = ExifOrientation(segment.data(), segment.size());
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  return found || state == WEBP_DEMUX_DONE;
}

// What libwebp holds of its own while it decodes a w x h stream with these
// features, beside the pixels it writes: a lossless stream whole, 4 bytes
// a pixel (less for a packed palette); a lossy stream's alpha in a plane
// of a byte a pixel, and its lossless stream of up to 4 bytes more.
uint64_t LibwebpBytes(const WebPBitstreamFeatures& features, int w, int h) {
  const uint64_t pixels = uint64_t{static_cast<uint32_t>(w)} * static_cast<uint32_t>(h);
  if (features.format == 2) return pixels * 4;
  return features.has_alpha ? pixels * 5 : 0;
}

// Whether decoding a w x h stream with these features into `outputBytes`
// fits in the decode's memory; when not, `error` says so.
bool DecodeFits(const WebPBitstreamFeatures& features, int w, int h, uint64_t outputBytes, std::string& error) {
  const std::string what = "the " + std::to_string(w) + "x" + std::to_string(h) + " " +
                           (features.format == 2 ? "lossless" : "lossy") + " WebP and libwebp's working memory";
  return FitsDecodeMemory(outputBytes + LibwebpBytes(features, w, h), what, error);
}

// `bgra` (w x h pixels of 4 bytes, the bottom row first) laid over white
// into the picture, the buffer itself becoming its rows: each 3-byte pixel
// is written at or before the 4-byte pixel it comes from.
Picture OverWhiteInPlace(int w, int h, std::vector<uint8_t>&& bgra) {
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t row = 0; row < static_cast<size_t>(h); ++row) {
    const size_t first = row * static_cast<size_t>(w);
    RowOverWhite(bgra.data() + first * 4, w, false, false, bgra.data() + first * 3);
  }
  bgra.resize(pixels * 3);
  return Picture::FromBgrRows(w, h, std::move(bgra));
}

// libwebp's decode of `data` as BGRA (rows upwards, as the picture keeps
// them) into the w x h rectangle of `buffer` whose bottom-left pixel is at
// `at`, rows `stride` bytes apart.
VP8StatusCode DecodeBgraInto(const uint8_t* data, size_t size, std::vector<uint8_t>& buffer, size_t at,
                             size_t stride) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return VP8_STATUS_INVALID_PARAM;
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.options.flip = 1;
  WebPRGBABuffer& out = config.output.u.RGBA;
  out.rgba = buffer.data() + at;
  out.stride = static_cast<int>(stride);
  out.size = buffer.size() - at;
  const VP8StatusCode status = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  return status;
}

// The first frame of an animation, composed on the canvas as libwebp's
// animation decoder composes it: drawn at its place on a transparent
// canvas (the first frame is never blended), then laid over white.
Verdict DecodeFirstFrame(const uint8_t* data, size_t size, Attempt& result) {
  const WebPData bytes{data, size};
  const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&bytes));
  if (!demux) {
    result.error = "corrupt WebP animation";
    return Verdict::Failed;
  }
  const int w = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH));
  const int h = static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT));
  if (SizeRefused(w, h, result)) return Verdict::Failed;
  WebPIterator frame;
  if (!WebPDemuxGetFrame(demux.get(), 1, &frame)) {
    result.error = "corrupt WebP animation";
    return Verdict::Failed;
  }
  const WebPData stream{frame.fragment.bytes, frame.fragment.size};
  const int x = frame.x_offset, yTop = frame.y_offset;
  WebPDemuxReleaseIterator(&frame);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(stream.bytes, stream.size, &features) != VP8_STATUS_OK || x < 0 || yTop < 0 ||
      features.width > w - x || features.height > h - yTop) {
    result.error = "cannot decode the first frame of the WebP animation";
    return Verdict::Failed;
  }
  const size_t stride = static_cast<size_t>(w) * 4;
  if (!DecodeFits(features, features.width, features.height, stride * static_cast<size_t>(h), result.error)) {
    return Verdict::Failed;
  }
  std::vector<uint8_t> canvas(stride * static_cast<size_t>(h));  // transparent black
  const size_t bottom = static_cast<size_t>(h - yTop - features.height);
  if (DecodeBgraInto(stream.bytes, stream.size, canvas, bottom * stride + static_cast<size_t>(x) * 4, stride) !=
      VP8_STATUS_OK) {
    result.error = "cannot decode the first frame of the WebP animation";
    return Verdict::Failed;
  }
  result.picture = OverWhiteInPlace(w, h, std::move(canvas));
  if (!result.picture.IsValid()) result.error = "cannot create the picture";
  return result.picture.IsValid() ? Verdict::Decoded : Verdict::Failed;
}

// A still picture: straight into the picture's rows when it is opaque,
// else as BGRA into the buffer that becomes them.
Verdict DecodeStill(const uint8_t* data, size_t size, const WebPBitstreamFeatures& features, Attempt& result) {
  const int w = features.width, h = features.height;
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!DecodeFits(features, w, h, pixels * (features.has_alpha ? 4 : 3), result.error)) return Verdict::Failed;
  VP8StatusCode status = VP8_STATUS_OK;
  if (features.has_alpha) {
    std::vector<uint8_t> bgra(pixels * 4);
    status = DecodeBgraInto(data, size, bgra, 0, static_cast<size_t>(w) * 4);
    if (status == VP8_STATUS_OK) result.picture = OverWhiteInPlace(w, h, std::move(bgra));
  } else {
    result.picture = Picture::CreateTrueColor(w, h);
    if (!result.picture.IsValid()) {
      result.error = "cannot create the picture";
      return Verdict::Failed;
    }
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) {
      result.error = "cannot create the WebP reader";
      return Verdict::Failed;
    }
    // The picture keeps its bottom row first: libwebp writes the rows upwards.
    config.output.colorspace = MODE_BGR;
    config.output.is_external_memory = 1;
    config.options.flip = 1;
    WebPRGBABuffer& out = config.output.u.RGBA;
    out.rgba = result.picture.Data().data();
    out.stride = static_cast<int>(result.picture.RowBytes());
    out.size = result.picture.Data().size();
    status = WebPDecode(data, size, &config);
    WebPFreeDecBuffer(&config.output);
  }
  if (status != VP8_STATUS_OK) {
    result.error = StatusText(status);
    return Verdict::Failed;
  }
  if (!result.picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }
  return Verdict::Decoded;
}

}  // namespace

bool MayStartWebp(const uint8_t* head, size_t size) { return HasSignature(head, size); }

Verdict DecodeWebp(const uint8_t* data, size_t size, Attempt& result) {
  if (!HasSignature(data, size)) return Verdict::NotThisFormat;
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(data, size, &features);
  if (status != VP8_STATUS_OK) {
    result.error = status == VP8_STATUS_NOT_ENOUGH_DATA ? "truncated WebP header" : StatusText(status);
    return Verdict::Failed;
  }
  if (SizeRefused(features.width, features.height, result.error)) return Verdict::Failed;
  const Verdict verdict =
      features.has_animation ? DecodeFirstFrame(data, size, result) : DecodeStill(data, size, features, result);
  if (verdict == Verdict::Decoded) ExifChunkOrientation(data, size, result.orientation);
  return verdict;
}

bool ReadWebpHeader(const uint8_t* data, size_t size, int& width, int& height, int& orientation) {
  if (!HasSignature(data, size)) return false;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK) return false;
  if (!Picture::SizeAllowed(features.width, features.height)) return false;
  if (!ExifChunkOrientation(data, size, orientation)) return false;
  width = features.width;
  height = features.height;
  return true;
}

}  // namespace cartfolio::decode
