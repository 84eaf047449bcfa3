#include "rom/album_build.h"

#include <exception>
#include <sys/stat.h>

#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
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
  if (static_cast<uint64_t>(st.st_size) > kMaxRomImageBytes) {
    error = "is " + std::to_string(st.st_size) + " bytes long, more than a ROM holds";
    return false;
  }
  return ReadWholeFile(path, out, error);
}

bool EncodeRow(const AlbumEntry& entry, RomPicture& out, std::string& error) {
  if (entry.storeUnchanged) {
    if (!ReadUnchangedPicture(entry.path, out.picture, error)) return false;
    out.largeFrame = false;
    return MakePictureAndThumbnailJpeg(entry.path, entry.settings, nullptr, out.thumbnail, error);
  }
  out.largeFrame = entry.settings.usesLargeFrame();
  return MakePictureAndThumbnailJpeg(entry.path, entry.settings, &out.picture, out.thumbnail, error);
}

Error Fail(std::string message, ErrorCode code = ErrorCode::Failed) { return MakeError(std::move(message), code); }

Error Cancelled() { return MakeError("the build was cancelled", ErrorCode::Cancelled); }

Result<BuiltAlbum> RunBuild(const AlbumBuildRequest& request) {
  BuiltAlbum result;
  result.outputPath = RomOutputPath(request.outputPath);
  const size_t rows = request.entries.size();
  if (rows == 0) return Fail("the picture list is empty", ErrorCode::InvalidInput);
  if (rows > kMaxRomPictures) {
    return Fail("a ROM holds at most " + std::to_string(kMaxRomPictures) + " pictures", ErrorCode::TooLarge);
  }

  // The viewer is checked before the long conversion rather than after it.
  std::vector<uint8_t> viewer;
  std::string error;
  const std::string viewerPath = request.viewerPath.empty() ? DefaultViewerPath() : request.viewerPath;
  if (!LoadViewerRom(viewerPath, viewer, error)) return Fail(error);
  if (request.options.passwordEnabled) {
    error = CheckPassword(request.options.password);
    if (!error.empty()) return Fail(error, ErrorCode::InvalidInput);
  }

  std::vector<RomPicture> pictures(rows);
  uint64_t imageBytes = kRomFixedBytes;
  for (size_t i = 0; i < rows; ++i) {
    const AlbumEntry& entry = request.entries[i];
    if (request.progress) {
      BuildProgress progress;
      progress.row = i;
      progress.rows = rows;
      progress.percent = static_cast<int>(i * 100 / rows);
      progress.path = entry.path;
      if (!request.progress(progress)) return Cancelled();
    }
    RomPicture& pic = pictures[i];
    if (!EncodeRow(entry, pic, error)) return Fail(NamePicture(i, entry.path) + ": " + error);
    // Checked as each picture is made, so that the build stops at the one at
    // fault rather than after converting the whole list.
    error = CheckRomPicture(pic);
    if (!error.empty()) return Fail(NamePicture(i, entry.path) + ": " + error);
    const int64_t romSize =
        PictureRomSize(static_cast<int64_t>(pic.picture.size()), static_cast<int64_t>(pic.thumbnail.size()));
    imageBytes += static_cast<uint64_t>(romSize);
    if (imageBytes > kMaxRomImageBytes) {
      return Fail(NamePicture(i, entry.path) + ": with this picture the ROM image grows past the " +
                      std::to_string(kMaxRomImageBytes) + " bytes of a cartridge",
                  ErrorCode::TooLarge);
    }
    result.romSizes.push_back(romSize);
  }

  if (request.progress) {
    BuildProgress progress;
    progress.row = rows;
    progress.rows = rows;
    progress.percent = 100;
    progress.writing = true;
    if (!request.progress(progress)) return Cancelled();
  }
  if (!WriteRomImage(viewer, request.options, pictures, result.outputPath, error)) {
    return Fail("cannot write " + result.outputPath + ": " + error);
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
