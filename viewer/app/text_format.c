/*
 * Appends numbers and strings to a caller's buffer, returning the terminator's address so that
 * calls can chain.
 */
#include "text_format.h"

char *append_number(char *out, unsigned value) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (n) *out++ = digits[--n];
  *out = 0;
  return out;
}

char *append_text(char *out, const char *text) {
  while (*text) *out++ = *text++;
  *out = 0;
  return out;
}
