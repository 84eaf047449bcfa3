/* YCbCr to RGB (JFIF: R = Y + 1.402 Cr, G = Y - 0.34414 Cb - 0.71414 Cr,
 * B = Y + 1.772 Cb, with 16-bit fixed point rounding) and packing into the
 * console's 15-bit pixels: red in bits 0-4, green 5-9, blue 10-14. */
#include "jpeg_internal.h"

/* clamp(v, 0, 255) >> 3 for v in -256..511, which covers Y plus any chroma term. */
HOT_DATA static uint8_t to_5bit[768];

void jd_color_init(void) {
  for (int32_t i = 0; i < 768; i++) {
    int32_t v = i - 256;
    to_5bit[i] = (uint8_t)((v < 0 ? 0 : v > 255 ? 255 : v) >> 3);
  }
}

typedef struct chroma_terms {
  int32_t r, g, b;
} chroma_terms;

ALWAYS_INLINE chroma_terms chroma(uint32_t cb, uint32_t cr) {
  int32_t u = (int32_t)cb - 128, v = (int32_t)cr - 128;
  chroma_terms t;
  t.r = (91881 * v + 32768) >> 16;
  t.g = (-22554 * u - 46802 * v + 32768) >> 16;
  t.b = (116130 * u + 32768) >> 16;
  return t;
}

#define PACK555(lut, y, t) \
  (uint16_t)((lut)[(y) + (t).r] | (lut)[(y) + (t).g] << 5 | (lut)[(y) + (t).b] << 10)

/* One chroma sample covers a hs x vs patch of luma samples. */
ALWAYS_INLINE void convert_patch(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                   int32_t hs, int32_t vs) {
  const uint8_t *lut = to_5bit + 256;
  const int32_t luma_stride = 8 * hs;
  for (int32_t cy = 0; cy < 8; cy++) {
    const uint8_t *cbrow = d->cb + cy * 8;
    const uint8_t *crrow = d->cr + cy * 8;
    const uint8_t *y0 = d->luma + cy * vs * luma_stride;
    uint16_t *out0 = dest + cy * vs * stride;
    for (int32_t cx = 0; cx < 8; cx++) {
      chroma_terms t = chroma(cbrow[cx], crrow[cx]);
      const uint8_t *yp = y0 + cx * hs;
      uint16_t *op = out0 + cx * hs;
      op[0] = PACK555(lut, yp[0], t);
      if (hs == 2) op[1] = PACK555(lut, yp[1], t);
      if (vs == 2) {
        op[stride] = PACK555(lut, yp[luma_stride], t);
        if (hs == 2) op[stride + 1] = PACK555(lut, yp[luma_stride + 1], t);
      }
    }
  }
}

ALWAYS_INLINE void convert_grey(const jd_decoder *d, uint16_t *dest, int32_t stride) {
  const uint8_t *lut = to_5bit + 256;
  for (int32_t y = 0; y < 8; y++, dest += stride) {
    const uint8_t *row = d->luma + y * 8;
    for (int32_t x = 0; x < 8; x++) dest[x] = (uint16_t)(lut[row[x]] * 0x421u);
  }
}

HOT_CODE void jd_mcu_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride) {
  if (d->component_count == 1) {
    convert_grey(d, dest, stride);
    return;
  }
  /* Separate calls with constant factors let the compiler drop the tests. */
  int32_t hs = d->components[0].h, vs = d->components[0].v;
  if (hs == 2 && vs == 2) convert_patch(d, dest, stride, 2, 2);
  else if (hs == 2) convert_patch(d, dest, stride, 2, 1);
  else if (vs == 2) convert_patch(d, dest, stride, 1, 2);
  else convert_patch(d, dest, stride, 1, 1);
}

/* Sample values of one pixel of the MCU. */
static void mcu_pixel(const jd_decoder *d, int32_t x, int32_t y, int32_t *luma, chroma_terms *t) {
  if (d->component_count == 1) {
    *luma = d->luma[y * 8 + x];
    t->r = t->g = t->b = 0;
    return;
  }
  int32_t hs = d->components[0].h, vs = d->components[0].v;
  *luma = d->luma[y * 8 * hs + x];
  int32_t c = (y / vs) * 8 + x / hs;
  *t = chroma(d->cb[c], d->cr[c]);
}

void jd_mcu_part_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride,
                             int32_t w, int32_t h) {
  const uint8_t *lut = to_5bit + 256;
  for (int32_t y = 0; y < h; y++, dest += stride) {
    for (int32_t x = 0; x < w; x++) {
      int32_t luma;
      chroma_terms t;
      mcu_pixel(d, x, y, &luma, &t);
      dest[x] = PACK555(lut, luma, t);
    }
  }
}

static uint8_t clamp255(int32_t v) {
  return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

void jd_mcu_part_to_rgb888(const jd_decoder *d, uint8_t *dest, int32_t stride,
                             int32_t w, int32_t h) {
  for (int32_t y = 0; y < h; y++, dest += stride) {
    for (int32_t x = 0; x < w; x++) {
      int32_t luma;
      chroma_terms t;
      mcu_pixel(d, x, y, &luma, &t);
      dest[3 * x] = clamp255(luma + t.r);
      dest[3 * x + 1] = clamp255(luma + t.g);
      dest[3 * x + 2] = clamp255(luma + t.b);
    }
  }
}
