// The picture settings flags shared by the verbs that convert pictures.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "convert/picture_settings.h"

namespace cartfolio::cli {

// Settings flags seen on a command line; unset ones keep the caller's value.
struct SettingsFlags {
  std::vector<std::pair<const SettingField*, int32_t>> values;  // in the order given
  std::optional<CropRect> crop;
  bool thumbnail = false;
  bool screenFrame = false;

  // Changes the defaults given to pictures added after these flags.
  void ApplyTo(DefaultSettings& defaults) const;
  // Changes one picture's own settings (--rotate sets its own value, --crop
  // switches manual adjust on).
  void ApplyTo(PictureSettings& settings) const;
};

// The usage lines of the settings flags, for --help texts.
extern const Message kSettingsFlagsUsage;

// The settings flags as options of a command line; with `convertFlags`,
// also --thumbnail and --screen-frame.
std::vector<KnownOption> SettingsFlagOptions(bool convertFlags);

// If `arg` is a settings flag, fills `flags` and returns true; throws
// UsageError with a message for a bad value.
bool TakeSettingsFlag(const CommandLineArg& arg, SettingsFlags& flags);

}  // namespace cartfolio::cli
