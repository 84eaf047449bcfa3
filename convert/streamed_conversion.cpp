#include "convert/streamed_conversion.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/whole_file.h"
#include "convert/area_resample.h"
#include "convert/conversion_steps.h"
#include "convert/convert_picture.h"
#include "convert/decode/decoders.h"
#include "convert/picture_loader.h"

namespace cartfolio {

namespace {

// Takes the source's size when the decode starts, decides whether the
// conversion is the one this way reproduces, and shrinks the rows of the
// crop window as they come.
class ShrinkSink : public decode::RowSink {
 public:
  ShrinkSink(const PictureSettings& settings, bool forceScreenFrame)
      : settings_(settings), frame_(TargetFrameOf(settings.resizeMode, forceScreenFrame)) {}

  bool Start(int width, int height) override {
    if (settings_.samplingMode != SamplingMode::Bilinear) return false;
    window_ = {0, 0, width, height};
    if (settings_.manualAdjust()) {
      const CropWindow c = CropWindowFor(width, height, settings_);
      // As Picture::Crop clamps it; an empty window leaves the picture whole.
      int left = std::clamp(c.left, 0, width), right = std::clamp(c.right, 0, width);
      int top = std::clamp(c.top, 0, height), bottom = std::clamp(c.bottom, 0, height);
      if (left > right) std::swap(left, right);
      if (top > bottom) std::swap(top, bottom);
      if (left != right && top != bottom) window_ = {left, top, right, bottom};
    }
    const int w = window_.right - window_.left, h = window_.bottom - window_.top;
    const bool turned = settings_.rotate != 0;
    // The resize step sees the picture after the quarter turn.
    const int resizedW = turned ? h : w, resizedH = turned ? w : h;
    const std::optional<TargetSize> size = ResampleSizeFor(resizedW, resizedH, frame_);
    // Area averaging is what the resampler does when it shrinks both ways.
    if (!size || size->width >= resizedW || size->height >= resizedH ||
        !Picture::SizeAllowed(size->width, size->height)) {
      return false;
    }
    if (turned) {
      shrink_ = std::make_unique<area::StreamedTurnedShrink>(w, h, size->width, size->height);
    } else {
      shrink_ = std::make_unique<area::StreamedShrink>(w, h, size->width, size->height);
    }
    return true;
  }

  void Row(int fromTop, const uint8_t* bgr) override {
    if (fromTop < window_.top || fromTop >= window_.bottom) return;
    shrink_->AddRow(fromTop - window_.top, bgr + 3 * static_cast<size_t>(window_.left));
  }

  Picture Finish() { return shrink_->Finish(); }
  const TargetFrame& Frame() const { return frame_; }

 private:
  const PictureSettings& settings_;
  TargetFrame frame_;
  CropWindow window_{};
  std::unique_ptr<area::RowShrink> shrink_;
};

// Counts the rows of a decode and keeps none of them.
class CountingSink : public decode::RowSink {
 public:
  bool Start(int width, int height) override {
    size_ = StreamedSize{width, height};
    return true;
  }
  void Row(int, const uint8_t*) override { ++rows_; }
  bool Complete() const { return size_.height > 0 && rows_ == size_.height; }
  StreamedSize Size() const { return size_; }

 private:
  StreamedSize size_;
  int rows_ = 0;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Only BMP comes before JPEG and PNG in the loader's order, and its
// signature is neither of theirs: content with these signatures is a JPEG
// or a PNG for the loader too.
enum class Kind { Jpeg, Png, Gif, Bmp, Other };
Kind KindOf(const uint8_t* head, size_t size) {
  if (size >= 2 && head[0] == 'B' && head[1] == 'M') return Kind::Bmp;
  if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Kind::Jpeg;
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::equal(kPng, kPng + 8, head)) return Kind::Png;
  // ICO, the only format between JPEG and GIF in the order, starts with zeros.
  if (size >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) return Kind::Gif;
  return Kind::Other;
}

// The picture's rows into `sink`; false when they did not all come this
// way (out of memory, mostly, is also left to the ordinary way to report).
bool StreamRows(Kind kind, const decode::StreamSource& source, decode::RowSink& sink, Picture& resolution) {
  try {
    switch (kind) {
      case Kind::Jpeg: return decode::StreamJpeg(source, sink, resolution);
      case Kind::Png: return decode::StreamPng(source, sink, resolution);
      case Kind::Gif: return decode::StreamGif(source, sink);
      case Kind::Bmp: return source.file == nullptr && decode::StreamBmp(source.data, source.size, sink, resolution);
      case Kind::Other: return false;
    }
  } catch (const std::exception&) {
  }
  return false;
}

std::optional<Picture> Stream(Kind kind, const decode::StreamSource& source, const PictureSettings& settings,
                              bool forceScreenFrame) {
  if (kind == Kind::Other) return std::nullopt;
  ShrinkSink sink(settings, forceScreenFrame);
  Picture resolution = Picture::CreateTrueColor(1, 1);
  if (!StreamRows(kind, source, sink, resolution)) return std::nullopt;
  Picture picture = sink.Finish();
  picture.SetDpi(resolution.DpiX(), resolution.DpiY());
  CutToFrame(picture, sink.Frame());
  ApplyFinishingSteps(picture, settings);
  return picture;
}

}  // namespace

std::optional<Picture> ShapeStreamed(const Picture& source, const PictureSettings& settings, bool forceScreenFrame) {
  if (!source.IsValid()) return std::nullopt;
  ShrinkSink sink(settings, forceScreenFrame);
  if (!sink.Start(source.Width(), source.Height())) return std::nullopt;
  // Palette rows are widened as IncreaseBpp widens them, one row at a time.
  std::vector<uint8_t> widened(source.IsTrueColor() ? 0 : static_cast<size_t>(source.Width()) * 3);
  try {
    for (int y = 0; y < source.Height(); ++y) {
      const uint8_t* row = source.RowFromTop(y);
      if (!source.IsTrueColor()) {
        decode::WidenIndices(row, source.Width(), source.Palette(), widened.data());
        row = widened.data();
      }
      sink.Row(y, row);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  Picture picture = sink.Finish();
  picture.SetDpi(source.DpiX(), source.DpiY());
  CutToFrame(picture, sink.Frame());
  return picture;
}

std::optional<Picture> ConvertStreamed(const uint8_t* data, size_t size, const PictureSettings& settings,
                                       bool forceScreenFrame) {
  return Stream(KindOf(data, size), decode::StreamSource{data, size, nullptr}, settings, forceScreenFrame);
}

namespace {

// The file at `path` opened for a streamed decode, and its kind; nothing
// for what only the ordinary way reads, or refuses saying why (files past
// the limit of their format, content of no format).
std::unique_ptr<std::FILE, FileCloser> OpenForStreaming(const std::string& path, Kind& kind) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return nullptr;
  struct stat st {};
  if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  uint8_t head[kFormatHeadBytes] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;
  const Result<uint64_t> limit = PictureFileLimit(std::span<const uint8_t>(head, got));
  if (!limit || static_cast<uint64_t>(st.st_size) > *limit) return nullptr;
  kind = KindOf(head, got);
  return file;
}

}  // namespace

std::optional<StreamedSize> DecodeStreamedFile(const std::string& path) {
  Kind kind = Kind::Other;
  const std::unique_ptr<std::FILE, FileCloser> file = OpenForStreaming(path, kind);
  if (!file) return std::nullopt;
  CountingSink sink;
  Picture resolution = Picture::CreateTrueColor(1, 1);
  if (!StreamRows(kind, decode::StreamSource{nullptr, 0, file.get()}, sink, resolution) || !sink.Complete()) {
    return std::nullopt;
  }
  return sink.Size();
}

std::optional<Picture> ConvertStreamedFile(const std::string& path, const PictureSettings& settings,
                                           bool forceScreenFrame) {
  Kind kind = Kind::Other;
  const std::unique_ptr<std::FILE, FileCloser> file = OpenForStreaming(path, kind);
  if (!file) return std::nullopt;
  if (kind == Kind::Bmp) {
    // A bitmap's rows sit at offsets its header gives: it is read whole,
    // but never widened into a whole picture.
    const Result<std::vector<uint8_t>> bytes = ReadPictureFile(path);
    if (!bytes) return std::nullopt;
    return ConvertStreamed(bytes->data(), bytes->size(), settings, forceScreenFrame);
  }
  return Stream(kind, decode::StreamSource{nullptr, 0, file.get()}, settings, forceScreenFrame);
}

namespace {

// One decode's rows to everyone who wants them: counted (the decode must
// reach its last row), shrunk into the converted picture, sampled into the
// small one. A conversion the shrink does not reproduce stops the decode
// at once, and the picture is loaded instead.
class OneDecodeSink : public decode::RowSink {
 public:
  OneDecodeSink(const std::optional<PictureSettings>& convertWith, int smallWidth, int smallHeight)
      : small_(smallWidth, smallHeight), wantsSmall_(smallWidth > 0 && smallHeight > 0) {
    if (convertWith) shrink_.emplace(*convertWith, false);
  }

  bool Start(int width, int height) override {
    if (shrink_ && !shrink_->Start(width, height)) return false;
    if (wantsSmall_) small_.Start(width, height);
    return count_.Start(width, height);
  }
  void Row(int fromTop, const uint8_t* bgr) override {
    count_.Row(fromTop, bgr);
    if (shrink_) shrink_->Row(fromTop, bgr);
    if (wantsSmall_ && small_.Wants(fromTop)) small_.Row(fromTop, bgr);
  }

  const CountingSink& Count() const { return count_; }
  std::optional<ShrinkSink>& Shrink() { return shrink_; }
  SmallPicture Small() const { return wantsSmall_ ? small_.Finish() : SmallPicture{}; }

 private:
  CountingSink count_;
  std::optional<ShrinkSink> shrink_;
  SmallPictureSampler small_;
  bool wantsSmall_;
};

// Where the headers of nearly every JPEG, PNG and GIF lie.
constexpr size_t kHeaderBytes = 256 * 1024;

// The streamed way; nothing when it does not apply or stops, or when the
// headers do not say what the decode found (the load then decides).
std::optional<OneDecode> DecodeOnceStreamed(const std::string& path, const OneDecodeWants& wants) {
  Kind kind = Kind::Other;
  const std::unique_ptr<std::FILE, FileCloser> file = OpenForStreaming(path, kind);
  if (!file || kind == Kind::Other) return std::nullopt;
  // A bitmap's rows sit at offsets its header gives: it is read whole.
  std::vector<uint8_t> bytes;
  decode::StreamSource source{nullptr, 0, file.get()};
  std::optional<PictureHeader> header;
  if (kind == Kind::Bmp) {
    Result<std::vector<uint8_t>> read = ReadPictureFile(path);
    if (!read) return std::nullopt;
    bytes = std::move(*read);
    source = decode::StreamSource{bytes.data(), bytes.size(), nullptr};
    header = ReadHeadersOnly(bytes.data(), bytes.size());
  } else if (const Result<std::vector<uint8_t>> front = ReadFileFront(path, kHeaderBytes, FileKind::RegularOrStream)) {
    header = ReadHeadersOnly(front->data(), front->size());
  }
  if (!header) return std::nullopt;

  OneDecode decoded;
  decoded.header = *header;
  if (wants.convertWith) decoded.convertedWith = wants.convertWith(*header);
  OneDecodeSink sink(decoded.convertedWith, wants.smallWidth, wants.smallHeight);
  Picture resolution = Picture::CreateTrueColor(1, 1);
  if (!StreamRows(kind, source, sink, resolution) || !sink.Count().Complete()) return std::nullopt;
  const StreamedSize size = sink.Count().Size();
  if (header->width != size.width || header->height != size.height) return std::nullopt;

  if (std::optional<ShrinkSink>& shrink = sink.Shrink()) {
    Picture picture = shrink->Finish();
    picture.SetDpi(resolution.DpiX(), resolution.DpiY());
    CutToFrame(picture, shrink->Frame());
    ApplyFinishingSteps(picture, *decoded.convertedWith);
    decoded.converted = std::move(picture);
  }
  decoded.small = sink.Small();
  return decoded;
}

}  // namespace

Result<OneDecode> DecodeOnce(const std::string& path, const OneDecodeWants& wants) {
  if (std::optional<OneDecode> streamed = DecodeOnceStreamed(path, wants)) return std::move(*streamed);
  LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) return loaded.error();
  OneDecode decoded;
  decoded.header = PictureHeader{loaded.format, loaded.picture.Width(), loaded.picture.Height(), loaded.jpeg,
                                 loaded.orientation};
  if (wants.smallWidth > 0 && wants.smallHeight > 0) {
    decoded.small = SmallPictureOf(loaded.picture, wants.smallWidth, wants.smallHeight);
  }
  if (wants.convertWith) decoded.convertedWith = wants.convertWith(decoded.header);
  if (decoded.convertedWith) {
    ConvertPicture(loaded.picture, *decoded.convertedWith, false);
    decoded.converted = std::move(loaded.picture);
  }
  return decoded;
}

}  // namespace cartfolio
