// WebP with libwebp: still pictures (lossy, lossless, with or without
// alpha) and the first frame of an animation, on its canvas. Transparent
// pixels are laid over white; an Exif block's orientation is applied as for
// JPEG. libwebp checks the stream against the data it is given, so a cut
// or damaged file is refused with its reason.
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
    case VP8_STATUS_SUSPENDED: return "WebP decoding suspended";
    case VP8_STATUS_USER_ABORT: return "WebP decoding stopped";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "truncated WebP data";
    default: return "cannot decode the WebP data";
  }
}

struct DemuxDeleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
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

// The first frame of an animation, composed on the canvas.
Verdict DecodeFirstFrame(const uint8_t* data, size_t size, Attempt& result) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    result.error = "cannot create the WebP reader";
    return Verdict::Failed;
  }
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  const WebPData bytes{data, size};
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&bytes, &options));
  WebPAnimInfo info{};
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
    result.error = "corrupt WebP animation";
    return Verdict::Failed;
  }
  if (SizeRefused(info.canvas_width, info.canvas_height, result.error)) return Verdict::Failed;
  uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || canvas == nullptr) {
    result.error = "cannot decode the first frame of the WebP animation";
    return Verdict::Failed;
  }
  const int w = static_cast<int>(info.canvas_width), h = static_cast<int>(info.canvas_height);
  result.picture = Picture::CreateTrueColor(w, h);
  if (!result.picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) RowOverWhite(canvas + stride * y, w, false, false, result.picture.RowFromTop(y));
  return Verdict::Decoded;
}

// A still picture: straight into the picture's rows when it is opaque,
// else as BGRA rows laid over white.
Verdict DecodeStill(const uint8_t* data, size_t size, const WebPBitstreamFeatures& features, Attempt& result) {
  const int w = features.width, h = features.height;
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
  std::vector<uint8_t> withAlpha;
  WebPRGBABuffer& out = config.output.u.RGBA;
  config.output.is_external_memory = 1;
  if (features.has_alpha) {
    config.output.colorspace = MODE_BGRA;
    withAlpha.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    out.rgba = withAlpha.data();
    out.stride = w * 4;
    out.size = withAlpha.size();
  } else {
    // The picture keeps its bottom row first: libwebp writes the rows upwards.
    config.output.colorspace = MODE_BGR;
    config.options.flip = 1;
    out.rgba = result.picture.Data().data();
    out.stride = static_cast<int>(result.picture.RowBytes());
    out.size = result.picture.Data().size();
  }
  const VP8StatusCode status = WebPDecode(data, size, &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    result.error = StatusText(status);
    return Verdict::Failed;
  }
  if (features.has_alpha) {
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
      RowOverWhite(withAlpha.data() + stride * y, w, false, false, result.picture.RowFromTop(y));
    }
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
