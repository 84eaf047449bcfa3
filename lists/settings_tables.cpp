/*
 * Keeps the settings of the rows as parallel tables, where one index across them all is one row.
 * Get and Set copy a whole row out and in, while Erase, Swap and Clear reach the tables through
 * ForEachTable. Get, Set, Insert and Consistent name the tables themselves, so a new setting must
 * be added there as well as in ForEachTable.
 */
#include "lists/settings_tables.h"

#include <utility>

namespace cartfolio {

// The tables differ in element type, so f must be generic, as the auto& lambdas below are.
template <typename F>
void SettingsTables::ForEachTable(F&& f) {
  f(resizeMode_);
  f(samplingMode_);
  f(gamma_);
  f(brightness_);
  f(contrast_);
  f(quality_);
  f(rotate_);
  f(sharpen_);
  f(cropRect_);
}

PictureSettings SettingsTables::Get(size_t row) const {
  PictureSettings s;
  s.resizeMode = resizeMode_.at(row);
  s.samplingMode = samplingMode_.at(row);
  s.gamma = gamma_.at(row);
  s.brightness = brightness_.at(row);
  s.contrast = contrast_.at(row);
  s.quality = quality_.at(row);
  s.rotate = rotate_.at(row);
  s.sharpen = sharpen_.at(row);
  s.cropRect = cropRect_.at(row);
  return s;
}

// A row past the end makes at() throw; with tables of equal length the first line does so before
// anything is stored.
void SettingsTables::Set(size_t row, const PictureSettings& s) {
  resizeMode_.at(row) = s.resizeMode;
  samplingMode_.at(row) = s.samplingMode;
  gamma_.at(row) = s.gamma;
  brightness_.at(row) = s.brightness;
  contrast_.at(row) = s.contrast;
  quality_.at(row) = s.quality;
  rotate_.at(row) = s.rotate;
  sharpen_.at(row) = s.sharpen;
  cropRect_.at(row) = s.cropRect;
}

// The iterator arithmetic needs at to be at most size(). With 3 rows, 3 appends and 1 shifts rows
// 1 and 2 to 2 and 3.
void SettingsTables::Insert(size_t at, const PictureSettings& s) {
  resizeMode_.insert(resizeMode_.begin() + static_cast<ptrdiff_t>(at), s.resizeMode);
  samplingMode_.insert(samplingMode_.begin() + static_cast<ptrdiff_t>(at), s.samplingMode);
  gamma_.insert(gamma_.begin() + static_cast<ptrdiff_t>(at), s.gamma);
  brightness_.insert(brightness_.begin() + static_cast<ptrdiff_t>(at), s.brightness);
  contrast_.insert(contrast_.begin() + static_cast<ptrdiff_t>(at), s.contrast);
  quality_.insert(quality_.begin() + static_cast<ptrdiff_t>(at), s.quality);
  rotate_.insert(rotate_.begin() + static_cast<ptrdiff_t>(at), s.rotate);
  sharpen_.insert(sharpen_.begin() + static_cast<ptrdiff_t>(at), s.sharpen);
  cropRect_.insert(cropRect_.begin() + static_cast<ptrdiff_t>(at), s.cropRect);
}

void SettingsTables::Erase(size_t row) {
  ForEachTable([row](auto& table) { table.erase(table.begin() + static_cast<ptrdiff_t>(row)); });
}

void SettingsTables::Swap(size_t a, size_t b) {
  ForEachTable([a, b](auto& table) { std::swap(table.at(a), table.at(b)); });
}

void SettingsTables::Clear() {
  ForEachTable([](auto& table) { table.clear(); });
}

bool SettingsTables::Consistent() const {
  const size_t n = resizeMode_.size();
  return samplingMode_.size() == n && gamma_.size() == n && brightness_.size() == n && contrast_.size() == n &&
         quality_.size() == n && rotate_.size() == n && sharpen_.size() == n && cropRect_.size() == n;
}

}  // namespace cartfolio
