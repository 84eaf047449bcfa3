#include "rom/album_build.h"

#include <exception>
#include <sys/stat.h>

#include "convert/jpeg_encoder.h"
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

AlbumBuildResult Fail(AlbumBuildResult result, std::string error) {
  result.ok = false;
  result.error = std::move(error);
  return result;
}

AlbumBuildResult RunBuild(const AlbumBuildRequest& request) {
  AlbumBuildResult result;
  result.outputPath = RomOutputPath(request.outputPath);
  if (request.rows == 0) return Fail(result, "the picture list is empty");
  if (request.rows > CARTFOLIO_MAX_PICTURES) {
    return Fail(result, "a ROM holds at most " + std::to_string(CARTFOLIO_MAX_PICTURES) + " pictures");
  }

  // The viewer is checked before the long conversion rather than after it.
  std::vector<uint8_t> viewer;
  std::string error;
  const std::string viewerPath = request.viewerPath.empty() ? DefaultViewerPath() : request.viewerPath;
  Result<std::vector<uint8_t>> loadedViewer = LoadViewerRom(viewerPath);
  if (!loadedViewer) return Fail(result, loadedViewer.message());
  viewer = std::move(*loadedViewer);
  if (request.options.passwordEnabled) {
    error = CheckPassword(request.options.password);
    if (!error.empty()) return Fail(result, error);
  }

  std::vector<RomPicture> pictures(request.rows);
  uint64_t imageBytes = kRomFixedBytes;
  for (size_t i = 0; i < request.rows; ++i) {
    const AlbumEntry entry = request.entryAt(i);
    if (request.progress) {
      BuildProgress progress;
      progress.row = i;
      progress.rows = request.rows;
      progress.percent = static_cast<int>(i * 100 / request.rows);
      progress.path = entry.path;
      progress.statusText = BuildingStatusText(progress.percent, entry.path);
      request.progress(progress);
    }
    RomPicture& pic = pictures[i];
    if (!EncodeRow(entry, pic, error)) return Fail(result, NamePicture(i, entry.path) + ": " + error);
    // Checked as each picture is made, so that the build stops at the one at
    // fault rather than after converting the whole list.
    error = CheckRomPicture(pic);
    if (!error.empty()) return Fail(result, NamePicture(i, entry.path) + ": " + error);
    const int64_t romSize =
        PictureRomSize(static_cast<int64_t>(pic.picture.size()), static_cast<int64_t>(pic.thumbnail.size()));
    imageBytes += static_cast<uint64_t>(romSize);
    if (imageBytes > CARTFOLIO_MAX_ROM_IMAGE_BYTES) {
      return Fail(result, NamePicture(i, entry.path) + ": with this picture the ROM image grows past the " +
                              std::to_string(CARTFOLIO_MAX_ROM_IMAGE_BYTES) + " bytes of a cartridge");
    }
    result.romSizes.push_back(romSize);
  }

  if (request.progress) {
    BuildProgress progress;
    progress.row = request.rows;
    progress.rows = request.rows;
    progress.percent = 100;
    progress.writing = true;
    progress.statusText = kWritingRomText;
    request.progress(progress);
  }
  if (const Status written = WriteRomImage(viewer, request.options, pictures, result.outputPath); !written) {
    return Fail(result, "cannot write " + result.outputPath + ": " + written.message());
  }
  result.ok = true;
  result.imageBytes = imageBytes;
  return result;
}

}  // namespace

std::string RomOutputPath(const std::string& chosen) {
  return chosen.ends_with(".gba") ? chosen : chosen + ".gba";
}

std::string BuildingStatusText(int percent, const std::string& path) {
  return "创建 GBA Rom中 [" + std::to_string(percent) + "%].  正在转换: " + path;
}

AlbumBuildResult BuildAlbum(const AlbumBuildRequest& request) {
  try {
    return RunBuild(request);
  } catch (const std::exception& e) {
    // Out of memory, mostly; everything written so far is cleaned up by now.
    AlbumBuildResult result;
    result.outputPath = RomOutputPath(request.outputPath);
    return Fail(result, std::string("the build stopped: ") + e.what());
  }
}

}  // namespace cartfolio
