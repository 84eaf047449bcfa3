#include "app/preview_cache.h"

#include <sys/stat.h>

#include <utility>

#include "app/picture_image.h"
#include "convert/convert_picture.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"

namespace cartfolio::app {

namespace {

constexpr int kPreviewWidth = kScreenWidth;
constexpr int kPreviewHeight = kScreenHeight;

// What tells one state of a file from another without reading it.
struct FileStamp {
  int64_t size = -1;
  int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The settings that decide the shaped picture; the rest only finish it.
bool SameShape(const PictureSettings& a, const PictureSettings& b) {
  return a.resizeMode == b.resizeMode && a.samplingMode == b.samplingMode && a.rotate == b.rotate &&
         a.cropRect == b.cropRect;
}

// The source's figures; its image is made by the caller, who may keep it.
void DescribeSource(Preview& preview, const Picture& source, QImage view) {
  preview.loaded = true;
  preview.source = std::move(view);
  preview.sourceWidth = source.Width();
  preview.sourceHeight = source.Height();
  preview.sourceBits = source.Bpp();
}

void DescribeTarget(Preview& preview, const Picture& converted) {
  preview.target = ToImage(converted, kPreviewWidth, kPreviewHeight);
  preview.targetWidth = converted.Width();
  preview.targetHeight = converted.Height();
  preview.targetBits = converted.Bpp();
}

}  // namespace

struct PreviewCache::Source {
  std::string path;
  FileStamp stamp;
  LoadResult loaded;
  QImage view;  // its top-left part as the source preview shows it
};

struct PreviewCache::Shaped {
  std::string path;
  PictureSettings settings;  // the shape's settings; the rest are not used
  Picture picture;
};

PreviewCache::PreviewCache() = default;
PreviewCache::~PreviewCache() = default;

void PreviewCache::Clear() {
  source_.reset();
  shaped_.reset();
}

const PreviewCache::Source* PreviewCache::SourceOf(const std::string& path) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (source_ && stamp && source_->path == path && source_->stamp == *stamp) return source_.get();
  Clear();
  if (!stamp) return nullptr;
  auto source = std::make_unique<Source>();
  source->path = path;
  source->stamp = *stamp;
  source->loaded = LoadPictureFile(path);
  if (source->loaded.ok()) source->view = ToImage(source->loaded.picture, kPreviewWidth, kPreviewHeight);
  source_ = std::move(source);
  return source_.get();
}

Preview PreviewCache::Make(const std::string& path, const PictureSettings& settings) {
  Preview preview;
  const Source* source = SourceOf(path);
  if (source == nullptr || !source->loaded.ok()) {
    preview.error = source == nullptr ? std::string("the file is not there") : source->loaded.error().message;
    return preview;
  }
  const Picture& picture = source->loaded.picture;
  DescribeSource(preview, picture, source->view);

  if (!shaped_ || shaped_->path != path || !SameShape(shaped_->settings, settings)) {
    auto shaped = std::make_unique<Shaped>();
    shaped->path = path;
    shaped->settings = settings;
    // Shrunk straight from the kept source where that way applies: no copy
    // of the whole source is made.
    if (std::optional<Picture> streamed = ShapeStreamed(picture, settings, true)) {
      shaped->picture = std::move(*streamed);
    } else {
      shaped->picture = picture;
      ShapePicture(shaped->picture, settings, true);
    }
    shaped_ = std::move(shaped);
  }
  Picture finished = shaped_->picture;
  ApplyFinishingSteps(finished, settings);
  DescribeTarget(preview, finished);
  return preview;
}

Preview MakePreviewUncached(const std::string& path, const PictureSettings& settings) {
  Preview preview;
  LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) {
    preview.error = loaded.error().message;
    return preview;
  }
  DescribeSource(preview, loaded.picture, ToImage(loaded.picture, kPreviewWidth, kPreviewHeight));
  ConvertPicture(loaded.picture, settings, true);
  DescribeTarget(preview, loaded.picture);
  return preview;
}

}  // namespace cartfolio::app
