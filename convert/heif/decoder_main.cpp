// cartfolio-heif-decode: decodes the primary image of one HEIF file (HEIC,
// AVIF) from standard input to pixels on standard output (heif_protocol.h).
// libheif and the codecs under it (libde265, dav1d, libaom) cannot be
// interrupted, and their long record of faults on damaged files makes a
// crash there a matter of time; so they run here, under limits the kernel
// enforces or that it keeps itself: past its processor time the program is
// killed, past its memory its allocations fail. It writes no files and
// leaves no core dump.
#include <libheif/heif.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/write_all.h"
#include "convert/heif/bgr_rows.h"
#include "convert/heif/heif_protocol.h"
#include "convert/picture.h"
#include "convert/wmf/allocation_watch.h"

namespace {

using cartfolio::WriteAll;
using cartfolio::heif::DecodeBudget;
using cartfolio::heif::DecodeStatus;

constexpr size_t kMaxInputBytes = size_t{512} << 20;

// The loader's size limits (Picture::SizeAllowed), checked before decoding.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= cartfolio::kMaxPictureSide && height <= cartfolio::kMaxPictureSide &&
         uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) <= cartfolio::kMaxPicturePixels;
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
  return WriteAll(STDOUT_FILENO, exif.data(), exif.size()) &&
         WriteAll(STDOUT_FILENO, message.data(), messageBytes) && WriteAll(STDOUT_FILENO, &trailer, sizeof trailer);
}

// The size of the picture being decoded, once known, for a refusal.
uint32_t decodingWidth = 0, decodingHeight = 0;

// Also called when an allocation fails past the budget: write() needs no memory.
[[noreturn]] void OutOfMemory() {
  Finish(DecodeStatus::OutOfMemory, decodingWidth, decodingHeight);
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

// SIGXCPU once the program's threads together have worked `seconds`; its
// default ends the program. The kernel's own limit, in whole seconds, ends
// a program that blocks the signal (SIGKILL a second later).
void LimitCpu(double seconds) {
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGXCPU;
  timer_t timer{};
  if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) == 0) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    when.it_value.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) when.it_value.tv_nsec = 1;
    ::timer_settime(timer, 0, &when, nullptr);
  }
  const auto whole = static_cast<rlim_t>(std::ceil(seconds)) + 1;
  Limit(RLIMIT_CPU, whole, whole + 1);
}

// The budget counts what the allocations hold (allocation_watch.h). The
// address space is limited too, far above it, for memory a library might
// map without the allocator: the libraries' own mappings, the threads'
// stacks and the allocator's reserves fit in the rest.
void LimitMemory(unsigned memoryMib) {
  cartfolio::wmf::LimitAllocations(uint64_t{memoryMib} << 20);
  const rlim_t space = (rlim_t{memoryMib} + 1024) << 20;
  Limit(RLIMIT_AS, space, space);
}

void ApplyLimits(const DecodeBudget& budget) {
  LimitCpu(budget.cpuSeconds);
  LimitMemory(budget.memoryMib);
  Limit(RLIMIT_CORE, 0, 0);
  Limit(RLIMIT_FSIZE, 0, 0);
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // Gone with the program that started it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  // The decoders' threads would each reserve an arena of address space;
  // two arenas are plenty.
  ::mallopt(M_ARENA_MAX, 2);
  // Blocks of a megabyte and more (planes, pictures) are mapped and given
  // back whole when freed: otherwise the allocator keeps freed planes in
  // its heap, and the program's resident size grows past what its
  // allocations hold.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

unsigned Argument(int argc, char** argv, int index, unsigned fallback, unsigned most) {
  if (index >= argc) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(argv[index], &end, 10);
  if (end == argv[index] || *end != '\0' || value == 0) return fallback;
  return value > most ? most : static_cast<unsigned>(value);
}

// The whole input: in one buffer of its size when it is a file (the loader
// hands it over as one), else as it comes.
bool ReadInput(std::vector<uint8_t>& input) {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<uint64_t>(st.st_size) > kMaxInputBytes) return false;
    input.reserve(static_cast<size_t>(st.st_size));
  }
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

cartfolio::heif::SamplePlane PlaneOf(const heif_image* image, heif_channel channel) {
  cartfolio::heif::SamplePlane plane;
  if (heif_image_has_channel(image, channel) == 0) return plane;
  int stride = 0;
  plane.data = heif_image_get_plane_readonly(image, channel, &stride);
  plane.stride = static_cast<size_t>(std::max(stride, 0));
  plane.width = heif_image_get_width(image, channel);
  plane.height = heif_image_get_height(image, channel);
  plane.bits = heif_image_get_bits_per_pixel_range(image, channel);
  return plane;
}

// libheif turns a coded YCbCr picture into RGB planes as it decodes it (a
// grey one stays one plane): those are read here, row by row.
bool ReadablePlanes(const heif_image* image) {
  const heif_colorspace space = heif_image_get_colorspace(image);
  return space == heif_colorspace_monochrome ||
         (space == heif_colorspace_RGB && heif_image_get_chroma_format(image) == heif_chroma_444);
}

cartfolio::heif::DecodedPlanes PlanesOf(const heif_image* image, int width, int height) {
  cartfolio::heif::DecodedPlanes planes;
  planes.width = width;
  planes.height = height;
  if (heif_image_get_colorspace(image) == heif_colorspace_monochrome) {
    planes.red = planes.green = planes.blue = PlaneOf(image, heif_channel_Y);
  } else {
    planes.red = PlaneOf(image, heif_channel_R);
    planes.green = PlaneOf(image, heif_channel_G);
    planes.blue = PlaneOf(image, heif_channel_B);
  }
  planes.alpha = PlaneOf(image, heif_channel_Alpha);
  planes.premultiplied = heif_image_is_premultiplied_alpha(const_cast<heif_image*>(image)) != 0;
  return planes;
}

// The picture's rows as BGR from the bottom row up, written in pieces of
// about a megabyte as they are made from the planes.
bool WritePixels(const cartfolio::heif::BgrRows& rows, int width, int height) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  const size_t rowsAPiece = std::max<size_t>(1, (size_t{1} << 20) / rowBytes);
  std::vector<uint8_t> piece(rowBytes * rowsAPiece);
  size_t filled = 0;
  for (int y = height - 1; y >= 0; --y) {
    rows.Row(y, piece.data() + filled * rowBytes);
    if (++filled == rowsAPiece || y == 0) {
      if (!WriteAll(STDOUT_FILENO, piece.data(), filled * rowBytes)) return false;
      filled = 0;
    }
  }
  return true;
}

using ImagePointer = std::unique_ptr<const heif_image, ImageRelease>;

heif_error DecodeAs(const heif_image_handle* handle, heif_colorspace space, heif_chroma chroma,
                    const heif_decoding_options* options, ImagePointer& image) {
  image.reset();
  heif_image* raw = nullptr;
  const heif_error error = heif_decode_image(handle, &raw, space, chroma, options);
  image.reset(raw);
  return error;
}

int Decode(const std::vector<uint8_t>& input, bool headerOnly) {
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

  decodingWidth = w;
  decodingHeight = h;
  const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) return Finish(DecodeStatus::OutOfMemory, w, h) ? 0 : 1;
  // Deeper samples come as they are and are narrowed row by row: libheif's
  // narrowing would make a second copy of the planes.
  options->convert_hdr_to_8bit = 0;
  ImagePointer image;
  error = DecodeAs(handle.get(), heif_colorspace_undefined, heif_chroma_undefined, options.get(), image);
  // A libheif that hands the coded YCbCr planes over is asked for RGB ones.
  if (error.code == heif_error_Ok && image && !ReadablePlanes(image.get())) {
    error = DecodeAs(handle.get(), heif_colorspace_RGB, heif_chroma_444, options.get(), image);
  }
  if (cartfolio::wmf::AnAllocationFailed()) return Finish(DecodeStatus::OutOfMemory, w, h) ? 0 : 1;
  if (error.code != heif_error_Ok || !image) return Finish(DecodeStatus::Refused, 0, 0, {}, Reason(error)) ? 0 : 1;
  if (heif_image_get_primary_width(image.get()) != width || heif_image_get_primary_height(image.get()) != height) {
    return Finish(DecodeStatus::SizeMismatch, w, h) ? 0 : 1;
  }
  const cartfolio::heif::BgrRows rows(PlanesOf(image.get(), width, height));
  if (!ReadablePlanes(image.get()) || !rows.valid()) {
    const std::string reason = "the decoded picture's planes are of a kind this program does not read";
    return Finish(DecodeStatus::Refused, 0, 0, {}, reason) ? 0 : 1;
  }
  if (!WritePixels(rows, width, height)) return 1;
  return Finish(DecodeStatus::Decoded, w, h, exif) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (::isatty(STDIN_FILENO)) {
    std::fprintf(stderr,
                 "usage: %s [CPU_MILLISECONDS [MEMORY_MIB [header]]] < file.heic\n"
                 "Decodes a HEIC or AVIF picture for cartfolio and cartfolio-cli, which start it.\n",
                 argv[0]);
    return 2;
  }
  // libheif and the codecs may print; with no file size allowed, a write to a file would end it.
  if (std::freopen("/dev/null", "w", stderr) == nullptr) return 1;
  const DecodeBudget defaults;
  DecodeBudget budget;
  budget.cpuSeconds =
      Argument(argc, argv, 1, static_cast<unsigned>(defaults.cpuSeconds * 1000), 3600 * 1000) / 1000.0;
  budget.memoryMib = Argument(argc, argv, 2, defaults.memoryMib, 1u << 20);
  const bool headerOnly = argc > 3 && std::strcmp(argv[3], cartfolio::heif::kHeaderOnly) == 0;
  ApplyLimits(budget);
  std::set_new_handler(OutOfMemory);
  for (int s : {SIGSEGV, SIGBUS, SIGABRT}) std::signal(s, CrashAfterFailedAllocation);

  std::vector<uint8_t> input;
  if (!ReadInput(input)) {
    if (cartfolio::wmf::AnAllocationFailed()) return Finish(DecodeStatus::OutOfMemory) ? 0 : 1;
    return Finish(DecodeStatus::BadInput) ? 0 : 1;
  }
  heif_init(nullptr);
  const int code = Decode(input, headerOnly);
  heif_deinit();
  return code;
}
