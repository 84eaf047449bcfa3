// The nine per-picture settings tables, one entry per list row. Every change
// of rows goes through here so that all nine always have the same length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/picture_settings.h"

namespace cartfolio {

class SettingsTables {
 public:
  size_t size() const { return resizeMode_.size(); }

  PictureSettings Get(size_t row) const;
  void Set(size_t row, const PictureSettings& settings);
  void Insert(size_t at, const PictureSettings& settings);
  void Erase(size_t row);
  void Swap(size_t a, size_t b);
  void Clear();

  // Whether the nine tables have one length (they always should).
  bool Consistent() const;

 private:
  std::vector<int32_t> resizeMode_;
  std::vector<int32_t> samplingMode_;
  std::vector<uint32_t> gamma_;
  std::vector<uint32_t> brightness_;
  std::vector<uint32_t> contrast_;
  std::vector<uint32_t> quality_;
  std::vector<int32_t> rotate_;
  std::vector<int32_t> sharpen_;
  std::vector<CropRect> cropRect_;

  template <typename F>
  void ForEachTable(F&& f);
};

}  // namespace cartfolio
