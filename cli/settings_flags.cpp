/*
 * Turns settings flags from the command line into values for the picture defaults or for one
 * picture. SettingsFlagOptions names the flags for the command-line parser, TakeSettingsFlag
 * checks each parsed argument and collects it in a SettingsFlags, and the ApplyTo overloads write
 * out what was collected. Names, ranges and setters of the numeric flags come from
 * SettingFields(); only --crop, --thumbnail and --screen-frame are handled by hand.
 */
#include "cli/settings_flags.h"

#include <charconv>

#include "cli/usage_error.h"

namespace cartfolio::cli {

const Message kSettingsFlagsUsage{
    "  --resize-mode N    0 stretch, 1 fit, 2 fill to 240x160; 3, 4, 5 the same to 432x288\n"
    "  --sampling-mode N  0 bilinear (area averaging when shrinking), 1 nearest, 2 B-spline\n"
    "  --quality N        JPEG quality, 5 to 99\n"
    "  --rotate 0|1       turn the picture a quarter clockwise\n"
    "  --gamma N          grey level, 0 to 99 (0 off)\n"
    "  --brightness N     0 to 99\n"
    "  --contrast N       0 to 99\n"
    "  --sharpen 0|1      sharpen after resizing\n"
    "  --crop L,T,R,B     use only this part, in a 240x160 grid over the picture:\n"
    "                     L and R from 0 to 242, T and B from 0 to 162, L < R and T < B\n",
    "  --resize-mode N    0 调整大小至240x160, 1 保持横纵比适合 240x160, 2 保持横纵比填满\n"
    "                     240x160 (多余部分裁掉); 3, 4, 5 同上, 但为 432x288\n"
    "  --sampling-mode N  0 双线性 (缩小时按面积平均), 1 点阵, 2 插值 (B 样条)\n"
    "  --quality N        Jpeg 质量, 5 到 99\n"
    "  --rotate 0|1       旋转: 把图片顺时针转 90 度\n"
    "  --gamma N          灰度, 0 到 99 (0 为关闭)\n"
    "  --brightness N     亮度, 0 到 99\n"
    "  --contrast N       对比度, 0 到 99\n"
    "  --sharpen 0|1      缩放后锐化\n"
    "  --crop L,T,R,B     只用图片的这一部分, 以覆盖图片的 240x160 网格计:\n"
    "                     L 和 R 为 0 到 242, T 和 B 为 0 到 162, L < R 且 T < B\n"};

namespace {

// %1: the flag; %2, %3: its range; %4: what was typed.
constexpr Message kWholeNumber{"%1 needs a whole number from %2 to %3, not '%4'",
                               "%1 需要 %2 到 %3 之间的整数, 而不是 '%4'"};
// %1: what was typed.
constexpr Message kCropFourNumbers{"--crop needs four numbers L,T,R,B, not '%1'",
                                   "--crop 需要四个数 L,T,R,B, 而不是 '%1'"};
constexpr Message kCropOrder{"--crop needs 0 <= L < R <= 242 and 0 <= T < B <= 162, not '%1'",
                             "--crop 需要 0 <= L < R <= 242 且 0 <= T < B <= 162, 而不是 '%1'"};

// from_chars takes no leading space or plus sign and stops at the first character that does not
// fit, so ptr != end rejects "50x"; empty and overflowing text fail through ec. Both limits are
// allowed values.
int ParseInt(const std::string& flag, const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) {
    throw UsageError(Say(kWholeNumber, {flag, std::to_string(lo), std::to_string(hi), text}));
  }
  return value;
}

CropRect ParseCrop(const std::string& text) {
  CropRect r;
  int* fields[4] = {&r.left, &r.top, &r.right, &r.bottom};
  size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    size_t comma = text.find(',', start);
    // The first three numbers must be followed by a comma and the fourth must not: "10,20,230,140"
    // passes, "1,2,3" and "1,2,3,4,5" do not.
    if ((k < 3) != (comma != std::string::npos)) {
      throw UsageError(Say(kCropFourNumbers, {text}));
    }
    std::string part = text.substr(start, k < 3 ? comma - start : std::string::npos);
    *fields[k] = ParseInt("--crop", part, 0, 242);
    // After the fourth number comma is npos and this wraps to 0, but the loop ends there and start
    // is not read again.
    start = comma + 1;
  }
  // Each number was only held to 0 to 242, so the tighter limit on B is checked here; T < B then
  // keeps T below 162 too.
  if (r.left >= r.right || r.top >= r.bottom || r.bottom > 162) {
    throw UsageError(Say(kCropOrder, {text}));
  }
  return r;
}

// Built once and kept, in the order of SettingFields(): SettingsFlagOptions hands out views into
// these strings, and TakeSettingsFlag pairs them with the fields by index.
const std::vector<std::string>& NumericFlagNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const SettingField* field : SettingFields()) n.push_back(std::string("--") + field->name);
    return n;
  }();
  return names;
}

}  // namespace

std::vector<KnownOption> SettingsFlagOptions(bool convertFlags) {
  std::vector<KnownOption> options;
  for (const std::string& name : NumericFlagNames()) options.push_back({name, true});
  options.push_back({"--crop", true});
  if (convertFlags) {
    options.push_back({"--thumbnail", false});
    options.push_back({"--screen-frame", false});
  }
  return options;
}

bool TakeSettingsFlag(const CommandLineArg& arg, SettingsFlags& flags) {
  const std::string& flag = arg.option;
  // Every numeric setting is a flag of its own name with the editors' range.
  const auto fields = SettingFields();
  for (size_t k = 0; k < fields.size(); ++k) {
    if (flag == NumericFlagNames()[k]) {
      flags.values.emplace_back(fields[k], ParseInt(flag, arg.value, fields[k]->min, fields[k]->max));
      return true;
    }
  }
  if (flag == "--crop") {
    flags.crop = ParseCrop(arg.value);
    return true;
  }
  // Not tied to convertFlags here: a verb that leaves this flag out of its options has it refused
  // while the command line is parsed.
  if (flag == "--thumbnail") {
    flags.thumbnail = true;
    return true;
  }
  if (flag == "--screen-frame") {
    flags.screenFrame = true;
    return true;
  }
  return false;
}

void SettingsFlags::ApplyTo(DefaultSettings& defaults) const {
  // Goes in the order typed, so after "--quality 50 --quality 80" the 80 is set last. This
  // overload uses neither the crop nor the two switches.
  for (const auto& [field, v] : values) field->set(defaults, v);
}

void SettingsFlags::ApplyTo(PictureSettings& settings) const {
  for (const auto& [field, v] : values) field->set(settings, v);
  if (crop) settings.cropRect = *crop;
}

}  // namespace cartfolio::cli
