// JPEG with libjpeg-turbo, decoded straight into the picture's rows.
//
// libjpeg reports fatal errors through the project's JpegErrorManager,
// which longjmps back into DecodeWithLibjpeg. Everything with a destructor
// that lives across the setjmp is declared before it, and the decompressor
// is destroyed on every way out.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/jpeg_error.h"
// After jpeglib.h, which jpeg_error.h brings in.
#include <jerror.h>

#include "convert/decode/decoders.h"
#include "convert/picture_orientation.h"

namespace cartfolio::decode {

namespace {

// Warnings that mean missing or damaged image data refuse the file; the
// harmless ones (extra bytes between markers, odd JFIF versions) are kept
// quiet. Trace messages (level > 0) are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      JpegErrorExit(cinfo);
    default:
      ++cinfo->err->num_warnings;
      break;
  }
}

// A progressive JPEG may hold any number of scans, each of which passes
// over every block of its components: ten thousand scans of a large picture
// took most of a minute. Real files have about ten scans and pass over
// each block about six times. Past 256 scans the decode stops, as djpeg's
// -maxscans does; and since a scan of a large picture costs far more than
// one of a small one, also past 32 passes over the whole picture (with a
// floor that small pictures never reach), which keeps a 100-megapixel file
// within a few seconds.
constexpr int kMaxScans = 256;
constexpr uint64_t kMaxPasses = 32;
constexpr uint64_t kBlockVisitsAlwaysAllowed = uint64_t{1} << 20;

// libjpeg's progress monitor, counting the scans and the blocks they cover.
struct ScanBudget {
  jpeg_progress_mgr pub;  // first, so that libjpeg's pointer to it is one to the whole
  int lastScan = 0;
  uint64_t blockVisits = 0;
};

uint64_t Blocks(const jpeg_component_info& c) { return uint64_t{c.width_in_blocks} * c.height_in_blocks; }

[[noreturn]] void StopScans(j_common_ptr cinfo, const char* why) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::snprintf(manager->message, sizeof manager->message, "too many scans in a progressive JPEG (%s)", why);
  std::longjmp(manager->jump, 1);
}

void StopPastScanLimit(j_common_ptr common) {
  if (!common->is_decompressor) return;
  const auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* budget = reinterpret_cast<ScanBudget*>(cinfo->progress);
  if (cinfo->input_scan_number == budget->lastScan) return;
  budget->lastScan = cinfo->input_scan_number;
  if (cinfo->input_scan_number > kMaxScans) StopScans(common, "more than 256");
  uint64_t pictureBlocks = 0;
  for (int i = 0; i < cinfo->num_components; ++i) pictureBlocks += Blocks(cinfo->comp_info[i]);
  for (int i = 0; i < cinfo->comps_in_scan; ++i) {
    if (cinfo->cur_comp_info[i] != nullptr) budget->blockVisits += Blocks(*cinfo->cur_comp_info[i]);
  }
  if (budget->blockVisits > std::max(kMaxPasses * pictureBlocks, kBlockVisitsAlwaysAllowed)) {
    StopScans(common, "more than 32 passes over the picture");
  }
}

struct DecompressGuard {
  jpeg_decompress_struct* cinfo;
  ~DecompressGuard() { jpeg_destroy_decompress(cinfo); }
};

// Reads the headers up to the first scan, keeping the APP1 segments, where
// cameras write their Exif block.
void ReadHeaderKeepingExif(jpeg_decompress_struct& cinfo) {
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
}

// The orientation of the first Exif block among the kept segments.
int SavedExifOrientation(const jpeg_decompress_struct& cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && IsExifSegment(m->data, m->data_length)) {
      return ExifOrientation(m->data, m->data_length);
    }
  }
  return 1;
}

// Whether every quantisation table before the first scan has 8-bit entries
// (libjpeg reads 16-bit ones too and does not keep which they were). The
// segments are walked from the start marker to the first scan; anything
// unexpected answers no, which only sends the picture through conversion.
bool QuantTablesEightBit(const uint8_t* data, size_t size) {
  size_t pos = 2;  // after the start marker
  while (pos + 4 <= size) {
    if (data[pos] != 0xFF) return false;
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA) return true;  // the first scan
    const size_t length = static_cast<size_t>(data[pos + 2] << 8 | data[pos + 3]);
    if (length < 2 || length > size - pos - 2) return false;
    if (marker == 0xDB) {
      const size_t end = pos + 2 + length;
      for (size_t table = pos + 4; table < end;) {
        const bool sixteenBit = (data[table] >> 4) != 0;
        if (sixteenBit) return false;
        table += 65;
      }
    }
    pos += 2 + length;
  }
  return false;
}

// After jpeg_read_header, libjpeg holds the first scan's header.
bool FirstScanIsWhole(const jpeg_decompress_struct& cinfo) {
  if (cinfo.comps_in_scan != cinfo.num_components) return false;
  for (int i = 0; i < cinfo.comps_in_scan; ++i) {
    const jpeg_component_info* c = cinfo.cur_comp_info[i];
    if (c == nullptr || c->dc_tbl_no > 1 || c->ac_tbl_no > 1) return false;
  }
  return cinfo.Ss == 0 && cinfo.Se == DCTSIZE2 - 1 && cinfo.Ah == 0 && cinfo.Al == 0;
}

void FillTraits(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size, JpegTraits& t) {
  t.progressive = cinfo.progressive_mode != 0;
  t.arithmetic = cinfo.arith_code != 0;
  t.precision = cinfo.data_precision;
  t.baseline = !t.progressive && !t.arithmetic && t.precision == 8;
  t.components = cinfo.num_components;
  if (cinfo.num_components > 0) {
    t.lumaH = cinfo.comp_info[0].h_samp_factor;
    t.lumaV = cinfo.comp_info[0].v_samp_factor;
  }
  t.chromaOneByOne = true;
  for (int i = 1; i < cinfo.num_components && i < 3; ++i) {
    if (cinfo.comp_info[i].h_samp_factor != 1 || cinfo.comp_info[i].v_samp_factor != 1) {
      t.chromaOneByOne = false;
    }
  }
  t.cmykOrAdobe = cinfo.num_components == 4 || cinfo.jpeg_color_space == JCS_CMYK ||
                  cinfo.jpeg_color_space == JCS_YCCK;
  t.orientation = SavedExifOrientation(cinfo);
  t.eightBitTables = QuantTablesEightBit(data, size);
  t.wholeFirstScan = FirstScanIsWhole(cinfo);
  // libjpeg takes three components for RGB when an Adobe marker says so
  // (transform 0) or their ids spell it; a baseline decoder takes YCbCr.
  t.yccOrGrey = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_GRAYSCALE;
}

// The resolution of the first Exif block among the kept segments.
bool SavedExifResolution(const jpeg_decompress_struct& cinfo, int& dpiX, int& dpiY) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && IsExifSegment(m->data, m->data_length)) {
      return ExifResolution(m->data, m->data_length, dpiX, dpiY);
    }
  }
  return false;
}

// The file's resolution, as the picture keeps it for the encoder: JFIF's,
// or, when JFIF gives none in inches or centimetres (or is missing, as in
// many camera files), the Exif block's. Read after the header, while the
// kept segments are there (finishing the decompression frees them).
struct Density {
  bool given = false;
  int dpiX = 0, dpiY = 0;
};

Density ReadDensity(const jpeg_decompress_struct& cinfo) {
  Density d;
  if (cinfo.saw_JFIF_marker && cinfo.density_unit == 1) {
    d = {true, DpiFromPerInch(cinfo.X_density), DpiFromPerInch(cinfo.Y_density)};
  } else if (cinfo.saw_JFIF_marker && cinfo.density_unit == 2) {
    d = {true, DpiFromPerCentimetre(cinfo.X_density), DpiFromPerCentimetre(cinfo.Y_density)};
  } else {
    d.given = SavedExifResolution(cinfo, d.dpiX, d.dpiY);
  }
  return d;
}

void ApplyDensity(const Density& density, Picture& picture) {
  if (density.given) ApplyDpi(picture, density.dpiX, density.dpiY);
}

struct JpegState {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  ScanBudget progress;
  // What the decode holds besides libjpeg's own memory: read after a
  // longjmp, so kept here rather than in the frame that calls setjmp.
  uint64_t picturesHeld = 0;
};

// Creating the decompressor clears it: the scan limit goes in after.
void CreateDecompressor(JpegState& state) {
  jpeg_create_decompress(&state.cinfo);
  state.progress = ScanBudget{};
  state.progress.pub.progress_monitor = StopPastScanLimit;
  state.cinfo.progress = &state.progress.pub;
}

// libjpeg's own memory, beside what the decode holds otherwise. libjpeg
// decides at the start of the decompression how much its whole-picture
// buffers take (a progressive or multi-scan JPEG keeps every coefficient,
// two bytes each, for all its scans); without a backing store (none is
// built into libjpeg-turbo) buffers larger than the cap stop the decode
// with JERR_NO_BACKING_STORE, and other allocations past it with
// JERR_OUT_OF_MEMORY.
void CapLibjpegMemory(jpeg_decompress_struct& cinfo, uint64_t bytes) {
  // 0 would mean no limit at all.
  cinfo.mem->max_memory_to_use = static_cast<long>(std::clamp<uint64_t>(bytes, 1, LONG_MAX));
}

bool OutOfMemory(const JpegErrorManager& err) {
  return err.pub.msg_code == JERR_NO_BACKING_STORE || err.pub.msg_code == JERR_OUT_OF_MEMORY;
}

// Why libjpeg stopped for want of memory, with what its picture needs
// beside `held` bytes of pictures and the file's bytes the loader holds.
std::string LibjpegMemoryRefusal(const jpeg_decompress_struct& cinfo, uint64_t held) {
  const uint64_t file = HeldFileBytes();
  uint64_t coefficients = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    coefficients += uint64_t{c.width_in_blocks} * c.height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
  }
  const std::string kind = std::string(cinfo.progressive_mode ? "progressive " : "") +
                           (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK ? "CMYK "
                                                                                                      : "");
  return "too large to decode in the memory a picture may take: this " + kind + "JPEG of " +
         std::to_string(cinfo.image_width) + "x" + std::to_string(cinfo.image_height) + " keeps about " +
         MegabytesText(coefficients) + " of coefficients while it is decoded" +
         (held > 0 ? ", beside " + MegabytesText(held) + " for the picture" : "") +
         (file > 0 ? (held > 0 ? " and the file's " : ", beside the file's ") + MegabytesText(file) : "") +
         " (at most " + MegabytesText(kDecodeMemoryBudget) + " for the file, the picture and the decoder together)";
}

// Holds only trivially destructible locals: a longjmp out of libjpeg lands
// in its setjmp and skips nothing that needs destroying.
[[gnu::noinline]] Verdict DecodeWithLibjpeg(JpegState& state, const uint8_t* data, size_t size,
                                            Attempt& result) {
  jpeg_decompress_struct& cinfo = state.cinfo;
  JpegErrorManager& err = state.err;
  if (setjmp(err.jump)) {
    if (OutOfMemory(err)) {
      result.error = LibjpegMemoryRefusal(cinfo, state.picturesHeld);
    } else {
      result.error = err.message[0] != '\0' ? err.message : "corrupt JPEG data";
    }
    return Verdict::Failed;
  }

  CreateDecompressor(state);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  ReadHeaderKeepingExif(cinfo);
  FillTraits(cinfo, data, size, result.jpeg);
  result.orientation = result.jpeg.orientation;
  const Density density = ReadDensity(cinfo);

  if (SizeRefused(cinfo.image_width, cinfo.image_height, result)) return Verdict::Failed;
  const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);

  const bool gray = cinfo.num_components == 1;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (gray) {
    cinfo.out_color_space = JCS_GRAYSCALE;
  } else if (cmyk) {
    cinfo.out_color_space = JCS_CMYK;  // libjpeg turns YCCK into CMYK
  } else {
    cinfo.out_color_space = JCS_EXT_BGR;
  }

  // The picture, and its copy when the loader turns it a quarter upright,
  // come first; libjpeg works in what is left.
  const uint64_t pictureBytes = uint64_t{cinfo.image_width} * cinfo.image_height * (gray ? 1 : 3);
  const uint64_t pictures = OrientationSwapsSides(result.orientation) ? 2 * pictureBytes : pictureBytes;
  if (!FitsDecodeMemory(pictures, OrientationSwapsSides(result.orientation)
                                      ? "the picture and its copy turned upright"
                                      : "the picture",
                        result.error)) {
    return Verdict::Failed;
  }
  state.picturesHeld = pictures;
  CapLibjpegMemory(cinfo, DecodeMemoryLeft(pictures));
  // Whole-picture buffers (a progressive JPEG's coefficients) are taken
  // here, within the cap, before the picture is allocated.
  jpeg_start_decompress(&cinfo);

  result.picture = gray ? Picture::CreatePalette(w, h, 8, GrayRamp()) : Picture::CreateTrueColor(w, h);
  if (!result.picture.IsValid()) {
    result.error = "cannot create the picture";
    return Verdict::Failed;
  }
  Picture& picture = result.picture;

  if (static_cast<int>(cinfo.output_width) != w || static_cast<int>(cinfo.output_height) != h ||
      cinfo.output_components != (gray ? 1 : cmyk ? 4 : 3)) {
    result.error = "unexpected JPEG output format";
    return Verdict::Failed;
  }

  if (!cmyk) {
    // Straight into the picture's rows, several at a time.
    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
      const int first = static_cast<int>(cinfo.output_scanline);
      const int n = std::min(16, h - first);
      for (int i = 0; i < n; ++i) rows[i] = picture.RowFromTop(first + i);
      jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
    }
  } else {
    // Adobe writes CMYK inverted (0 is full ink); its APP14 marker tells.
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                   static_cast<JDIMENSION>(w) * 4, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
      uint8_t* dst = picture.RowFromTop(static_cast<int>(cinfo.output_scanline));
      jpeg_read_scanlines(&cinfo, buffer, 1);
      const uint8_t* src = buffer[0];
      for (int x = 0; x < w; ++x, src += 4, dst += 3) {
        unsigned c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
          c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        dst[0] = static_cast<uint8_t>((y * k + 127) / 255);
        dst[1] = static_cast<uint8_t>((m * k + 127) / 255);
        dst[2] = static_cast<uint8_t>((c * k + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&cinfo);
  ApplyDensity(density, picture);
  return Verdict::Decoded;
}

// The streamed decode: the same libjpeg set-up, the rows handed on a band at
// a time through one reused buffer instead of into a whole picture.
[[gnu::noinline]] bool StreamWithLibjpeg(JpegState& state, const StreamSource& source, RowSink& sink,
                                         Picture& resolutionOf) {
  jpeg_decompress_struct& cinfo = state.cinfo;
  if (setjmp(state.err.jump)) return false;

  CreateDecompressor(state);
  if (source.file != nullptr) {
    jpeg_stdio_src(&cinfo, source.file);
  } else {
    jpeg_mem_src(&cinfo, source.data, static_cast<unsigned long>(source.size));
  }
  ReadHeaderKeepingExif(cinfo);
  const Density density = ReadDensity(cinfo);
  // Rows of a picture to be turned arrive in the wrong order and direction
  // for the shrink: such a picture is loaded whole and turned.
  if (SavedExifOrientation(cinfo) != 1) return false;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      !Picture::SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk || (cinfo.num_components != 1 && cinfo.num_components != 3)) return false;
  // Grey comes out as three equal channels, as the grey palette widens to.
  cinfo.out_color_space = JCS_EXT_BGR;
  const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
  if (!sink.Start(w, h)) return false;

  // No picture is held: libjpeg may take what the decode's memory leaves
  // beside the file's bytes (none when read from the file as it goes).
  CapLibjpegMemory(cinfo, DecodeMemoryLeft(source.file != nullptr ? 0 : source.size));
  jpeg_start_decompress(&cinfo);
  if (static_cast<int>(cinfo.output_width) != w || static_cast<int>(cinfo.output_height) != h ||
      cinfo.output_components != 3) {
    return false;
  }
  constexpr int kBand = 16;
  JSAMPARRAY band = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(w) * 3, kBand);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int first = static_cast<int>(cinfo.output_scanline);
    const int n = static_cast<int>(jpeg_read_scanlines(&cinfo, band, kBand));
    for (int i = 0; i < n; ++i) sink.Row(first + i, band[i]);
  }
  jpeg_finish_decompress(&cinfo);
  ApplyDensity(density, resolutionOf);
  return true;
}

// The streamed decode reduced by libjpeg's DCT scaling: the largest of
// 1/8, 1/4 and 1/2 that leaves the shorter side at least `shortSide`
// pixels, which skips most of the inverse transform. The rows come as the
// file stores them; the orientation they need is handed back.
[[gnu::noinline]] bool StreamReducedWithLibjpeg(JpegState& state, const StreamSource& source, int shortSide,
                                                RowSink& sink, int& orientation) {
  jpeg_decompress_struct& cinfo = state.cinfo;
  if (setjmp(state.err.jump)) return false;

  CreateDecompressor(state);
  if (source.file != nullptr) {
    jpeg_stdio_src(&cinfo, source.file);
  } else {
    jpeg_mem_src(&cinfo, source.data, static_cast<unsigned long>(source.size));
  }
  ReadHeaderKeepingExif(cinfo);
  orientation = SavedExifOrientation(cinfo);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      !Picture::SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk || (cinfo.num_components != 1 && cinfo.num_components != 3)) return false;
  cinfo.out_color_space = JCS_EXT_BGR;
  const JDIMENSION shorter = std::min(cinfo.image_width, cinfo.image_height);
  unsigned denominator = 8;
  while (denominator > 1 && shorter / denominator < static_cast<JDIMENSION>(std::max(1, shortSide))) {
    denominator /= 2;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = denominator;
  CapLibjpegMemory(cinfo, DecodeMemoryLeft(source.file != nullptr ? 0 : source.size));
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  if (cinfo.output_components != 3 || !sink.Start(w, h)) return false;
  JSAMPARRAY band = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(w) * 3, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int row = static_cast<int>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, band, 1) != 1) return false;
    sink.Row(row, band[0]);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

[[gnu::noinline]] bool HeaderWithLibjpeg(JpegState& state, const uint8_t* data, size_t size, int& width,
                                         int& height, JpegTraits& traits) {
  jpeg_decompress_struct& cinfo = state.cinfo;
  if (setjmp(state.err.jump)) return false;
  CreateDecompressor(state);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  ReadHeaderKeepingExif(cinfo);
  if (!Picture::SizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
  FillTraits(cinfo, data, size, traits);
  width = static_cast<int>(cinfo.image_width);
  height = static_cast<int>(cinfo.image_height);
  return true;
}

// Every coefficient of every scan decoded (no pixels made) and the stream
// read to its end marker; the warnings that do not stop libjpeg are counted.
[[gnu::noinline]] bool DecodeCountingWarnings(JpegState& state, const uint8_t* data, size_t size) {
  jpeg_decompress_struct& cinfo = state.cinfo;
  if (setjmp(state.err.jump)) return false;
  CreateDecompressor(state);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!Picture::SizeAllowed(cinfo.image_width, cinfo.image_height)) return false;
  // Every coefficient is kept: within the decode's memory.
  CapLibjpegMemory(cinfo, DecodeMemoryLeft(size));
  jpeg_read_coefficients(&cinfo);
  jpeg_finish_decompress(&cinfo);
  return cinfo.err->num_warnings == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// A decompressor with the project's error handling, destroyed on every way
// out of `run`, which holds the setjmp.
template <typename Run>
auto WithDecompressor(Run&& run) {
  JpegState state;
  std::memset(&state.cinfo, 0, sizeof state.cinfo);
  state.cinfo.err = UseJpegErrorManager(state.err);
  state.err.pub.emit_message = EmitMessage;
  DecompressGuard guard{&state.cinfo};
  return run(state);
}

}  // namespace

bool MayStartJpeg(const uint8_t* head, size_t size) { return IsJpeg(head, size); }

bool ReadJpegHeader(const uint8_t* data, size_t size, int& width, int& height, JpegTraits& traits) {
  if (!IsJpeg(data, size)) return false;
  return WithDecompressor(
      [&](JpegState& state) { return HeaderWithLibjpeg(state, data, size, width, height, traits); });
}

bool StreamJpeg(const StreamSource& source, RowSink& sink, Picture& resolutionOf) {
  if (source.file == nullptr && !IsJpeg(source.data, source.size)) return false;
  return WithDecompressor([&](JpegState& state) { return StreamWithLibjpeg(state, source, sink, resolutionOf); });
}

bool StreamJpegReduced(const StreamSource& source, int shortSide, RowSink& sink, int& orientation) {
  if (source.file == nullptr && !IsJpeg(source.data, source.size)) return false;
  return WithDecompressor(
      [&](JpegState& state) { return StreamReducedWithLibjpeg(state, source, shortSide, sink, orientation); });
}

Verdict DecodeJpeg(const uint8_t* data, size_t size, Attempt& result) {
  if (!IsJpeg(data, size)) return Verdict::NotThisFormat;
  return WithDecompressor([&](JpegState& state) { return DecodeWithLibjpeg(state, data, size, result); });
}

}  // namespace cartfolio::decode

namespace cartfolio {

bool JpegDecodesWithoutWarning(const uint8_t* data, size_t size) {
  if (!decode::IsJpeg(data, size)) return false;
  return decode::WithDecompressor(
      [&](decode::JpegState& state) { return decode::DecodeCountingWarnings(state, data, size); });
}

}  // namespace cartfolio
