// Windows metafiles (WMF), rendered to a bitmap with libwmf's gd device.
//
// libwmf's gd device hands its finished bitmap to us as PNG bytes through a
// sink (the only way out that frees its own image again), which the PNG
// decoder reads. Before libwmf sees the file, its record chain is walked and
// checked against the file's end, so a truncated or damaged metafile is
// refused here rather than half-played. Enhanced metafiles (EMF) have no
// well-kept reader in Debian and are refused with a clear message.
//
// libwmf needs a font even for metafiles without text (the device context
// starts with one). It looks for the URW base 35 fonts (Debian package
// fonts-urw-base35, which libwmf recommends); when they are missing we map
// its standard font names to another font file found on the system.
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "convert/decode/decoders.h"

namespace cartfolio::decode {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kStandardHeaderBytes = 18;
constexpr int kMaxRenderSide = 2048;  // the longer side of the rendering, at most
constexpr int kRenderDpi = 96;

bool IsStandardHeader(const uint8_t* p, size_t available) {
  if (available < kStandardHeaderBytes) return false;
  const unsigned type = Le16(p), headerWords = Le16(p + 2), version = Le16(p + 4);
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

bool IsEmf(const uint8_t* data, size_t size) {
  return size >= 44 && Le32(data) == 1 && Le32(data + 40) == 0x464D4520;  // EMR_HEADER, " EMF"
}

// What the record walk learns about the coordinate system.
struct RecordSummary {
  bool windowOriginSet = false;
  int windowOriginX = 0, windowOriginY = 0;  // from the first SETWINDOWORG
  bool mapModeSet = false;                   // a SETMAPMODE record changes the units
};

// Walks the records after the standard header up to the end-of-file record.
bool CheckRecords(const uint8_t* data, size_t size, size_t start, RecordSummary& summary, std::string& error) {
  size_t pos = start;
  for (;;) {
    if (size - pos < 6) {
      error = "truncated metafile (no end record)";
      return false;
    }
    const uint64_t words = Le32(data + pos);
    const unsigned function = Le16(data + pos + 4);
    if (words < 3) {
      error = "corrupt metafile record";
      return false;
    }
    if (words * 2 > size - pos) {
      error = "truncated metafile record";
      return false;
    }
    if (function == 0) return true;
    if (function == 0x020B && words >= 5 && !summary.windowOriginSet) {  // SETWINDOWORG y, x
      summary.windowOriginSet = true;
      summary.windowOriginY = static_cast<int16_t>(Le16(data + pos + 6));
      summary.windowOriginX = static_cast<int16_t>(Le16(data + pos + 8));
    } else if (function == 0x0103) {  // SETMAPMODE
      summary.mapModeSet = true;
    }
    pos += static_cast<size_t>(words * 2);
  }
}

constexpr const char* kUrwDirectory = "/usr/share/fonts/type1/urw-base35";

// libwmf's standard font names, and the DejaVu file that stands in for each.
struct StandardFont {
  const char* psName;
  const char* dejaVuFile;
};
constexpr StandardFont kStandardFonts[] = {
    {"Times-Roman", "DejaVuSerif.ttf"},
    {"Times-Italic", "DejaVuSerif-Italic.ttf"},
    {"Times-Bold", "DejaVuSerif-Bold.ttf"},
    {"Times-BoldItalic", "DejaVuSerif-BoldItalic.ttf"},
    {"Helvetica", "DejaVuSans.ttf"},
    {"Helvetica-Oblique", "DejaVuSans-Oblique.ttf"},
    {"Helvetica-Bold", "DejaVuSans-Bold.ttf"},
    {"Helvetica-BoldOblique", "DejaVuSans-BoldOblique.ttf"},
    {"Courier", "DejaVuSansMono.ttf"},
    {"Courier-Oblique", "DejaVuSansMono-Oblique.ttf"},
    {"Courier-Bold", "DejaVuSansMono-Bold.ttf"},
    {"Courier-BoldOblique", "DejaVuSansMono-BoldOblique.ttf"},
    {"Symbol", "DejaVuSans.ttf"},
    {"ZapfDingbats", "DejaVuSans.ttf"},
};

struct FallbackFont {
  bool found = false;      // a font is available (libwmf's own, or ours below)
  std::string directory;   // empty when libwmf's own fonts are installed
  std::vector<std::string> files;  // one per kStandardFonts entry, relative to directory
};

// Chosen once: font files for libwmf when the URW fonts are not installed.
// libwmf caches faces by path and looks them up by name, so every name needs
// a path of its own; names without a file of their own share one through
// distinct spellings ("./", "././") of the same path.
const FallbackFont& ChooseFallbackFont() {
  static const FallbackFont choice = [] {
    namespace fs = std::filesystem;
    FallbackFont f;
    std::error_code ec;
    if (fs::exists(std::string(kUrwDirectory) + "/NimbusRoman-Regular.t1", ec)) {
      f.found = true;
      return f;
    }
    const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
    fs::path chosen;
    for (const char* c : candidates) {
      if (fs::is_regular_file(c, ec)) {
        chosen = c;
        break;
      }
    }
    if (chosen.empty()) {
      // Any scalable font under /usr/share/fonts.
      fs::recursive_directory_iterator it("/usr/share/fonts", fs::directory_options::skip_permission_denied, ec);
      for (int seen = 0; !ec && it != fs::recursive_directory_iterator() && seen < 5000; it.increment(ec), ++seen) {
        const fs::path& p = it->path();
        const std::string ext = p.extension().string();
        if ((ext == ".ttf" || ext == ".otf" || ext == ".pfb" || ext == ".t1") && it->is_regular_file(ec)) {
          chosen = p;
          break;
        }
      }
    }
    if (chosen.empty()) return f;
    f.found = true;
    f.directory = chosen.parent_path().string();
    for (const StandardFont& font : kStandardFonts) {
      std::string file = fs::is_regular_file(chosen.parent_path() / font.dejaVuFile, ec) ? font.dejaVuFile
                                                                                        : chosen.filename().string();
      while (std::find(f.files.begin(), f.files.end(), file) != f.files.end()) file = "./" + file;
      f.files.push_back(file);
    }
    return f;
  }();
  return choice;
}

struct PngSink {
  std::vector<uint8_t> bytes;
  bool failed = false;
};

int SinkFunction(void* context, char* buffer, int length) {
  auto* sink = static_cast<PngSink*>(context);
  if (length <= 0) return length;
  try {
    sink->bytes.insert(sink->bytes.end(), buffer, buffer + length);
  } catch (...) {
    sink->failed = true;
    return 0;
  }
  return length;
}

struct ApiGuard {
  wmfAPI* api = nullptr;
  ~ApiGuard() {
    if (api != nullptr) wmf_api_destroy(api);
  }
};

}  // namespace

Verdict DecodeWmf(const uint8_t* data, size_t size, Attempt& result) {
  const bool placeable = size >= 4 && Le32(data) == kPlaceableKey;
  if (!placeable && !IsStandardHeader(data, size)) {
    if (IsEmf(data, size)) {
      result.error = "enhanced metafiles (EMF) are not supported";
      return Verdict::Failed;
    }
    return Verdict::NotThisFormat;
  }
  const size_t headerStart = placeable ? kPlaceableBytes : 0;
  if (placeable && !IsStandardHeader(data + std::min(size, headerStart), size - std::min(size, headerStart))) {
    result.error = size < kPlaceableBytes + kStandardHeaderBytes ? "truncated metafile header"
                                                                 : "corrupt metafile header";
    return Verdict::Failed;
  }
  RecordSummary summary;
  if (!CheckRecords(data, size, headerStart + kStandardHeaderBytes, summary, result.error)) return Verdict::Failed;

  // libwmf and the font library under it keep state we cannot see into:
  // one metafile at a time, so that decodes on several threads stay apart.
  static std::mutex renderer;
  const std::lock_guard<std::mutex> oneAtATime(renderer);
  ApiGuard guard;
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;

  const FallbackFont& font = ChooseFallbackFont();
  std::string fontDirectory = font.directory;
  char* fontDirs[2] = {fontDirectory.data(), nullptr};
  std::vector<std::string> names, files = font.files;
  std::vector<wmfMapping> psMap;
  if (!files.empty()) {
    for (const StandardFont& standard : kStandardFonts) names.emplace_back(standard.psName);
    for (size_t i = 0; i < names.size(); ++i) {
      psMap.push_back(wmfMapping{names[i].data(), files[i].data(), FT_ENCODING_NONE});
    }
    psMap.push_back(wmfMapping{nullptr, nullptr, FT_ENCODING_NONE});
    options.fontdirs = fontDirs;
    options.font.ps = psMap.data();
    flags |= WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
  }
  if (wmf_api_create(&guard.api, flags, &options) != wmf_E_None || guard.api == nullptr) {
    result.error = "cannot start the metafile renderer";
    return Verdict::Failed;
  }
  wmfAPI* api = guard.api;
  auto* device = static_cast<wmf_gd_t*>(api->device_data);
  if (device == nullptr || (device->flags & WMF_GD_SUPPORTS_PNG) == 0) {
    result.error = "the metafile renderer cannot make bitmaps";
    return Verdict::Failed;
  }
  // libwmf reads but does not change the buffer.
  if (wmf_mem_open(api, const_cast<unsigned char*>(data), static_cast<long>(size)) != wmf_E_None) {
    result.error = "cannot open the metafile";
    return Verdict::Failed;
  }
  wmfD_Rect bbox{};
  if (wmf_scan(api, 0, &bbox) != wmf_E_None) {
    result.error = font.found ? "corrupt metafile"
                              : "no font for the metafile renderer (install fonts-urw-base35 or fonts-dejavu-core)";
    return Verdict::Failed;
  }
  // The area to render, in libwmf's device units (points for placeable
  // files), and its size in pixels at 96 dpi. A placeable file names its
  // frame: the logical rectangle of its header, seen through the window
  // origin that the file sets (unless it changes the map mode, when the
  // frame is not known in advance). Otherwise the drawing's own extent.
  double w = 0, h = 0;
  if (placeable && !summary.mapModeSet) {
    const int left = static_cast<int16_t>(Le16(data + 6)), top = static_cast<int16_t>(Le16(data + 8));
    const int right = static_cast<int16_t>(Le16(data + 10)), bottom = static_cast<int16_t>(Le16(data + 12));
    const unsigned unitsPerInch = Le16(data + 14);
    if (unitsPerInch == 0 || left == right || top == bottom) {
      result.error = "the metafile's frame is empty";
      return Verdict::Failed;
    }
    const double points = 72.0 / unitsPerInch;
    const int ox = summary.windowOriginX, oy = summary.windowOriginY;
    bbox.TL.x = static_cast<float>((std::min(left, right) - ox) * points);
    bbox.BR.x = static_cast<float>((std::max(left, right) - ox) * points);
    bbox.TL.y = static_cast<float>((std::min(top, bottom) - oy) * points);
    bbox.BR.y = static_cast<float>((std::max(top, bottom) - oy) * points);
    w = std::abs(right - left) * static_cast<double>(kRenderDpi) / unitsPerInch;
    h = std::abs(bottom - top) * static_cast<double>(kRenderDpi) / unitsPerInch;
  } else {
    unsigned int displayW = 0, displayH = 0;
    if (wmf_display_size(api, &displayW, &displayH, kRenderDpi, kRenderDpi) != wmf_E_None) {
      result.error = "corrupt metafile";
      return Verdict::Failed;
    }
    w = displayW;
    h = displayH;
  }
  if (!(bbox.BR.x > bbox.TL.x) || !(bbox.BR.y > bbox.TL.y) || !(w >= 1) || !(h >= 1)) {
    result.error = "the metafile has no drawing area";
    return Verdict::Failed;
  }
  if (std::max(w, h) > kMaxRenderSide) {
    const double scale = kMaxRenderSide / std::max(w, h);
    w *= scale;
    h *= scale;
  }
  device->type = wmf_gd_png;
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  PngSink sink;
  device->sink.context = &sink;
  device->sink.function = SinkFunction;
  device->bbox = bbox;
  device->width = static_cast<unsigned int>(std::max(1.0, std::round(w)));
  device->height = static_cast<unsigned int>(std::max(1.0, std::round(h)));

  if (wmf_play(api, 0, &bbox) != wmf_E_None || sink.failed || sink.bytes.empty()) {
    result.error = "cannot render the metafile";
    return Verdict::Failed;
  }
  wmf_mem_close(api);

  Attempt rendered;
  if (DecodePng(sink.bytes.data(), sink.bytes.size(), rendered) != Verdict::Decoded) {
    result.error = "cannot read the rendered metafile: " + rendered.error;
    return Verdict::Failed;
  }
  result.picture = std::move(rendered.picture);
  result.picture.SetTransparentColor(std::nullopt);
  result.picture.SetDpi(kDefaultDpi, kDefaultDpi);
  return Verdict::Decoded;
}

}  // namespace cartfolio::decode
