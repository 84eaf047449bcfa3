// Writing every byte to a file descriptor, again where a signal or a pipe
// took only part of it: the core writes its helpers' input with it, and the
// helper programs their answers (header-only, as they link nothing of ours).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace cartfolio {

// False when the descriptor takes no more (a closed pipe, a full disk).
inline bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace cartfolio
