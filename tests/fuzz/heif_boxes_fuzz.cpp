// What this process reads of HEIF files and of the HEIF decoder program,
// on any bytes. The first byte picks: 0, the boxes of a file (kind,
// rotation and mirror properties, declared size); 1, an answer of the
// decoder program. libheif itself runs only in that program, under its
// limits, and is not fuzzed here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/decode/heif_boxes.h"
#include "convert/heif/heif_in_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] == 0) {
    const cartfolio::decode::HeifLayout layout = cartfolio::decode::ReadHeifLayout(data + 1, size - 1);
    if (layout.kind == cartfolio::decode::HeifKind::NotHeif && (layout.transformed || layout.width != 0)) {
      __builtin_trap();  // properties are read only of HEIF files
    }
  } else {
    const auto answer =
        cartfolio::heif::ReadDecoderAnswer(std::vector<uint8_t>(data + 1, data + size), cartfolio::heif::DecodeBudget{});
    if (answer.ok() && answer->picture.IsValid() &&
        answer->picture.Data().size() != static_cast<size_t>(answer->width) * answer->height * 3) {
      __builtin_trap();  // a picture is exactly as large as it says
    }
  }
  return 0;
}
