#include "cli/settings_flags.h"

#include <charconv>

#include "cli/usage_error.h"

namespace cartfolio::cli {

const char* const kSettingsFlagsUsage =
    "  --resize-mode N    0 stretch, 1 fit, 2 fill to 240x160; 3, 4, 5 the same to 432x288\n"
    "  --sampling-mode N  0 bilinear (area averaging when shrinking), 1 nearest, 2 B-spline\n"
    "  --quality N        JPEG quality, 5 to 99\n"
    "  --rotate 0|1       turn the picture a quarter clockwise\n"
    "  --gamma N          grey level, 0 to 99 (0 off)\n"
    "  --brightness N     0 to 99\n"
    "  --contrast N       0 to 99\n"
    "  --sharpen 0|1      sharpen after resizing\n"
    "  --crop L,T,R,B     use only this part, in a 240x160 grid over the picture:\n"
    "                     L and R from 0 to 242, T and B from 0 to 162, L < R and T < B\n";

namespace {

int ParseInt(const std::string& flag, const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < lo || value > hi) {
    throw UsageError(flag + " needs a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi) + ", not '" + text + "'");
  }
  return value;
}

CropRect ParseCrop(const std::string& text) {
  CropRect r;
  int* fields[4] = {&r.left, &r.top, &r.right, &r.bottom};
  size_t start = 0;
  for (int k = 0; k < 4; ++k) {
    size_t comma = text.find(',', start);
    if ((k < 3) != (comma != std::string::npos)) {
      throw UsageError("--crop needs four numbers L,T,R,B, not '" + text + "'");
    }
    std::string part = text.substr(start, k < 3 ? comma - start : std::string::npos);
    *fields[k] = ParseInt("--crop", part, 0, 242);
    start = comma + 1;
  }
  if (r.left >= r.right || r.top >= r.bottom || r.bottom > 162) {
    throw UsageError("--crop needs 0 <= L < R <= 242 and 0 <= T < B <= 162, not '" + text + "'");
  }
  return r;
}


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
  for (const auto& [field, v] : values) field->set(defaults, v);
}

void SettingsFlags::ApplyTo(PictureSettings& settings) const {
  for (const auto& [field, v] : values) field->set(settings, v);
  if (crop) settings.cropRect = *crop;
}

}  // namespace cartfolio::cli
