#include "picture_scale.h"

#include "hot_code.h"

#define MAX_DEST_WIDTH 240

/* Spreads a 15-bit pixel so that four can be summed without the channels
 * running into each other: red at bit 0, blue at bit 10, green at bit 21. */
ALWAYS_INLINE uint32_t spread(uint32_t c) {
  return (c | c << 16) & 0x03E07C1Fu;
}

ALWAYS_INLINE uint16_t unspread(uint32_t sum) {
  sum = (sum >> 2) & 0x03E07C1Fu;
  return (uint16_t)((sum | sum >> 16) & 0x7FFF);
}

HOT_CALL static void scale_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                uint32_t step_x, uint32_t step_y);

/* The steps are 16.16 source pixels an output pixel: divisions happen once
 * a picture, in the caller, never per pixel. */
HOT_CODE static void scale_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                uint32_t step_x, uint32_t step_y) {
  uint16_t columns[MAX_DEST_WIDTH];
  for (int32_t x = 0, at = 0; x < dest_w; x++, at += (int32_t)step_x) columns[x] = (uint16_t)(at >> 16);
  int32_t last_column = w - 1;

  uint32_t at_y = 0;
  for (int32_t y = 0; y < dest_h; y++, at_y += step_y, dest += dest_stride) {
    int32_t sy = (int32_t)(at_y >> 16);
    const uint16_t *row0 = source + sy * w;
    const uint16_t *row1 = sy + 1 < h ? row0 + w : row0;
    for (int32_t x = 0; x < dest_w; x++) {
      int32_t sx = columns[x];
      int32_t sx1 = sx < last_column ? sx + 1 : sx;
      uint32_t sum = spread(row0[sx]) + spread(row0[sx1]) + spread(row1[sx]) + spread(row1[sx1]);
      dest[x] = unspread(sum);
    }
  }
}

void scale_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                   int32_t dest_stride, int32_t dest_w, int32_t dest_h) {
  if (dest_w < 1 || dest_h < 1 || dest_w > MAX_DEST_WIDTH || dest_w > w || dest_h > h) return;
  uint32_t step_x = ((uint32_t)w << 16) / (uint32_t)dest_w;
  uint32_t step_y = ((uint32_t)h << 16) / (uint32_t)dest_h;
  scale_rows(source, w, h, dest, dest_stride, dest_w, dest_h, step_x, step_y);
}
