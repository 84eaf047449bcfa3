/*
 * Makes previews of one picture file at a time and keeps the intermediate results, so that a
 * changed setting repeats only the steps that depend on it. The chain in make runs from the
 * decoded source through the shaped and the finished picture to the screen image, which is drawn
 * anew on each successful call. A kept stage is valid only for the one before it, so replacing one
 * drops those after it. MakePreviewUncached goes from file to preview in one pass and keeps
 * nothing.
 */
#include "app/preview_cache.h"

#include <sys/stat.h>

#include <future>
#include <optional>
#include <utility>

#include "app/picture_image.h"
#include "app/screen_image.h"
#include "convert/convert_picture.h"
#include "convert/picture_loader.h"
#include "convert/streamed_conversion.h"

namespace cartfolio::app {

namespace {

const QSize kPreviewBox(kScreenWidth, kScreenHeight);

// What tells one state of a file from another without reading it.
struct FileStamp {
  int64_t size = -1;
  int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // Seconds and nanoseconds become one count: 5 s and 20 ns give 5000000020.
  return FileStamp{static_cast<int64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The settings that decide the shaped picture; the rest only finish it.
bool SameShape(const PictureSettings& a, const PictureSettings& b) {
  return a.resizeMode == b.resizeMode && a.samplingMode == b.samplingMode && a.rotate == b.rotate &&
         a.cropRect == b.cropRect;
}

// The settings that finish a shape; the quality only encodes it.
bool SameFinish(const PictureSettings& a, const PictureSettings& b) {
  // A change of quality alone therefore reuses both the shape and the finish.
  return a.gamma == b.gamma && a.brightness == b.brightness && a.contrast == b.contrast && a.sharpen == b.sharpen;
}

struct SourceViews {
  QImage fitted, topLeft, stretched;
};

// Only reads the source, which lets make run it on another thread beside the shaping.
SourceViews ViewsOf(const Picture& source) {
  const QSize fitted = FittedSize(source.Width(), source.Height(), kPreviewBox);
  return {SampledImage(source, fitted.width(), fitted.height()),
          ToImage(source, kPreviewBox.width(), kPreviewBox.height()),
          SampledImage(source, kPreviewBox.width(), kPreviewBox.height())};
}

void DescribeSource(Preview& preview, const Picture& source, const SourceViews& views) {
  preview.loaded = true;
  preview.source = views.fitted;
  preview.sourceTopLeft = views.topLeft;
  preview.sourceStretched = views.stretched;
  preview.sourceWidth = source.Width();
  preview.sourceHeight = source.Height();
  preview.sourceBits = source.Bpp();
}

void DescribeTarget(Preview& preview, const Picture& converted) {
  preview.targetWidth = converted.Width();
  preview.targetHeight = converted.Height();
  preview.targetBits = converted.Bpp();
}

}  // namespace

struct PreviewCache::Source {
  std::string path;
  FileStamp stamp;
  // Kept even when loading failed, so that an unchanged bad file is not read again at each call.
  LoadResult loaded;
  std::optional<SourceViews> views;  // drawn with the first preview
};

struct PreviewCache::Shaped {
  std::string path;
  PictureSettings settings;  // the shape's settings; the rest are not used
  Picture picture;
};

// Needs no path: finished_ is dropped whenever the shape is rebuilt or the source replaced.
struct PreviewCache::Finished {
  PictureSettings settings;  // the shape's and the finish's; not the quality
  Picture picture;
};

PreviewCache::PreviewCache() = default;
// Defined here, where the three nested structs are complete, as destroying them requires.
PreviewCache::~PreviewCache() = default;

void PreviewCache::clear() {
  source_.reset();
  shaped_.reset();
  finished_.reset();
}

PreviewCache::Source* PreviewCache::sourceOf(const std::string& path) {
  // Taken before loading: if the file changes while it is read, the next call finds a different
  // stamp and loads it again.
  const std::optional<FileStamp> stamp = StampOf(path);
  if (source_ && stamp && source_->path == path && source_->stamp == *stamp) return source_.get();
  // Frees the old pictures before the new file is decoded, so that both are not held at once.
  clear();
  if (!stamp) return nullptr;
  auto source = std::make_unique<Source>();
  source->path = path;
  source->stamp = *stamp;
  source->loaded = LoadPictureFile(path);
  source_ = std::move(source);
  return source_.get();
}

Preview PreviewCache::make(const std::string& path, const PictureSettings& settings, StoredAs stored) {
  Preview preview;
  Source* source = sourceOf(path);
  if (source == nullptr || !source->loaded.ok()) {
    preview.error = source == nullptr ? std::string("the file is not there") : source->loaded.error().message;
    return preview;
  }
  const Picture& picture = source->loaded.picture;
  // A new picture's views of the source are drawn beside its shaping: both
  // only read the source, and showing another picture waits for the longer.
  std::future<SourceViews> views;
  // The captured reference stays good: source_ is not replaced during this call, and a future from
  // std::async waits for its task when destroyed, even if the shaping throws.
  if (!source->views) views = std::async(std::launch::async, [&picture] { return ViewsOf(picture); });

  if (!shaped_ || shaped_->path != path || !SameShape(shaped_->settings, settings)) {
    auto shaped = std::make_unique<Shaped>();
    shaped->path = path;
    shaped->settings = settings;
    // Shrunk straight from the kept source where that way applies: no copy
    // of the whole source is made.
    if (std::optional<Picture> streamed = ShapeStreamed(picture, settings, true)) {
      shaped->picture = std::move(*streamed);
    } else {
      // ShapePicture works in place, so the kept source must be copied first.
      shaped->picture = picture;
      ShapePicture(shaped->picture, settings, true);
    }
    shaped_ = std::move(shaped);
    finished_.reset();
  }
  if (!finished_ || !SameShape(finished_->settings, settings) || !SameFinish(finished_->settings, settings)) {
    auto finished = std::make_unique<Finished>();
    finished->settings = settings;
    // A copy, since finishing works in place and the unfinished shape is needed again when only
    // gamma, brightness, contrast or sharpening changes.
    finished->picture = shaped_->picture;
    ApplyFinishingSteps(finished->picture, settings);
    finished_ = std::move(finished);
  }
  // From here the views exist either way: just drawn, or kept from an earlier call.
  if (views.valid()) source->views = views.get();
  DescribeSource(preview, picture, *source->views);
  DescribeTarget(preview, finished_->picture);
  preview.target = stored == StoredAs::FileUnchanged ? ScreenImage(picture)
                                                     : StoredScreenImage(finished_->picture, settings.quality);
  return preview;
}

Preview MakePreviewUncached(const std::string& path, const PictureSettings& settings, StoredAs stored) {
  Preview preview;
  LoadResult loaded = LoadPictureFile(path);
  if (!loaded.ok()) {
    preview.error = loaded.error().message;
    return preview;
  }
  // ConvertPicture changes the loaded picture in place, so the source's views and the image of an
  // unchanged file are taken before it, and the target's size and bits after it.
  DescribeSource(preview, loaded.picture, ViewsOf(loaded.picture));
  if (stored == StoredAs::FileUnchanged) preview.target = ScreenImage(loaded.picture);
  ConvertPicture(loaded.picture, settings, true);
  DescribeTarget(preview, loaded.picture);
  if (stored == StoredAs::Converted) preview.target = StoredScreenImage(loaded.picture, settings.quality);
  return preview;
}

}  // namespace cartfolio::app
