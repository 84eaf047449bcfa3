// cartfolio-cli convert: one picture through the pipeline, to a JPEG stream
// as the ROM holds it or to a lossless PNG of the converted picture.
#include <iostream>
#include <span>
#include <stdexcept>

#include "base/atomic_file.h"
#include "base/same_file.h"
#include "base/whole_file.h"
#include "cli/language.h"
#include "cli/settings_flags.h"
#include "cli/usage_error.h"
#include "cli/verb_registry.h"
#include "convert/convert_picture.h"
#include "convert/jpeg_encoder.h"
#include "convert/picture_loader.h"
#include "convert/png_writer.h"
#include "lists/picture_probe.h"

namespace cartfolio::cli {
namespace {

// Takes one picture from file to memory, converts it with the settings a new picture would get
// plus the given flags, and writes either a JPEG stream or the converted pixels. RunConvert does
// the work in one pass and reports trouble by throwing, so OUT is written only once the steps
// before it have succeeded. The bytes read, the decoded picture and the source size are kept
// apart, since later steps need each of them. kConvert puts the verb in the registry while static
// objects are being set up.
constexpr Message kUsage{
    "Usage: cartfolio-cli convert IN OUT [settings flags] [--thumbnail] [--screen-frame]\n\n"
    "Converts one picture as the ROM build does. OUT ending in .jpg gets the JPEG\n"
    "stream the ROM would hold (a JPEG that already fits the screen, status OK!,\n"
    "is held unchanged); OUT ending in .png gets the converted picture without\n"
    "loss, before encoding.\n\n"
    "Settings (defaults: those given to a newly added picture):\n",
    "用法: cartfolio-cli convert IN OUT [settings flags] [--thumbnail] [--screen-frame]\n\n"
    "像创建 rom 时一样转换一幅图片。OUT 以 .jpg 结尾时得到 ROM 中会存放的 JPEG 流 (已经适合\n"
    "屏幕的 JPEG, 状态 OK!, 原样保留); OUT 以 .png 结尾时得到编码前的转换结果, 没有损失。\n\n"
    "设置 (默认值: 新加入图片时的设置):\n"};
constexpr Message kConvertFlagsUsage{
    "  --thumbnail        make the 64x40 thumbnail instead\n"
    "  --screen-frame     use the 240x160 frame for modes 3 to 5 too\n",
    "  --thumbnail        改为生成 64x40 的缩略图\n"
    "  --screen-frame     模式 3 到 5 也用 240x160 的画面\n"};

constexpr Message kNeedsInAndOut{"needs IN and OUT", "需要 IN 和 OUT"};
// %1: the output path.
constexpr Message kOutputKind{"OUT must end in .jpg or .png: %1", "OUT 必须以 .jpg 或 .png 结尾: %1"};

int RunConvert(const std::vector<std::string>& args) {
  const CommandLine line = ParseCommandLine(args, SettingsFlagOptions(true));
  std::vector<std::string> paths;
  SettingsFlags flags;
  for (const CommandLineArg& a : line.args) {
    if (a.IsOperand()) {
      paths.push_back(a.value);
    } else {
      TakeSettingsFlag(a, flags);
    }
  }
  if (paths.size() != 2) throw UsageError(Say(kNeedsInAndOut));
  const std::string& in = paths[0];
  const std::string& out = paths[1];
  // The test is on exact lower-case endings: photo.JPG is refused here, before the input is read.
  const bool toJpeg = out.ends_with(".jpg");
  if (!toJpeg && !out.ends_with(".png")) throw UsageError(Say(kOutputKind, {out}));

  const Status distinct = CheckOutputIsNoInput(out, std::span(&in, 1));
  if (!distinct) throw std::runtime_error(distinct.message());

  // Read once: an "OK!" JPEG goes out as these very bytes.
  Result<std::vector<uint8_t>> read = ReadPictureFile(in);
  if (!read) throw std::runtime_error(read.message());
  std::vector<uint8_t> file = std::move(*read);
  LoadResult loaded = LoadPicture(file.data(), file.size());
  if (!loaded.ok()) throw std::runtime_error(in + ": " + loaded.message());
  Picture picture = std::move(loaded.picture);
  // Taken before ConvertPicture and Resample, which can change the picture's size; the defaults,
  // the unchanged test and the report all need the size as loaded.
  const int sourceW = picture.Width(), sourceH = picture.Height();

  PictureSettings settings =
      SettingsForNewPicture(DefaultSettings{}, static_cast<uint32_t>(sourceW), static_cast<uint32_t>(sourceH));
  // Flags go on last, so they win over the defaults chosen from the source size, wherever they
  // stood on the command line.
  flags.ApplyTo(settings);
  ConvertPicture(picture, settings, flags.screenFrame);
  int quality = EncoderQuality(settings.quality);
  if (flags.thumbnail) {
    // The thumbnail is scaled from the converted picture, not from the source, so the settings
    // show in it too; its fixed quality replaces the one from the settings.
    picture.Resample(kThumbnailWidth, kThumbnailHeight, SamplingMode::Bilinear);
    quality = kThumbnailQuality;
  }

  // The ROM takes such a file byte for byte, whatever the settings say.
  const bool storedUnchanged =
      !flags.thumbnail && StoresUnchanged(loaded.format, loaded.jpeg, static_cast<uint32_t>(sourceW),
                                          static_cast<uint32_t>(sourceH), file);
  // Made for a PNG too, because the report gives the stream's size; an encoding failure therefore
  // stops a PNG run before OUT is written.
  std::vector<uint8_t> stream;
  if (storedUnchanged) {
    // The move gives the bytes away, so this has to follow StoresUnchanged, which is passed file.
    stream = std::move(file);
  } else {
    Result<std::vector<uint8_t>> encoded = EncodeJpeg(picture, quality);
    if (!encoded) throw std::runtime_error(encoded.message());
    stream = std::move(*encoded);
  }
  // The PNG comes from picture even when the stream is the source file as it is, so it shows the
  // conversion and not the original pixels.
  const Status written = toJpeg ? ReplaceFileAtomically(out, stream) : SavePng(picture, out);
  if (!written) throw std::runtime_error(written.message());

  if (line.quiet) return 0;
  std::cout << "source: " << FormatName(loaded.format) << " " << sourceW << "x" << sourceH << "\n"
            << "target: " << picture.Width() << "x" << picture.Height() << "\n"
            << "stream: " << stream.size() << " bytes" << (storedUnchanged ? " (OK!: the file as it is)" : "")
            << "\n";
  return 0;
}

const RegisterVerb kConvert({"convert",
                             {"convert one picture as the ROM build does", "像创建 rom 时一样转换一幅图片"},
                             [] {
                               return SayAll({kUsage, kSettingsFlagsUsage, kConvertFlagsUsage, kCommonOptionsUsage});
                             },
                             RunConvert});

}  // namespace
}  // namespace cartfolio::cli
