// The loader: format names, recognition from the content, files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "convert/picture_format.h"
#include "convert/picture_loader.h"
#include "fixtures.h"
#include "tests/support/alloc_tracker.h"
#include "tests/support/phone_fixtures.h"
#include "tests/support/test_fixtures.h"

namespace cartfolio {
namespace {

using namespace fixtures;

TEST(FormatNames, ListColumnTexts) {
  EXPECT_EQ(FormatName(PictureFormat::Bmp), "bmp");
  EXPECT_EQ(FormatName(PictureFormat::Gif), "gif");
  EXPECT_EQ(FormatName(PictureFormat::Jpeg), "jpg");
  EXPECT_EQ(FormatName(PictureFormat::Png), "png");
  EXPECT_EQ(FormatName(PictureFormat::Tiff), "tif");
  EXPECT_EQ(FormatName(PictureFormat::Tga), "tga");
  EXPECT_EQ(FormatName(PictureFormat::Pcx), "pcx");
  EXPECT_EQ(FormatName(PictureFormat::Wmf), "wmf");
  EXPECT_EQ(FormatName(PictureFormat::Webp), "webp");
  EXPECT_EQ(FormatName(PictureFormat::Heic), "heic");
  EXPECT_EQ(FormatName(PictureFormat::Avif), "avif");
  // Icons and wireless bitmaps do load, but they have no list text of their own and share the one
  // for Unknown.
  EXPECT_EQ(FormatName(PictureFormat::Ico), "unknown");
  EXPECT_EQ(FormatName(PictureFormat::Wbmp), "unknown");
  EXPECT_EQ(FormatName(PictureFormat::Unknown), "unknown");
}

TEST(FormatNames, LongNamesAreReadable) {
  for (PictureFormat f : {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Ico, PictureFormat::Gif,
                          PictureFormat::Png, PictureFormat::Tiff, PictureFormat::Tga, PictureFormat::Pcx,
                          PictureFormat::Wbmp, PictureFormat::Wmf, PictureFormat::Webp, PictureFormat::Heic,
                          PictureFormat::Avif, PictureFormat::Unknown}) {
    EXPECT_GE(FormatLongName(f).size(), 3u);
  }
  EXPECT_EQ(FormatLongName(PictureFormat::Jpeg), "JPEG");
}

TEST(Detection, EveryFormatFromItsContent) {
  struct Case {
    Bytes bytes;
    PictureFormat format;
  };
  PcxLayout pcx;
  // Three planes of 8 bits make a true-colour PCX instead of the layout's default single plane.
  pcx.planes = 3;
  const Case cases[] = {
      {MakeBmp({}), PictureFormat::Bmp},
      {MakeJpeg({}), PictureFormat::Jpeg},
      {MakeIco({{16, 16, 24, MakeIconDib(16, 16, 24)}}), PictureFormat::Ico},
      {MakeGif({}), PictureFormat::Gif},
      {MakePng({}), PictureFormat::Png},
      {MakeTiff({}), PictureFormat::Tiff},
      {MakeTga({}), PictureFormat::Tga},
      {MakePcx(pcx), PictureFormat::Pcx},
      {MakeWbmp(16, 4), PictureFormat::Wbmp},
      {MakeWmf(), PictureFormat::Wmf},
      {MakeWebp({}), PictureFormat::Webp},
      {MakeHeif({}), PictureFormat::Heic},
      {MakeHeif({}, true), PictureFormat::Avif},
  };
  // One file name without an extension is rewritten for each case, so nothing but the content can
  // tell the formats apart.
  const TempDir dir;
  for (const Case& c : cases) {
    const LoadResult r = Load(c.bytes);
    EXPECT_TRUE(r.ok()) << FormatLongName(c.format) << ": " << r.message();
    EXPECT_EQ(r.format, c.format) << FormatLongName(c.format);
    // From a file its first bytes are looked at before the rest is read.
    const std::string path = dir / "picture";
    WriteBytes(path, c.bytes);
    const LoadResult fromFile = LoadPictureFile(path);
    EXPECT_TRUE(fromFile.ok()) << FormatLongName(c.format) << ": " << fromFile.message();
    EXPECT_EQ(fromFile.format, c.format) << FormatLongName(c.format);
  }
}

TEST(Detection, ExtensionDoesNotMatter) {
  const TempDir dir;
  const std::string path = dir / "really_a_png.jpg";
  WriteBytes(path, MakePng({}));
  const LoadResult r = LoadPictureFile(path);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Png);
}

// A strong signature that fails gives its own decoder's error: the weak
// decoders (TGA, PCX, WBMP) never get to guess at the content.
TEST(Detection, BrokenStrongSignatureKeepsItsError) {
  Bytes png = MakePng({});
  // Byte 29 is the first of the checksum: 8 bytes of signature, 4 of length, 4 of chunk type and
  // 13 of IHDR data come before it. The signature itself stays whole, so the file still counts as
  // a PNG.
  png[29] ^= 0xFF;  // the IHDR checksum
  LoadResult r = Load(png);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Png);
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // the decoder's name.
  EXPECT_EQ(r.message().rfind("PNG: ", 0), 0u) << r.message();
  EXPECT_EQ(r.code(), ErrorCode::Undecodable);

  Bytes bmp = MakeBmp({});
  // The header size follows the 14-byte file header. The "BM" before it is untouched, so
  // recognition succeeds and the BMP decoder is the one to fail.
  SetLe32(bmp, 14, 7);  // no such header size
  r = Load(bmp);
  EXPECT_EQ(r.format, PictureFormat::Bmp);
  EXPECT_FALSE(r.ok());

  // Each entry is a signature with too little behind it to decode. The little-endian TIFF puts its
  // directory at 65535 and the big-endian one at 9, both past the end of 8 bytes; the icon
  // announces 5 images and lists none. The last has the general brand mif1 first, so only the
  // compatible brand avif after it tells it from HEIC.
  const std::pair<Bytes, PictureFormat> signatures[] = {
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, PictureFormat::Jpeg},
      {{'G', 'I', 'F', '8', '9', 'a', 0, 0}, PictureFormat::Gif},
      {{'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}, PictureFormat::Tiff},
      {{'M', 'M', 0, 42, 0, 0, 0, 9}, PictureFormat::Tiff},
      {{0, 0, 1, 0, 5, 0, 0, 0}, PictureFormat::Ico},
      {{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, PictureFormat::Wmf},
      {{'R', 'I', 'F', 'F', 30, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '}, PictureFormat::Webp},
      {{0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0}, PictureFormat::Heic},
      {{0, 0, 0, 20, 'f', 't', 'y', 'p', 'm', 'i', 'f', '1', 0, 0, 0, 0, 'a', 'v', 'i', 'f'}, PictureFormat::Avif},
  };
  for (const auto& [bytes, format] : signatures) {
    r = Load(bytes);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.format, format) << FormatLongName(format) << ": " << r.message();
    EXPECT_FALSE(r.message().empty());
  }
}

// The 'ftyp' box of other ISO media files (an MP4 video) is not a picture we read.
TEST(Detection, OtherIsoMediaIsNotHeif) {
  // The first box is 20 bytes: size, type, major brand isom, version and compatible brand mp41.
  // Neither brand names a still picture, so 'ftyp' alone must not be enough to claim the file.
  const Bytes mp4 = {0, 0, 0, 20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0, 'm', 'p', '4', '1',
                     0, 0, 0, 8, 'f', 'r', 'e', 'e'};
  const LoadResult r = Load(mp4);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Unknown);
  EXPECT_EQ(r.message(), "unrecognised picture format");
}

TEST(Detection, NothingRecognised) {
  // Text must also get past the weak decoders: the result is Unknown, not a failed TGA, PCX or
  // WBMP.
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
  const LoadResult r = Load(text);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.format, PictureFormat::Unknown);
  EXPECT_EQ(r.message(), "unrecognised picture format");
  EXPECT_EQ(r.code(), ErrorCode::Undecodable);
}

TEST(Detection, EmptyInput) {
  // A null pointer with length 0 must give an ordinary error with a message.
  const LoadResult r = LoadPicture(nullptr, 0);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.message().empty());
  const TempDir dir;
  const std::string path = dir / "empty.bmp";
  WriteBytes(path, {});
  EXPECT_FALSE(LoadPictureFile(path).ok());
  // An empty file is reported as empty, so the user is not told that its format is unrecognised.
  EXPECT_NE(LoadPictureFile(path).message().find("empty"), std::string::npos);
}

// How the whole-file reader itself fails is tested with it; the loader
// passes its message on.
TEST(Files, MissingFileNamesTheReason) {
  const TempDir dir;
  const std::string path = dir / "does_not_exist.png";
  const LoadResult r = LoadPictureFile(path);
  EXPECT_FALSE(r.ok());
  // The ending is the system's own text for ENOENT, and the code NotFound sets a missing file
  // apart from one that cannot be decoded.
  EXPECT_EQ(r.message(), "cannot open " + path + ": No such file or directory");
  EXPECT_EQ(r.code(), ErrorCode::NotFound);
}

TEST(Files, DirectoryIsRefused) {
  const TempDir dir;
  // A directory can be opened for reading on POSIX systems and fail only when read, so the test
  // asks for some message without fixing its words.
  const LoadResult r = LoadPictureFile(dir.path());
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.message().empty());
}

// What starts no format is refused once its first bytes are read: an
// endless stream costs only those.
TEST(Files, ContentOfNoFormatIsRefusedAfterItsFirstBytes) {
  const TempDir dir;
  const std::string fifo = dir / "yes";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer goes on until the reader has gone, as `yes` would.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  // open blocks until the loader opens the reading end. Once the loader closes it, write returns
  // -1 because SIGPIPE is ignored, and the loop ends; with the default action the signal would
  // kill the whole test program. Use no ASSERT between here and the join: its early return would
  // destroy a joinable thread, which calls std::terminate.
  std::thread yes([&fifo] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    const std::string lines(4096, 'y');
    while (::write(fd, lines.data(), lines.size()) > 0) {
    }
    ::close(fd);
  });
  // The writer stays blocked in open while /dev/zero is loaded, and is released by the second
  // round.
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    StartAllocationTracking();
    const LoadResult r = LoadPictureFile(path);
    // Tracking stops before the checks, so that it covers the load and not the strings built for
    // messages.
    StopAllocationTracking();
    EXPECT_EQ(r.message(), "unrecognised picture format") << path;
    EXPECT_EQ(r.code(), ErrorCode::Undecodable) << path;
    // The bound is 65536 bytes, sixteen of the writer's 4096-byte blocks. A loader that gathered
    // the stream before judging it would go past this.
    EXPECT_LE(PeakHeldBytes(), size_t{64} << 10) << path;
  }
  // The join must come before SIGPIPE gets its old action back, since the thread may still be in a
  // write that fails.
  yes.join();
  std::signal(SIGPIPE, previous);
}

// A stream that starts a format is read up to that format's limit, no
// further: a wireless bitmap's is that of its largest picture.
TEST(Files, AStreamIsReadUpToItsFormatsLimit) {
  const Bytes wbmp = MakeWbmp(16, 4);
  // The limit is worked out from the content alone, here a complete small bitmap whose start names
  // the format.
  const Result<uint64_t> limit = PictureFileLimit(wbmp);
  ASSERT_TRUE(limit.ok()) << limit.message();
  // Under 16 MiB, which also keeps the buffer the writer fills below small.
  EXPECT_LT(*limit, uint64_t{16} << 20);
  const TempDir dir;
  const std::string fifo = dir / "wbmp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    Bytes more = wbmp;
    // The valid bitmap stays at the front, so the format is still recognised; zeros pad it to
    // exactly one byte over the limit, the smallest stream that must be refused.
    more.resize(*limit + 1);
    for (size_t done = 0; done < more.size();) {
      const ssize_t n = ::write(fd, more.data() + done, more.size() - done);
      // A pipe may take only part of the data, so done moves on by what was written. The loader
      // may also close its end before the last byte, and then write fails and the loop stops.
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  });
  const LoadResult r = LoadPictureFile(fifo);
  writer.join();
  std::signal(SIGPIPE, previous);
  // TooLarge shows that the length was the reason, where a decoder's refusal would give
  // Undecodable.
  EXPECT_EQ(r.code(), ErrorCode::TooLarge) << r.message();
}

TEST(Files, LoadPictureFile) {
  const TempDir dir;
  const std::string path = dir / "picture.tga";
  // TGA is one of the weak formats, so this file is accepted without a strong signature to go by.
  WriteBytes(path, MakeTga({}));
  const LoadResult r = LoadPictureFile(path);
  EXPECT_TRUE(r.ok()) << r.message();
  EXPECT_EQ(r.format, PictureFormat::Tga);
}

}  // namespace
}  // namespace cartfolio
