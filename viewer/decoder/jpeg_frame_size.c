/* A picture's size from its frame header alone: the marker segments are
 * stepped over by their lengths, no table is read, so the grid can learn the
 * shape of nine pictures in a fraction of a frame. */
#include "jpeg_decoder.h"

static uint32_t u16_at(const uint8_t *p) { return (uint32_t)p[0] << 8 | p[1]; }

/* Start-of-frame markers: C0-CF less DHT (C4), JPG (C8) and DAC (CC). */
static int is_frame_marker(uint32_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

jd_status jd_frame_size(const uint8_t *data, uint32_t size, int32_t *width, int32_t *height) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return JD_CORRUPT;
  uint32_t at = 2;
  for (;;) {
    /* Fill bytes (0xFF) may stand before a marker. */
    while (at < size && data[at] == 0xFF && at + 1 < size && data[at + 1] == 0xFF) at++;
    if (at + 4 > size) return JD_TRUNCATED;
    if (data[at] != 0xFF) return JD_CORRUPT;
    uint32_t marker = data[at + 1];
    uint32_t length = u16_at(data + at + 2);
    if (length < 2) return JD_CORRUPT;
    if (is_frame_marker(marker)) {
      if (length < 8) return JD_CORRUPT;
      if (at + 9 > size) return JD_TRUNCATED;
      *height = (int32_t)u16_at(data + at + 5);
      *width = (int32_t)u16_at(data + at + 7);
      return *width > 0 && *height > 0 ? JD_OK : JD_CORRUPT;
    }
    /* A scan or the end before any frame header. */
    if (marker == 0xDA || marker == 0xD9) return JD_CORRUPT;
    at += 2 + length;
  }
}
