/* The only system call the C library needs from us: memory for malloc,
 * taken from the EWRAM left over after the picture buffer. newlib's own
 * _sbrk has no upper limit and would run into I/O space. */
#include <errno.h>
#include <stddef.h>

extern char end[];
extern char __ewram_end[];

void *_sbrk(ptrdiff_t increment) {
  static char *brk = end;
  if (increment > __ewram_end - brk || brk + increment < end) {
    errno = ENOMEM;
    return (void *)-1;
  }
  char *previous = brk;
  brk += increment;
  return previous;
}
