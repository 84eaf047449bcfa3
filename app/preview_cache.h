// The previews of the settings panel: the source's top-left 240x160 pixels
// and the converted picture in the screen frame, with their figures.
//
// Typing in the panel re-runs the preview at every keystroke, so the work
// done for one preview is kept for the next one of the same file: the
// decoded source, and the picture shaped by the settings that decide its
// shape (crop, rotation, resize and sampling mode). A change of a colour
// value or of sharpening only finishes the kept shape again; a change of
// shape starts from the kept source. The pictures are exactly those that
// converting the file afresh gives, since the conversion is itself the
// shaping followed by the finishing.
#pragma once

#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "convert/picture.h"
#include "convert/picture_settings.h"

namespace cartfolio::app {

// The preview of one picture with one set of settings.
struct Preview {
  bool loaded = false;    // false: the file no longer loads; no pictures, zero figures
  std::string error;      // why not, when not loaded
  QImage source;          // the source's top-left 240x160 pixels (all of it when smaller)
  int sourceWidth = 0, sourceHeight = 0, sourceBits = 0;
  QImage target;          // the converted picture's top-left 240x160 pixels
  int targetWidth = 0, targetHeight = 0, targetBits = 0;  // as converted in the screen frame
};

class PreviewCache {
 public:
  PreviewCache();
  ~PreviewCache();
  PreviewCache(const PreviewCache&) = delete;
  PreviewCache& operator=(const PreviewCache&) = delete;

  // The preview of the file at `path` with `settings`. Not for two threads
  // at once.
  Preview Make(const std::string& path, const PictureSettings& settings);

  // Forgets everything kept.
  void Clear();

 private:
  struct Source;
  struct Shaped;
  // The decoded file, loaded again when the file changed on disk.
  const Source* SourceOf(const std::string& path);

  std::unique_ptr<Source> source_;
  std::unique_ptr<Shaped> shaped_;
};

// The preview of a file made from nothing kept: what the cache must equal.
Preview MakePreviewUncached(const std::string& path, const PictureSettings& settings);

}  // namespace cartfolio::app
