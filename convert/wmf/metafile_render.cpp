// libwmf needs a font even for metafiles without text (the device context
// starts with one). It looks for the URW base 35 fonts (Debian package
// fonts-urw-base35, which libwmf recommends); when they are missing we map
// its standard font names to another font file found on the system.
#include "convert/wmf/metafile_render.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "convert/wmf/metafile_layout.h"

namespace cartfolio::wmf {

namespace {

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

// Font files for libwmf when the URW fonts are not installed. libwmf caches
// faces by path and looks them up by name, so every name needs a path of
// its own; names without a file of their own share one through distinct
// spellings ("./", "././") of the same path.
FallbackFont ChooseFallbackFont() {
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
}

struct ApiGuard {
  wmfAPI* api = nullptr;
  ~ApiGuard() {
    if (api != nullptr) wmf_api_destroy(api);
  }
};

Rendering Refusal(RenderStatus status) {
  Rendering r;
  r.status = status;
  return r;
}

// libwmf reports a failed allocation as its own error rather than failing.
RenderStatus Failure(wmfAPI* api, RenderStatus otherwise) {
  return api->err == wmf_E_InsMem ? RenderStatus::OutOfMemory : otherwise;
}

}  // namespace

Rendering RenderMetafile(const uint8_t* data, size_t size) {
  MetafileLayout layout;
  std::string layoutError;
  if (DetectMetafile(data, size) != MetafileKind::Windows || !ReadMetafileLayout(data, size, layout, layoutError)) {
    return Refusal(RenderStatus::BadInput);
  }

  ApiGuard guard;
  wmfAPI_Options options{};
  options.function = wmf_gd_function;
  unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;

  const FallbackFont font = ChooseFallbackFont();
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
    return Refusal(RenderStatus::CannotStart);
  }
  wmfAPI* api = guard.api;
  auto* device = static_cast<wmf_gd_t*>(api->device_data);
  if (device == nullptr) return Refusal(RenderStatus::NoBitmaps);
  // libwmf reads but does not change the buffer.
  if (wmf_mem_open(api, const_cast<unsigned char*>(data), static_cast<long>(size)) != wmf_E_None) {
    return Refusal(Failure(api, RenderStatus::Corrupt));
  }
  wmfD_Rect bbox{};
  if (wmf_scan(api, 0, &bbox) != wmf_E_None) {
    return Refusal(Failure(api, font.found ? RenderStatus::Corrupt : RenderStatus::NoFont));
  }
  // The area to render, in libwmf's device units (points for placeable
  // files), and its size in pixels at 96 dpi. A placeable file names its
  // frame: the logical rectangle of its header, seen through the window
  // origin that the file sets (unless it changes the map mode, when the
  // frame is not known in advance). Otherwise the drawing's own extent.
  double w = 0, h = 0;
  if (layout.placeable && !layout.mapModeSet) {
    const int left = layout.frameLeft, top = layout.frameTop;
    const int right = layout.frameRight, bottom = layout.frameBottom;
    const unsigned unitsPerInch = layout.unitsPerInch;
    if (unitsPerInch == 0 || left == right || top == bottom) return Refusal(RenderStatus::EmptyFrame);
    const double points = 72.0 / unitsPerInch;
    const int ox = layout.windowOriginX, oy = layout.windowOriginY;
    bbox.TL.x = static_cast<float>((std::min(left, right) - ox) * points);
    bbox.BR.x = static_cast<float>((std::max(left, right) - ox) * points);
    bbox.TL.y = static_cast<float>((std::min(top, bottom) - oy) * points);
    bbox.BR.y = static_cast<float>((std::max(top, bottom) - oy) * points);
    w = std::abs(right - left) * static_cast<double>(kRenderDpi) / unitsPerInch;
    h = std::abs(bottom - top) * static_cast<double>(kRenderDpi) / unitsPerInch;
  } else {
    unsigned int displayW = 0, displayH = 0;
    if (wmf_display_size(api, &displayW, &displayH, kRenderDpi, kRenderDpi) != wmf_E_None) {
      return Refusal(Failure(api, RenderStatus::Corrupt));
    }
    w = displayW;
    h = displayH;
  }
  if (!(bbox.BR.x > bbox.TL.x) || !(bbox.BR.y > bbox.TL.y) || !(w >= 1) || !(h >= 1)) {
    return Refusal(RenderStatus::NoDrawingArea);
  }
  if (std::max(w, h) > kMaxRenderSide) {
    const double scale = kMaxRenderSide / std::max(w, h);
    w *= scale;
    h *= scale;
  }
  // The gd image is left to the device for us to read; the program ends
  // right after, which frees it.
  device->type = wmf_gd_image;
  device->bbox = bbox;
  device->width = static_cast<unsigned int>(std::max(1.0, std::round(w)));
  device->height = static_cast<unsigned int>(std::max(1.0, std::round(h)));

  if (wmf_play(api, 0, &bbox) != wmf_E_None || device->gd_image == nullptr) {
    return Refusal(Failure(api, RenderStatus::CannotRender));
  }
  const int* pixels = wmf_gd_image_pixels(device->gd_image);
  if (pixels == nullptr) return Refusal(RenderStatus::CannotRender);

  Rendering r;
  r.width = static_cast<int>(device->width);
  r.height = static_cast<int>(device->height);
  r.bgr.resize(static_cast<size_t>(r.width) * r.height * 3);
  uint8_t* out = r.bgr.data();
  for (size_t i = 0, n = static_cast<size_t>(r.width) * r.height; i < n; ++i, out += 3) {
    // gd's true colour: 0x00RRGGBB below its alpha bits.
    const auto p = static_cast<uint32_t>(pixels[i]);
    out[0] = static_cast<uint8_t>(p);
    out[1] = static_cast<uint8_t>(p >> 8);
    out[2] = static_cast<uint8_t>(p >> 16);
  }
  r.status = RenderStatus::Rendered;
  return r;
}

}  // namespace cartfolio::wmf
