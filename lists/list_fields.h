// The numbers of a list file as the program writes them ("%d"), each checked
// against the range the editors give: a hand-edited or damaged file is
// refused with the line that is wrong, rather than loaded into settings no
// editor offers (a resize mode past 5 builds a picture the console cannot
// show).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "convert/picture_settings.h"
#include "lists/list_encoding.h"
#include "lists/picture_list.h"

namespace cartfolio {

// A picture line: the path (field 1), the settings up to rotate (fields 2
// to 8), the crop rectangle (9 to 12), the target size text (13), sharpen
// (14, the rest of the line).
inline constexpr const SettingField* kRowFieldsBeforeCrop[] = {
    &kGammaField, &kBrightnessField, &kContrastField, &kQualityField, &kSamplingModeField, &kResizeModeField,
    &kRotateField};
inline constexpr int32_t CropRect::*kRowCropFields[] = {&CropRect::left, &CropRect::top, &CropRect::right,
                                                        &CropRect::bottom};

// A whole decimal number, white space around it allowed (the CR of a CR LF
// line end); nothing when the text is anything else or does not fit 32 bits.
std::optional<int32_t> ReadWholeNumber(std::string_view text);

// Header line `line` as a value of `field`, or why not.
Result<int32_t> ReadHeaderSetting(std::string_view text, const SettingField& field, int line);

// The fields of a picture line: the path and thirteen after it.
inline constexpr int kRowFieldCount = 14;

// The fields after the path of picture line `line`, checked and stored into
// `entry`; fields missing from a short line (or empty at its end) keep what
// the entry holds, and `fieldsRead`, when given, says how many the line
// held, the path counted. The target size text is shown, not used: one that
// does not read as "WxH" keeps the entry's. Nothing is stored when a field
// is refused.
Status ReadRowFields(std::string_view fields, ListEncoding encoding, int line, PictureEntry& entry,
                     int* fieldsRead = nullptr);

// A line's text in a message: short, and only printable ASCII.
std::string QuotedLineText(std::string_view text);

}  // namespace cartfolio
