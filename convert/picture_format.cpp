/*
 * Maps each picture format to two fixed texts, a short one for the list's column and a longer one
 * for messages; both functions return views of string literals, which stay valid for the whole
 * run.
 */
#include "convert/picture_format.h"

namespace cartfolio {

std::string_view FormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Jpeg: return "jpg";
    case PictureFormat::Png: return "png";
    case PictureFormat::Tiff: return "tif";
    case PictureFormat::Tga: return "tga";
    case PictureFormat::Pcx: return "pcx";
    case PictureFormat::Wmf: return "wmf";
    case PictureFormat::Webp: return "webp";
    case PictureFormat::Heic: return "heic";
    case PictureFormat::Avif: return "avif";
    // Listed by name rather than under a default, so that a compiler can warn when a new format
    // lacks a case.
    case PictureFormat::Ico:
    case PictureFormat::Wbmp:
    case PictureFormat::Unknown: break;
  }
  return "unknown";
}

// Unlike FormatName, this names icons and WBMP too; only Unknown, or a value outside the enum,
// reaches the final return.
std::string_view FormatLongName(PictureFormat format) {
  switch (format) {
    case PictureFormat::Bmp: return "Windows bitmap (BMP)";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Ico: return "Windows icon (ICO)";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Tiff: return "TIFF";
    case PictureFormat::Tga: return "Targa (TGA)";
    case PictureFormat::Pcx: return "PCX";
    case PictureFormat::Wbmp: return "Wireless bitmap (WBMP)";
    case PictureFormat::Wmf: return "Windows metafile (WMF)";
    case PictureFormat::Webp: return "WebP";
    case PictureFormat::Heic: return "HEIC/HEIF";
    case PictureFormat::Avif: return "AVIF";
    case PictureFormat::Unknown: break;
  }
  return "unknown format";
}

}  // namespace cartfolio
