// make_bench_pictures DIR [JPEGS]: writes the pictures the whole-process
// benchmark (bench/whole_process.sh) runs on, the same bytes on every run.
//
//   photo12mp_01.jpg ...  JPEGS (default 24) different 4000x3000 photos, quality 90
//   photo8mp.png          one 3464x2309 photo as PNG
//   photo12mp.heic, photo12mp.webp
//                         one 4000x3000 photo as HEIC and as WebP, at the
//                         qualities heif-enc and cwebp choose by default
//                         (50 and 75)
//   mix_NN_*.{jpg,png,gif,bmp} and mix.txt
//                         24 pictures of a few megapixels in four formats;
//                         each line of mix.txt is a file name, a tab, and
//                         the settings flags to size it with (crop, rotate,
//                         resize mode on some, none on others)
#include <gif_lib.h>
#include <libheif/heif.h>
#include <webp/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "bench/photo_like.h"
#include "convert/jpeg_encoder.h"
#include "convert/png_writer.h"

namespace {

using cartfolio::Picture;
using cartfolio::Status;
using cartfolio::bench::PhotoLike;

Status WriteJpeg(const std::string& path, int w, int h, uint32_t seed, int quality) {
  const auto jpeg = cartfolio::EncodeJpeg(PhotoLike(w, h, seed), quality);
  if (!jpeg) return jpeg.error();
  return cartfolio::ReplaceFileAtomically(path, *jpeg);
}

Status WritePng(const std::string& path, int w, int h, uint32_t seed) {
  return cartfolio::SavePng(PhotoLike(w, h, seed), path);
}

// The photo's rows from the top as RGB, as the encoders take them.
std::vector<uint8_t> RgbRows(const Picture& p) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(p.Width()) * p.Height() * 3);
  for (int y = 0; y < p.Height(); ++y) {
    const uint8_t* row = p.RowFromTop(y);
    for (int x = 0; x < p.Width(); ++x) {
      rgb.push_back(row[3 * x + 2]);
      rgb.push_back(row[3 * x + 1]);
      rgb.push_back(row[3 * x]);
    }
  }
  return rgb;
}

Status WriteWebp(const std::string& path, int w, int h, uint32_t seed) {
  const std::vector<uint8_t> rgb = RgbRows(PhotoLike(w, h, seed));
  uint8_t* out = nullptr;
  const size_t size = WebPEncodeRGB(rgb.data(), w, h, w * 3, 75, &out);
  if (size == 0) return cartfolio::MakeError("libwebp could not encode " + path);
  const std::vector<uint8_t> file(out, out + size);
  WebPFree(out);
  return cartfolio::ReplaceFileAtomically(path, file);
}

heif_error AppendHeif(heif_context*, const void* data, size_t size, void* userdata) {
  auto* out = static_cast<std::vector<uint8_t>*>(userdata);
  out->insert(out->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// x265's "fast" preset, near what a phone's hardware encoder makes.
Status WriteHeic(const std::string& path, int w, int h, uint32_t seed) {
  const std::vector<uint8_t> rgb = RgbRows(PhotoLike(w, h, seed));
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  std::vector<uint8_t> file;
  bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
            heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
            heif_image_add_plane(image, heif_channel_interleaved, w, h, 8).code == heif_error_Ok;
  if (ok) {
    heif_encoder_set_lossy_quality(encoder, 50);
    heif_encoder_set_parameter_string(encoder, "preset", "fast");
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < h; ++y) {
      std::copy_n(rgb.data() + static_cast<size_t>(y) * w * 3, static_cast<size_t>(w) * 3,
                  plane + static_cast<size_t>(y) * stride);
    }
    heif_writer writer{1, AppendHeif};
    ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
         heif_context_write(context, &writer, &file).code == heif_error_Ok;
  }
  heif_image_release(image);
  if (encoder != nullptr) heif_encoder_release(encoder);
  heif_context_free(context);
  if (!ok) return cartfolio::MakeError("libheif could not encode " + path);
  return cartfolio::ReplaceFileAtomically(path, file);
}

// 24-bit BMP, bottom-up as the format stores it, which is also the
// picture's own row order: the rows go out as they are, padded to 4 bytes.
Status WriteBmp(const std::string& path, int w, int h, uint32_t seed) {
  const Picture p = PhotoLike(w, h, seed);
  const size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t pixelBytes = rowBytes * static_cast<size_t>(h);
  std::vector<uint8_t> file(54 + pixelBytes, 0);
  const auto put16 = [&file](size_t at, uint32_t v) {
    file[at] = static_cast<uint8_t>(v);
    file[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  const auto put32 = [&put16](size_t at, uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);                  // where the pixels start
  put32(14, 40);                  // BITMAPINFOHEADER
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));  // positive: bottom-up
  put16(26, 1);                   // planes
  put16(28, 24);                  // bits per pixel
  put32(34, static_cast<uint32_t>(pixelBytes));
  put32(38, 3780);                // 96 dpi in pixels per metre
  put32(42, 3780);
  for (int y = 0; y < h; ++y) {
    std::copy_n(p.Row(y), p.RowBytes(), file.begin() + 54 + static_cast<ptrdiff_t>(rowBytes) * y);
  }
  return cartfolio::ReplaceFileAtomically(path, file);
}

// A 256-colour GIF: the photo reduced to 3 bits of red and green and 2 of
// blue, the noise standing in for the dithering a real converter adds. Such
// a picture compresses as badly under LZW as a scanned photo GIF does.
Status WriteGif(const std::string& path, int w, int h, uint32_t seed) {
  const Picture p = PhotoLike(w, h, seed);
  GifColorType colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i].Red = static_cast<GifByteType>((i >> 5) * 255 / 7);
    colors[i].Green = static_cast<GifByteType>(((i >> 2) & 7) * 255 / 7);
    colors[i].Blue = static_cast<GifByteType>((i & 3) * 255 / 3);
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return cartfolio::MakeError(path + ": " + GifErrorString(error));
  ColorMapObject* map = GifMakeMapObject(256, colors);
  bool ok = map != nullptr && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int y = 0; ok && y < h; ++y) {
    const uint8_t* row = p.RowFromTop(y);
    for (int x = 0; x < w; ++x) {
      const int b = row[3 * x], g = row[3 * x + 1], r = row[3 * x + 2];
      line[static_cast<size_t>(x)] = static_cast<GifPixelType>((r >> 5) << 5 | (g >> 5) << 2 | b >> 6);
    }
    ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
  }
  if (!ok) error = gif->Error;
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, ok ? &error : nullptr) != GIF_OK) ok = false;
  if (!ok) return cartfolio::MakeError(path + ": " + GifErrorString(error));
  return {};
}

enum class Kind { Jpeg, Png, Gif, Bmp };

struct MixPicture {
  Kind kind;
  int w, h;
  const char* flags;  // the settings flags it is sized with
};

// Six of each format. The portrait ones carry --rotate 1, which a default
// applies to pictures taller than wide only; the crop rectangles are in the
// 240x160 grid the editors use.
const MixPicture kMix[] = {
    {Kind::Jpeg, 3000, 2000, ""},
    {Kind::Jpeg, 2000, 3000, "--rotate 1"},
    {Kind::Jpeg, 2592, 1944, "--crop 30,20,210,140"},
    {Kind::Jpeg, 3264, 2448, "--resize-mode 1"},
    {Kind::Jpeg, 2048, 1536, "--resize-mode 5"},
    {Kind::Jpeg, 1944, 2592, "--rotate 1 --crop 0,0,120,80"},
    {Kind::Png, 2400, 1600, ""},
    {Kind::Png, 1600, 2400, "--rotate 1"},
    {Kind::Png, 2048, 1536, "--crop 40,30,200,150"},
    {Kind::Png, 3000, 2000, "--resize-mode 4"},
    {Kind::Png, 1920, 1080, "--resize-mode 0"},
    {Kind::Png, 1536, 2048, "--rotate 1 --resize-mode 1"},
    {Kind::Gif, 2000, 1500, ""},
    {Kind::Gif, 1500, 2000, "--rotate 1"},
    {Kind::Gif, 1600, 1200, "--crop 60,40,180,120"},
    {Kind::Gif, 2400, 1600, "--resize-mode 1"},
    {Kind::Gif, 1280, 960, "--resize-mode 5"},
    {Kind::Gif, 1200, 1600, "--rotate 1 --crop 20,10,220,150"},
    {Kind::Bmp, 2400, 1600, ""},
    {Kind::Bmp, 1600, 2400, "--rotate 1"},
    {Kind::Bmp, 3000, 2000, "--crop 10,10,230,150"},
    {Kind::Bmp, 2048, 1536, "--resize-mode 1"},
    {Kind::Bmp, 1920, 1080, "--resize-mode 3"},
    {Kind::Bmp, 1536, 2048, "--rotate 1 --resize-mode 4"},
};

const char* Extension(Kind kind) {
  switch (kind) {
    case Kind::Jpeg: return "jpg";
    case Kind::Png: return "png";
    case Kind::Gif: return "gif";
    case Kind::Bmp: return "bmp";
  }
  return "";
}

std::string TwoDigits(size_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02zu", n);
  return text;
}

// Runs the jobs on every core: 24 twelve-megapixel encodes take a while.
bool RunAll(const std::vector<std::function<Status()>>& jobs) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex printing;
  const auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const Status done = jobs[i]();
      if (!done) {
        const std::lock_guard lock(printing);
        std::fprintf(stderr, "make_bench_pictures: %s\n", done.message().c_str());
        ok = false;
      }
    }
  };
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_bench_pictures DIR [JPEGS]\n");
    return 2;
  }
  const std::string dir = argv[1];
  int jpegs = 24;
  if (argc == 3) {
    try {
      jpegs = std::stoi(argv[2]);
    } catch (const std::exception&) {
      jpegs = -1;
    }
    if (jpegs < 1 || jpegs > 99) {
      std::fprintf(stderr, "make_bench_pictures: JPEGS is a count from 1 to 99, not '%s'\n", argv[2]);
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_bench_pictures: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<std::function<Status()>> jobs;
  for (int i = 1; i <= jpegs; ++i) {
    const std::string path = dir + "/photo12mp_" + TwoDigits(static_cast<size_t>(i)) + ".jpg";
    jobs.emplace_back([path, i] { return WriteJpeg(path, 4000, 3000, 1000 + static_cast<uint32_t>(i), 90); });
  }
  jobs.emplace_back([dir] { return WritePng(dir + "/photo8mp.png", 3464, 2309, 2000); });
  jobs.emplace_back([dir] { return WriteHeic(dir + "/photo12mp.heic", 4000, 3000, 2100); });
  jobs.emplace_back([dir] { return WriteWebp(dir + "/photo12mp.webp", 4000, 3000, 2100); });
  std::string manifest;
  for (size_t i = 0; i < std::size(kMix); ++i) {
    const MixPicture& m = kMix[i];
    const std::string name = "mix_" + TwoDigits(i + 1) + "_" + std::to_string(m.w) + "x" + std::to_string(m.h) +
                             "." + Extension(m.kind);
    const std::string path = dir + "/" + name;
    const uint32_t seed = 3000 + static_cast<uint32_t>(i);
    switch (m.kind) {
      case Kind::Jpeg: jobs.emplace_back([=] { return WriteJpeg(path, m.w, m.h, seed, 90); }); break;
      case Kind::Png: jobs.emplace_back([=] { return WritePng(path, m.w, m.h, seed); }); break;
      case Kind::Gif: jobs.emplace_back([=] { return WriteGif(path, m.w, m.h, seed); }); break;
      case Kind::Bmp: jobs.emplace_back([=] { return WriteBmp(path, m.w, m.h, seed); }); break;
    }
    manifest += name + "\t" + m.flags + "\n";
  }
  if (!RunAll(jobs)) return 1;
  const std::vector<uint8_t> manifestBytes(manifest.begin(), manifest.end());
  if (const Status written = cartfolio::ReplaceFileAtomically(dir + "/mix.txt", manifestBytes); !written) {
    std::fprintf(stderr, "make_bench_pictures: %s\n", written.message().c_str());
    return 1;
  }
  std::printf("make_bench_pictures: %d 12-megapixel JPEGs, an 8-megapixel PNG, a 12-megapixel HEIC and WebP "
              "and %zu mixed pictures in %s\n",
              jpegs, std::size(kMix), dir.c_str());
  return 0;
}
