#include "lists/date_taken.h"

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

namespace cartfolio {

namespace {

// The Exif block comes before a JPEG's picture data, in its first 64 KiB
// segment; past this much the file is not read further.
constexpr std::streamsize kLongestSearch = 256 * 1024;

struct LoaderUnref {
  void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
};
struct DataUnref {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// "YYYY:MM:DD HH:MM:SS" with digits where digits go, and a date.
bool IsExifDate(const std::string& text) {
  static constexpr char kPattern[] = "dddd:dd:dd dd:dd:dd";
  if (text.size() != sizeof kPattern - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return false;
  }
  const int month = std::stoi(text.substr(5, 2)), day = std::stoi(text.substr(8, 2));
  return std::stoi(text.substr(0, 4)) > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::optional<std::string> ModificationTime(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
  std::array<char, 32> text{};
  if (std::strftime(text.data(), text.size(), "%Y:%m:%d %H:%M:%S", &local) == 0) return std::nullopt;
  return std::string(text.data());
}

}  // namespace

std::optional<std::string> ExifDateTaken(const std::string& path) {
  // Only a file's own bytes: a pipe or a device is not read.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::unique_ptr<ExifLoader, LoaderUnref> loader(exif_loader_new());
  if (!loader) return std::nullopt;
  std::array<char, 4096> chunk{};
  std::streamsize read = 0;
  while (read < kLongestSearch) {
    in.read(chunk.data(), chunk.size());
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    read += got;
    // The loader says when it has the whole block, or that there is none.
    if (exif_loader_write(loader.get(), reinterpret_cast<unsigned char*>(chunk.data()),
                          static_cast<unsigned int>(got)) == 0) {
      break;
    }
  }
  const std::unique_ptr<ExifData, DataUnref> exif(exif_loader_get_data(loader.get()));
  if (!exif) return std::nullopt;
  const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
  if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr || entry->size < 19) {
    return std::nullopt;
  }
  std::string date(reinterpret_cast<const char*>(entry->data), 19);
  if (!IsExifDate(date)) return std::nullopt;
  return date;
}

std::optional<std::string> DateTaken(const std::string& path) {
  if (std::optional<std::string> taken = ExifDateTaken(path)) return taken;
  return ModificationTime(path);
}

}  // namespace cartfolio
