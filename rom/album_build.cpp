#include "rom/album_build.h"

#include <exception>
#include <optional>

#include "base/atomic_file.h"
#include "base/ordered_work.h"
#include "base/same_file.h"
#include "base/whole_file.h"
#include "convert/jpeg_encoder.h"
#include "rom/rom_layout.h"
#include "rom/viewer_rom.h"
#include "rom/write_rom_image.h"

namespace cartfolio {

namespace {

std::string NamePicture(size_t row, const std::string& path) {
  return "picture " + std::to_string(row + 1) + " (" + path + ")";
}

// One picture as the ROM stores it: a file kept as it is goes in whole (its
// length checked before it is read), or the converted picture; and always
// the thumbnail.
Result<RomPicture> EncodeRow(const AlbumEntry& entry) {
  RomPicture out;
  const bool unchanged = entry.storeUnchanged;
  if (unchanged) {
    Result<std::vector<uint8_t>> bytes =
        ReadWholeFile(entry.path, CARTFOLIO_MAX_ROM_IMAGE_BYTES, FileKind::RegularOrStream);
    if (!bytes) return bytes.error();
    out.picture = std::move(*bytes);
  }
  Result<JpegStreams> streams = MakePictureAndThumbnailJpeg(
      entry.path, entry.settings, unchanged ? WantedStreams::ThumbnailOnly : WantedStreams::PictureAndThumbnail);
  if (!streams) return streams.error();
  if (!unchanged) out.picture = std::move(streams->picture);
  out.thumbnail = std::move(streams->thumbnail);
  out.largeFrame = !unchanged && entry.settings.usesLargeFrame();
  return out;
}

Error Cancelled() { return MakeError("the build was cancelled", ErrorCode::Cancelled); }

// The pictures that cannot be used, each on a line of its own; the error is
// about the first of them.
Error Unusable(const std::vector<Error>& pictures) {
  if (pictures.size() == 1) return pictures.front();
  std::string message = std::to_string(pictures.size()) + " pictures cannot be used:";
  for (const Error& e : pictures) message += "\n  " + e.message;
  Error error = MakeError(std::move(message), pictures.front().code);
  return AboutFile(std::move(error), pictures.front().file);
}

Result<BuiltAlbum> RunBuild(const AlbumBuildRequest& request) {
  BuiltAlbum result;
  result.outputPath = RomOutputPath(request.outputPath);
  const size_t rows = request.entries.size();
  if (rows == 0) return MakeError("the picture list is empty", ErrorCode::InvalidInput);
  if (rows > CARTFOLIO_MAX_PICTURES) {
    return MakeError("a ROM holds at most " + std::to_string(CARTFOLIO_MAX_PICTURES) + " pictures", ErrorCode::TooLarge);
  }

  const std::string viewerPath = request.viewerPath.empty() ? DefaultViewerPath() : request.viewerPath;
  std::vector<std::string> inputs = request.otherInputs;
  inputs.push_back(viewerPath);
  for (const AlbumEntry& entry : request.entries) inputs.push_back(entry.path);
  if (Status distinct = CheckOutputIsNoInput(result.outputPath, inputs); !distinct) return distinct.error();

  // The viewer is checked before the long conversion rather than after it.
  const Result<std::vector<uint8_t>> viewer = LoadViewerRom(viewerPath);
  if (!viewer) return AboutFile(viewer.error(), viewerPath);
  if (request.options.passwordEnabled) {
    if (const auto problem = CheckPassword(request.options.password)) return PasswordError(*problem);
  }

  // Where the image will go is tried before any picture is made: a folder
  // that cannot be written to is said at once, not after a long conversion.
  {
    AtomicFileWriter probe;
    if (const Status writable = probe.Open(result.outputPath); !writable) {
      return AboutFile(MakeError("cannot write " + result.outputPath + ": " + writable.message(), writable.code()),
                       result.outputPath);
    }
  }

  // Pictures are made several at a time and taken in list order. A picture
  // that cannot be used does not stop the others: every one at fault is
  // named at the end, and nothing is written.
  std::vector<RomPicture> pictures(rows);
  RomImageLength imageLength;
  std::vector<Error> unusable;
  std::optional<Error> failure;
  bool cancelled = false;
  const auto start = [&](size_t i) {
    if (!request.progress) return true;
    BuildProgress progress;
    progress.row = i;
    progress.rows = rows;
    progress.percent = static_cast<int>(i * 100 / rows);
    progress.path = request.entries[i].path;
    cancelled = !request.progress(progress);
    return !cancelled;
  };
  const auto make = [&request](size_t i) { return EncodeRow(request.entries[i]); };
  const auto take = [&](size_t i, Result<RomPicture> made) {
    const std::string& path = request.entries[i].path;
    if (!made) {
      unusable.push_back(AboutFile(MakeError(NamePicture(i, path) + ": " + made.message(), made.code()), path));
      return true;
    }
    if (const Status fits = CheckRomPicture(*made); !fits) {
      unusable.push_back(AboutFile(MakeError(NamePicture(i, path) + ": " + fits.message(), fits.code()), path));
      return true;
    }
    if (!unusable.empty()) return true;  // nothing will be written; only the faults are still of use
    const int64_t romSize =
        PictureRomSize(static_cast<int64_t>(made->picture.size()), static_cast<int64_t>(made->thumbnail.size()));
    if (!imageLength.Add(romSize)) {
      failure = AboutFile(MakeError(NamePicture(i, path) + ": with this picture the ROM image grows past the " +
                                        std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES) + " bytes of a cartridge",
                                    ErrorCode::TooLarge),
                          path);
      return false;
    }
    pictures[i] = std::move(*made);
    result.romSizes.push_back(romSize);
    return true;
  };
  RunInOrder(rows, WorkWidth(), start, make, take);
  if (cancelled) return Cancelled();
  if (!unusable.empty()) return Unusable(unusable);
  if (failure) return *failure;

  if (request.progress) {
    BuildProgress progress;
    progress.row = rows;
    progress.rows = rows;
    progress.percent = 100;
    progress.writing = true;
    if (!request.progress(progress)) return Cancelled();
  }
  if (const Status written = WriteRomImage(*viewer, request.options, pictures, result.outputPath); !written) {
    return AboutFile(MakeError("cannot write " + result.outputPath + ": " + written.message(), written.code()),
                     result.outputPath);
  }
  result.imageBytes = imageLength.bytes();
  return result;
}

}  // namespace

std::string RomOutputPath(const std::string& chosen) {
  return chosen.ends_with(".gba") ? chosen : chosen + ".gba";
}

Result<BuiltAlbum> BuildAlbum(const AlbumBuildRequest& request) {
  try {
    return RunBuild(request);
  } catch (const std::exception& e) {
    // Out of memory, mostly; everything written so far is cleaned up by now.
    return MakeError(std::string("the build stopped: ") + e.what());
  }
}

}  // namespace cartfolio
