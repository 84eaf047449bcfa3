#include "convert/picture_settings.h"

#include <algorithm>

namespace cartfolio {

uint32_t ClampQuality(int64_t value) {
  return static_cast<uint32_t>(std::clamp<int64_t>(value, kMinQuality, kMaxQuality));
}

uint32_t ClampColorValue(int64_t value) {
  return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kMaxColorValue));
}

}  // namespace cartfolio
