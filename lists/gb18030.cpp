/*
 * Both directions share one iconv loop that converts the whole text or fails and leaves the output
 * empty.
 */
#include "lists/gb18030.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace cartfolio {

namespace {

bool Convert(const char* to, const char* from, std::string_view in, std::string& out) {
  // `in` must not be a view of `out`, which is cleared before `in` is read.
  out.clear();
  if (in.empty()) return true;
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> input(in.begin(), in.end());
  char* inPtr = input.data();
  size_t inLeft = input.size();
  // The size is no limit on the result: when the buffer fills, E2BIG just sends the loop round
  // again, with what was converted already appended and the buffer free to reuse.
  std::vector<char> buffer(in.size() * 4 + 16);
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    const size_t r = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;  // EILSEQ or EINVAL: invalid or cut-off input
      break;
    }
  }
  ::iconv_close(cd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

bool Utf8ToGb18030(std::string_view text, std::string& out) { return Convert("GB18030", "UTF-8", text, out); }

bool Gb18030ToUtf8(std::string_view bytes, std::string& out) { return Convert("UTF-8", "GB18030", bytes, out); }

}  // namespace cartfolio
