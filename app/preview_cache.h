// The previews of a picture: the source whole, fitted into the preview's
// 240x160 box (and its top-left 240x160 pixels unscaled, the other view
// the panel offers), and the picture as the console will show it: the
// converted picture in the screen frame, through the JPEG stream the album
// stores at the row's quality, in the screen's colours, centred on black.
//
// Typing in the panel re-runs the preview at every keystroke, so the work
// done for one preview is kept for the next one of the same file: the
// decoded source with its views, and the picture shaped by the settings
// that decide its shape (crop, rotation, resize and sampling mode). A
// change of a colour value or of sharpening only finishes the kept shape
// again, and a change of quality only encodes it again; a change of shape
// starts from the kept source. The pictures are exactly those that
// previewing the file afresh gives, since the conversion is itself the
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
  QImage source;          // the whole source fitted into 240x160 (a smaller one whole, unscaled)
  QImage sourceTopLeft;   // the source's top-left 240x160 pixels (all of it when smaller)
  QImage sourceStretched; // the whole source stretched to 240x160, as the crop rectangle's grid lies on it
  int sourceWidth = 0, sourceHeight = 0, sourceBits = 0;
  QImage target;          // the 240x160 screen as the console shows the stored picture
  int targetWidth = 0, targetHeight = 0, targetBits = 0;  // as converted in the screen frame
};

// What the album stores for a row: a picture converted with its settings,
// or the file's own stream ("OK!"), which the console shows as it is.
enum class StoredAs { Converted, FileUnchanged };

class PreviewCache {
 public:
  PreviewCache();
  ~PreviewCache();
  PreviewCache(const PreviewCache&) = delete;
  PreviewCache& operator=(const PreviewCache&) = delete;

  // The preview of the file at `path` with `settings`. Not for two threads
  // at once.
  Preview make(const std::string& path, const PictureSettings& settings, StoredAs stored = StoredAs::Converted);

  // Forgets everything kept.
  void clear();

 private:
  struct Source;
  struct Shaped;
  struct Finished;
  // The decoded file, loaded again when the file changed on disk.
  Source* sourceOf(const std::string& path);

  std::unique_ptr<Source> source_;
  std::unique_ptr<Shaped> shaped_;
  std::unique_ptr<Finished> finished_;
};

// The preview of a file made from nothing kept: what the cache must equal.
Preview MakePreviewUncached(const std::string& path, const PictureSettings& settings,
                            StoredAs stored = StoredAs::Converted);

}  // namespace cartfolio::app
