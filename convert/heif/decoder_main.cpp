// cartfolio-heif-decode: decodes the primary image of one HEIF file (HEIC,
// AVIF) from standard input to pixels on standard output (heif_protocol.h).
// libheif and the codecs under it (libde265, dav1d, libaom) cannot be
// interrupted, and their long record of faults on damaged files makes a
// crash there a matter of time; so they run here, under limits the kernel
// enforces: past its processor time the program is killed, past its memory
// its allocations fail. It writes no files and leaves no core dump.
#include <libheif/heif.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "convert/heif/heif_protocol.h"
#include "convert/picture.h"
#include "convert/wmf/allocation_watch.h"

namespace {

using cartfolio::heif::DecodeBudget;
using cartfolio::heif::DecodeStatus;

constexpr size_t kMaxInputBytes = size_t{512} << 20;

// The loader's size limits (Picture::SizeAllowed), checked before decoding.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= cartfolio::kMaxPictureSide && height <= cartfolio::kMaxPictureSide &&
         uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) <= cartfolio::kMaxPicturePixels;
}

bool WriteAll(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The Exif block and the message, then the trailer: the end of every answer.
bool Finish(DecodeStatus status, uint32_t width = 0, uint32_t height = 0, const std::vector<uint8_t>& exif = {},
            const std::string& message = {}) {
  const size_t messageBytes = std::min<size_t>(message.size(), cartfolio::heif::kMaxMessageBytes);
  cartfolio::heif::Trailer trailer{};
  std::memcpy(trailer.magic, cartfolio::heif::kTrailerMagic, sizeof trailer.magic);
  trailer.status = static_cast<uint32_t>(status);
  trailer.width = width;
  trailer.height = height;
  trailer.exifBytes = static_cast<uint32_t>(exif.size());
  trailer.messageBytes = static_cast<uint32_t>(messageBytes);
  return WriteAll(exif.data(), exif.size()) && WriteAll(message.data(), messageBytes) &&
         WriteAll(&trailer, sizeof trailer);
}

// Also called when an allocation fails past the budget: write() needs no memory.
[[noreturn]] void OutOfMemory() {
  Finish(DecodeStatus::OutOfMemory);
  ::_exit(3);
}

// The codecs do not all check what they allocate: past the memory budget
// the program may crash instead of failing cleanly. A crash after a failed
// allocation is the budget's doing and says so.
void CrashAfterFailedAllocation(int signal) {
  if (cartfolio::wmf::AnAllocationFailed()) OutOfMemory();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  ::setrlimit(resource, &limit);
}

void LimitCpu(double seconds) {
  // The soft limit sends SIGXCPU, whose default is to end the program; the
  // hard one a second later is SIGKILL, for a program that ignores it.
  const auto whole = static_cast<rlim_t>(seconds + 0.999);
  Limit(RLIMIT_CPU, whole, whole + 1);
}

void LimitMemory(uint64_t bytes) { Limit(RLIMIT_AS, static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)); }

// What every file may take before its size is known: the budget and the
// allowance of the largest picture taken. Lowered once the size is read.
void ApplyFirstLimits(const DecodeBudget& budget) {
  const auto largest = cartfolio::heif::AllowanceFor(cartfolio::kMaxPicturePixels);
  LimitCpu(budget.cpuSeconds + largest.cpuSeconds);
  LimitMemory((uint64_t{budget.memoryMib} << 20) + largest.memoryBytes);
  Limit(RLIMIT_CORE, 0, 0);
  Limit(RLIMIT_FSIZE, 0, 0);
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // Gone with the program that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  // The decoders' threads would each reserve an arena of address space
  // that the memory limit counts; two arenas are plenty.
  ::mallopt(M_ARENA_MAX, 2);
}

void ApplyLimitsFor(const DecodeBudget& budget, uint64_t pixels) {
  const auto allowance = cartfolio::heif::AllowanceFor(pixels);
  LimitCpu(budget.cpuSeconds + allowance.cpuSeconds);
  LimitMemory((uint64_t{budget.memoryMib} << 20) + allowance.memoryBytes);
}

unsigned Argument(int argc, char** argv, int index, unsigned fallback, unsigned most) {
  if (index >= argc) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(argv[index], &end, 10);
  if (end == argv[index] || *end != '\0' || value == 0) return fallback;
  return value > most ? most : static_cast<unsigned>(value);
}

bool ReadInput(std::vector<uint8_t>& input) {
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (input.size() + static_cast<size_t>(n) > kMaxInputBytes) return false;
    input.insert(input.end(), buffer, buffer + n);
  }
}

struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
  void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// The primary image's Exif block from its TIFF header on, or nothing. In
// the file it starts with the offset of that header, 4 bytes big-endian.
std::vector<uint8_t> ExifBlock(const heif_image_handle* handle) {
  heif_item_id id = 0;
  if (heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return {};
  const size_t size = heif_image_handle_get_metadata_size(handle, id);
  if (size < 4 || size > cartfolio::heif::kMaxExifBytes + 4) return {};
  std::vector<uint8_t> block(size);
  if (heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) return {};
  const uint32_t offset = (uint32_t{block[0]} << 24) | (uint32_t{block[1]} << 16) | (uint32_t{block[2]} << 8) | block[3];
  if (offset > size - 4) return {};
  return std::vector<uint8_t>(block.begin() + 4 + offset, block.end());
}

std::string Reason(const heif_error& error) {
  return error.message != nullptr && error.message[0] != '\0' ? error.message : "cannot decode the picture";
}

// The decoded image's rows as BGR from the bottom row up, written in
// pieces of about a megabyte. An alpha lays the picture over white.
bool WritePixels(const heif_image* image, int width, int height, bool alpha, bool premultiplied) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  if (plane == nullptr || stride < width * (alpha ? 4 : 3)) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const size_t rowsAPiece = std::max<size_t>(1, (size_t{1} << 20) / rowBytes);
  std::vector<uint8_t> piece(rowBytes * rowsAPiece);
  size_t filled = 0;
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* src = plane + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint8_t* dst = piece.data() + filled * rowBytes;
    for (int x = 0; x < width; ++x, dst += 3) {
      unsigned r = src[0], g = src[1], b = src[2];
      if (alpha) {
        const unsigned a = src[3];
        if (premultiplied) {
          r = std::min(255u, r + 255 - a);
          g = std::min(255u, g + 255 - a);
          b = std::min(255u, b + 255 - a);
        } else {
          r = (r * a + 255 * (255 - a) + 127) / 255;
          g = (g * a + 255 * (255 - a) + 127) / 255;
          b = (b * a + 255 * (255 - a) + 127) / 255;
        }
        src += 4;
      } else {
        src += 3;
      }
      dst[0] = static_cast<uint8_t>(b);
      dst[1] = static_cast<uint8_t>(g);
      dst[2] = static_cast<uint8_t>(r);
    }
    if (++filled == rowsAPiece || y == 0) {
      if (!WriteAll(piece.data(), filled * rowBytes)) return false;
      filled = 0;
    }
  }
  return true;
}

int Decode(const std::vector<uint8_t>& input, const DecodeBudget& budget, bool headerOnly) {
  const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return Finish(DecodeStatus::OutOfMemory) ? 0 : 1;
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), input.data(), input.size(), nullptr);
  if (error.code != heif_error_Ok) return Finish(DecodeStatus::Refused, 0, 0, {}, Reason(error)) ? 0 : 1;
  heif_image_handle* rawHandle = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
  const std::unique_ptr<const heif_image_handle, HandleRelease> handle(rawHandle);
  if (error.code != heif_error_Ok || !handle) return Finish(DecodeStatus::Refused, 0, 0, {}, Reason(error)) ? 0 : 1;

  // The size as shown: rotated and cropped as the file's properties say.
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  const auto w = static_cast<uint32_t>(std::max(width, 0)), h = static_cast<uint32_t>(std::max(height, 0));
  if (!SizeAllowed(width, height)) return Finish(DecodeStatus::TooLarge, w, h) ? 0 : 1;
  const std::vector<uint8_t> exif = ExifBlock(handle.get());
  if (headerOnly) return Finish(DecodeStatus::HeaderRead, w, h, exif) ? 0 : 1;

  ApplyLimitsFor(budget, uint64_t{w} * h);
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) return Finish(DecodeStatus::OutOfMemory) ? 0 : 1;
  options->convert_hdr_to_8bit = 1;
  heif_image* rawImage = nullptr;
  error = heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  const std::unique_ptr<const heif_image, ImageRelease> image(rawImage);
  if (cartfolio::wmf::AnAllocationFailed()) return Finish(DecodeStatus::OutOfMemory) ? 0 : 1;
  if (error.code != heif_error_Ok || !image) return Finish(DecodeStatus::Refused, 0, 0, {}, Reason(error)) ? 0 : 1;
  if (heif_image_get_width(image.get(), heif_channel_interleaved) != width ||
      heif_image_get_height(image.get(), heif_channel_interleaved) != height) {
    return Finish(DecodeStatus::SizeMismatch, w, h) ? 0 : 1;
  }
  const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(const_cast<heif_image*>(image.get())) != 0;
  if (!WritePixels(image.get(), width, height, alpha, premultiplied)) return 1;
  return Finish(DecodeStatus::Decoded, w, h, exif) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (::isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "usage: %s [CPU_SECONDS [MEMORY_MIB [header]]] < file.heic\n"
                 "Decodes a HEIC or AVIF picture for cartfolio and cartfolio-cli, which start it.\n",
                 argv[0]);
    return 2;
  }
  // libheif and the codecs may print; with no file size allowed, a write to a file would end it.
  if (std::freopen("/dev/null", "w", stderr) == nullptr) return 1;
  const DecodeBudget defaults;
  DecodeBudget budget;
  budget.cpuSeconds = Argument(argc, argv, 1, defaults.cpuSeconds, 3600);
  budget.memoryMib = Argument(argc, argv, 2, defaults.memoryMib, 1u << 20);
  const bool headerOnly = argc > 3 && std::strcmp(argv[3], cartfolio::heif::kHeaderOnly) == 0;
  ApplyFirstLimits(budget);
  std::set_new_handler(OutOfMemory);
  for (int s : {SIGSEGV, SIGBUS, SIGABRT}) std::signal(s, CrashAfterFailedAllocation);

  std::vector<uint8_t> input;
  if (!ReadInput(input)) return Finish(DecodeStatus::BadInput) ? 0 : 1;
  heif_init(nullptr);
  const int code = Decode(input, budget, headerOnly);
  heif_deinit();
  return code;
}
