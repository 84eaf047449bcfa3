#include "rom/album_build.h"

#include <optional>

#include <exception>
#include <sys/stat.h>

#include "convert/jpeg_encoder.h"
#include "convert/ordered_work.h"
#include "convert/picture_loader.h"
#include "convert/whole_file.h"
#include "rom/rom_layout.h"
#include "rom/viewer_rom.h"
#include "rom/write_rom_image.h"

namespace cartfolio {

namespace {

std::string NamePicture(size_t row, const std::string& path) {
  return "picture " + std::to_string(row + 1) + " (" + path + ")";
}

// The source file of an "OK!" row, unchanged. Its size is checked first so
// that a file replaced by something huge since it was added is not read.
bool ReadUnchangedPicture(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = "cannot be read";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > CARTFOLIO_MAX_ROM_IMAGE_BYTES) {
    error = "is " + std::to_string(st.st_size) + " bytes long, more than a ROM holds";
    return false;
  }
  Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPictureFileBytes, FileKind::RegularOrStream);
  if (!bytes) {
    error = bytes.message();
    return false;
  }
  out = std::move(*bytes);
  return true;
}

bool EncodeRow(const AlbumEntry& entry, RomPicture& out, std::string& error) {
  if (entry.storeUnchanged) {
    if (!ReadUnchangedPicture(entry.path, out.picture, error)) return false;
    out.largeFrame = false;
    Result<JpegStreams> streams = MakePictureAndThumbnailJpeg(entry.path, entry.settings, WantedStreams::ThumbnailOnly);
    if (!streams) {
      error = streams.message();
      return false;
    }
    out.thumbnail = std::move(streams->thumbnail);
    return true;
  }
  out.largeFrame = entry.settings.usesLargeFrame();
  Result<JpegStreams> streams = MakePictureAndThumbnailJpeg(entry.path, entry.settings);
  if (!streams) {
    error = streams.message();
    return false;
  }
  out.picture = std::move(streams->picture);
  out.thumbnail = std::move(streams->thumbnail);
  return true;
}

Error Fail(std::string message, ErrorCode code = ErrorCode::Failed) { return MakeError(std::move(message), code); }

Error Cancelled() { return MakeError("the build was cancelled", ErrorCode::Cancelled); }

Result<BuiltAlbum> RunBuild(const AlbumBuildRequest& request) {
  BuiltAlbum result;
  result.outputPath = RomOutputPath(request.outputPath);
  const size_t rows = request.entries.size();
  if (rows == 0) return Fail("the picture list is empty", ErrorCode::InvalidInput);
  if (rows > CARTFOLIO_MAX_PICTURES) {
    return Fail("a ROM holds at most " + std::to_string(CARTFOLIO_MAX_PICTURES) + " pictures", ErrorCode::TooLarge);
  }

  // The viewer is checked before the long conversion rather than after it.
  std::vector<uint8_t> viewer;
  const std::string viewerPath = request.viewerPath.empty() ? DefaultViewerPath() : request.viewerPath;
  Result<std::vector<uint8_t>> loadedViewer = LoadViewerRom(viewerPath);
  if (!loadedViewer) return loadedViewer.error();
  viewer = std::move(*loadedViewer);
  if (request.options.passwordEnabled) {
    if (Status password = CheckPassword(request.options.password); !password) return password.error();
  }

  // Pictures are made several at a time and taken in list order, so the
  // build still stops at the first picture at fault in the list.
  struct Made {
    RomPicture picture;
    std::string error;  // empty when made
  };
  std::vector<RomPicture> pictures(rows);
  uint64_t imageBytes = kRomFixedBytes;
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
  const auto make = [&request](size_t i) {
    Made made;
    if (!EncodeRow(request.entries[i], made.picture, made.error) && made.error.empty()) made.error = "cannot be made";
    return made;
  };
  const auto take = [&](size_t i, Made made) {
    const std::string& path = request.entries[i].path;
    if (!made.error.empty()) {
      failure = Fail(NamePicture(i, path) + ": " + made.error);
      return false;
    }
    if (const Status fits = CheckRomPicture(made.picture); !fits) {
      failure = Fail(NamePicture(i, path) + ": " + fits.message(), fits.code());
      return false;
    }
    const int64_t romSize = PictureRomSize(static_cast<int64_t>(made.picture.picture.size()),
                                           static_cast<int64_t>(made.picture.thumbnail.size()));
    imageBytes += static_cast<uint64_t>(romSize);
    if (imageBytes > CARTFOLIO_MAX_ROM_IMAGE_BYTES) {
      failure = Fail(NamePicture(i, path) + ": with this picture the ROM image grows past the " +
                         std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES) + " bytes of a cartridge",
                     ErrorCode::TooLarge);
      return false;
    }
    pictures[i] = std::move(made.picture);
    result.romSizes.push_back(romSize);
    return true;
  };
  RunInOrder(rows, WorkWidth(), start, make, take);
  if (cancelled) return Cancelled();
  if (failure) return *failure;

  if (request.progress) {
    BuildProgress progress;
    progress.row = rows;
    progress.rows = rows;
    progress.percent = 100;
    progress.writing = true;
    if (!request.progress(progress)) return Cancelled();
  }
  if (const Status written = WriteRomImage(viewer, request.options, pictures, result.outputPath); !written) {
    return Fail("cannot write " + result.outputPath + ": " + written.message(), written.code());
  }
  result.imageBytes = imageBytes;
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
    return Fail(std::string("the build stopped: ") + e.what());
  }
}

}  // namespace cartfolio
