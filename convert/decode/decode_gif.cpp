// GIF with giflib: the first frame on the logical screen, as a palette
// picture. The frame's transparent index (and the screen around the frame,
// which shows through it) is laid over white: that palette entry becomes white.
#include <gif_lib.h>

#include <algorithm>
#include <vector>

#include "convert/decode/decoders.h"

namespace cartfolio::decode {

namespace {

struct GifSource {
  StreamSource from;
  size_t pos;
};

int ReadFn(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  if (length <= 0) return 0;
  return static_cast<int>(ReadSource(src->from, src->pos, out, static_cast<size_t>(length)));
}

struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    if (gif != nullptr) {
      int error = 0;
      DGifCloseFile(gif, &error);
    }
  }
};

std::string GifError(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "corrupt GIF data";
}

struct Size {
  int width = 0, height = 0;
};

// The streamed decode: every row of the screen, the frame's pixels where it
// lies and the fill around it, widened to 24 bits.
Verdict StreamRows(GifFileType* gif, const GifImageDesc& frame, const std::vector<Bgr>& palette, int w, int h,
                   int fill, RowSink& sink, std::string& error) {
  // Interlaced frames come in passes: only a whole picture holds them.
  if (frame.Interlace || !sink.Start(w, h)) return Verdict::NotThisFormat;
  std::vector<uint8_t> indices(static_cast<size_t>(w), static_cast<uint8_t>(fill));
  std::vector<uint8_t> bgr(3 * static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    const bool inFrame = y >= frame.Top && y < frame.Top + frame.Height;
    std::fill(indices.begin(), indices.end(), static_cast<uint8_t>(fill));
    if (inFrame && DGifGetLine(gif, indices.data() + frame.Left, frame.Width) == GIF_ERROR) {
      error = GifError(gif->Error);
      return Verdict::Failed;
    }
    WidenIndices(indices.data(), w, palette, bgr.data());
    sink.Row(y, bgr.data());
  }
  return Verdict::Decoded;
}

// The decode; with `sizeOnly` it stops once the first frame's place on the
// screen is known, and gives the picture's size there instead; with `sink`
// the rows go there instead of into a picture.
constexpr uint8_t kGif87[6] = {'G', 'I', 'F', '8', '7', 'a'};
constexpr uint8_t kGif89[6] = {'G', 'I', 'F', '8', '9', 'a'};

Verdict RunGif(const StreamSource& from, Attempt& result, Size* sizeOnly, RowSink* sink) {
  if (!SourceStartsWith(from, kGif87, 6) && !SourceStartsWith(from, kGif89, 6)) return Verdict::NotThisFormat;
  GifSource source{from, 0};
  int openError = 0;
  GifCloser closer;
  closer.gif = DGifOpen(&source, ReadFn, &openError);
  if (closer.gif == nullptr) {
    result.error = GifError(openError);
    return Verdict::Failed;
  }
  GifFileType* gif = closer.gif;

  int transparentIndex = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
      result.error = GifError(gif->Error);
      return Verdict::Failed;
    }
    if (record == TERMINATE_RECORD_TYPE) {
      result.error = "the file holds no image";
      return Verdict::Failed;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        result.error = GifError(gif->Error);
        return Verdict::Failed;
      }
      if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparentIndex = gcb.TransparentColor;
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          result.error = GifError(gif->Error);
          return Verdict::Failed;
        }
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;

    if (DGifGetImageDesc(gif) == GIF_ERROR) {
      result.error = GifError(gif->Error);
      return Verdict::Failed;
    }
    const GifImageDesc& frame = gif->Image;
    const int64_t left = frame.Left, top = frame.Top, fw = frame.Width, fh = frame.Height;
    if (fw <= 0 || fh <= 0 || left < 0 || top < 0) {
      result.error = "bad frame size";
      return Verdict::Failed;
    }
    // The logical screen, grown to hold the frame when a file says less.
    const int64_t width = std::max<int64_t>(gif->SWidth, left + fw);
    const int64_t height = std::max<int64_t>(gif->SHeight, top + fh);
    if (SizeRefused(width, height, result)) return Verdict::Failed;
    if (sizeOnly != nullptr) {
      *sizeOnly = {static_cast<int>(width), static_cast<int>(height)};
      return Verdict::Decoded;
    }

    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    std::vector<Bgr> palette;
    int bpp = 8;
    if (map != nullptr && map->ColorCount > 0 && map->Colors != nullptr) {
      const int count = std::min(map->ColorCount, 256);
      palette.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        palette[i] = Bgr{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red};
      }
      bpp = count <= 2 ? 1 : count <= 16 ? 4 : 8;
    } else {
      // No colour table at all: a grey ramp, as good as any guess.
      palette = GrayRamp();
    }

    // Transparent pixels show white: the transparent entry becomes white,
    // added when the colour table stops before it.
    if (transparentIndex >= 0 && transparentIndex < 256) {
      if (palette.size() <= static_cast<size_t>(transparentIndex)) palette.resize(transparentIndex + 1);
      palette[transparentIndex] = Bgr{255, 255, 255};
      if (transparentIndex >= (1 << bpp)) bpp = 8;
    }

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int limit = 1 << bpp;  // indices the picture's palette can hold
    int fill = 0;
    if (transparentIndex >= 0 && transparentIndex < 256) {
      fill = transparentIndex;
    } else if (gif->SBackGroundColor >= 0 && gif->SBackGroundColor < static_cast<int>(palette.size())) {
      fill = gif->SBackGroundColor;
    }
    if (fill >= limit) fill = 0;
    if (sink != nullptr) return StreamRows(gif, frame, palette, w, h, fill, *sink, result.error);

    Picture picture = Picture::CreatePalette(w, h, bpp, palette);
    if (!picture.IsValid()) {
      result.error = "cannot create the picture";
      return Verdict::Failed;
    }
    if (fill != 0) std::fill(picture.Data().begin(), picture.Data().end(), static_cast<uint8_t>(fill));

    // Rows of the frame in the order they are stored (interlaced frames in
    // four passes), each read straight into its place in the picture.
    int maxIndex = 0;
    auto readRow = [&](int64_t frameRow) -> bool {
      uint8_t* dst = picture.RowFromTop(static_cast<int>(top + frameRow)) + left;
      if (DGifGetLine(gif, dst, static_cast<int>(fw)) == GIF_ERROR) return false;
      maxIndex = std::max<int>(maxIndex, *std::max_element(dst, dst + fw));
      return true;
    };
    bool ok = true;
    if (frame.Interlace) {
      static constexpr int kStart[4] = {0, 4, 2, 1};
      static constexpr int kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4 && ok; ++pass) {
        for (int64_t r = kStart[pass]; r < fh && ok; r += kStep[pass]) ok = readRow(r);
      }
    } else {
      for (int64_t r = 0; r < fh && ok; ++r) ok = readRow(r);
    }
    if (!ok) {
      result.error = GifError(gif->Error);
      return Verdict::Failed;
    }

    if (maxIndex >= limit) {
      // Indices beyond the colour table: keep them, as an 8-bit picture.
      Picture wide = Picture::CreatePalette(w, h, 8, palette);
      if (!wide.IsValid()) {
        result.error = "cannot create the picture";
        return Verdict::Failed;
      }
      wide.Data().swap(picture.Data());
      picture = std::move(wide);
    }
    result.picture = std::move(picture);
    return Verdict::Decoded;
  }
}

}  // namespace

bool MayStartGif(const uint8_t* head, size_t size) {
  return size >= 6 && (std::equal(kGif87, kGif87 + 6, head) || std::equal(kGif89, kGif89 + 6, head));
}

Verdict DecodeGif(const uint8_t* data, size_t size, Attempt& result) {
  return RunGif(StreamSource{data, size, nullptr}, result, nullptr, nullptr);
}

bool ReadGifSize(const uint8_t* data, size_t size, int& width, int& height) {
  Attempt attempt;
  Size found;
  if (RunGif(StreamSource{data, size, nullptr}, attempt, &found, nullptr) != Verdict::Decoded) return false;
  width = found.width;
  height = found.height;
  return true;
}

bool StreamGif(const StreamSource& source, RowSink& sink) {
  Attempt attempt;
  return RunGif(source, attempt, nullptr, &sink) == Verdict::Decoded;
}

}  // namespace cartfolio::decode
