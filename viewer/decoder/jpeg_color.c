/* YCbCr to RGB (JFIF: R = Y + 1.402 Cr, G = Y - 0.34414 Cb - 0.71414 Cr,
 * B = Y + 1.772 Cb, with 16-bit fixed point rounding) and packing into the
 * console's 15-bit pixels: red in bits 0-4, green 5-9, blue 10-14. */
#include "jpeg_internal.h"

/* clamp(v, 0, 255) >> 3 for v in -256..511, which covers Y plus any chroma
 * term; and each chroma sample's term per channel. Built once. */
static uint8_t to_5bit[768];
static int16_t cr_red[256], cb_blue[256], chroma_green_cb[256], chroma_green_cr[256];
/* An edge MCU is converted whole here, then only its visible part copied. */
static uint16_t edge_mcu[16 * 16];

static int32_t term(int32_t factor, int32_t sample) {
  return (factor * (sample - 128) + 32768) >> 16;
}

void jd_color_init(void) {
  for (int32_t i = 0; i < 768; i++) {
    int32_t v = i - 256;
    to_5bit[i] = (uint8_t)((v < 0 ? 0 : v > 255 ? 255 : v) >> 3);
  }
  for (int32_t i = 0; i < 256; i++) {
    cr_red[i] = (int16_t)term(91881, i);
    cb_blue[i] = (int16_t)term(116130, i);
    /* Green adds two products before rounding: keep them unrounded here. */
    chroma_green_cb[i] = (int16_t)((-22554 * (i - 128)) >> 8);
    chroma_green_cr[i] = (int16_t)((-46802 * (i - 128) + 32768) >> 8);
  }
}

typedef struct channel_tables {
  const uint8_t *r, *g, *b;
} channel_tables;

/* The clamp table shifted by one chroma sample's terms. */
ALWAYS_INLINE channel_tables tables_for(uint32_t cb, uint32_t cr) {
  const uint8_t *lut = to_5bit + 256;
  channel_tables t;
  t.r = lut + cr_red[cr];
  t.g = lut + ((chroma_green_cb[cb] + chroma_green_cr[cr])  >> 8);
  t.b = lut + cb_blue[cb];
  return t;
}

ALWAYS_INLINE uint32_t pack(channel_tables t, uint32_t y) {
  return (uint32_t)t.r[y] | (uint32_t)t.g[y] << 5 | (uint32_t)t.b[y] << 10;
}

/* Luma 2x2 per chroma sample, the sampling of every converted picture:
 * luma read four samples a word, pixels written two a word. */
ALWAYS_INLINE void convert_2x2_aligned(const jd_decoder *d, uint16_t *dest, int32_t stride) {
  for (int32_t cy = 0; cy < 8; cy++) {
    const uint8_t *cb = d->cb + cy * 8, *cr = d->cr + cy * 8;
    const uint32_t *top = (const uint32_t *)(d->luma + cy * 32);
    const uint32_t *bottom = top + 4;
    uint32_t *out0 = (uint32_t *)(dest + 2 * cy * stride);
    uint32_t *out1 = (uint32_t *)(dest + (2 * cy + 1) * stride);
    for (int32_t cx = 0; cx < 8; cx += 2) {
      uint32_t y0 = *top++, y1 = *bottom++;
      channel_tables t = tables_for(cb[cx], cr[cx]);
      *out0++ = pack(t, y0 & 0xFF) | pack(t, (y0 >> 8) & 0xFF) << 16;
      *out1++ = pack(t, y1 & 0xFF) | pack(t, (y1 >> 8) & 0xFF) << 16;
      t = tables_for(cb[cx + 1], cr[cx + 1]);
      *out0++ = pack(t, (y0 >> 16) & 0xFF) | pack(t, y0 >> 24) << 16;
      *out1++ = pack(t, (y1 >> 16) & 0xFF) | pack(t, y1 >> 24) << 16;
    }
  }
}

/* Any other sampling (hs, vs in 1..2), one pixel at a time. */
ALWAYS_INLINE void convert_patch(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                 int32_t hs, int32_t vs) {
  const int32_t luma_stride = 8 * hs;
  for (int32_t cy = 0; cy < 8; cy++) {
    const uint8_t *cb = d->cb + cy * 8, *cr = d->cr + cy * 8;
    const uint8_t *y0 = d->luma + cy * vs * luma_stride;
    uint16_t *out = dest + cy * vs * stride;
    for (int32_t cx = 0; cx < 8; cx++) {
      channel_tables t = tables_for(cb[cx], cr[cx]);
      const uint8_t *yp = y0 + cx * hs;
      uint16_t *op = out + cx * hs;
      op[0] = (uint16_t)pack(t, yp[0]);
      if (hs == 2) op[1] = (uint16_t)pack(t, yp[1]);
      if (vs == 2) {
        op[stride] = (uint16_t)pack(t, yp[luma_stride]);
        if (hs == 2) op[stride + 1] = (uint16_t)pack(t, yp[luma_stride + 1]);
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
  if (hs == 2 && vs == 2) {
    if ((((uintptr_t)dest | (uintptr_t)stride) & 1) == 0) convert_2x2_aligned(d, dest, stride);
    else convert_patch(d, dest, stride, 2, 2);
  } else if (hs == 2) {
    convert_patch(d, dest, stride, 2, 1);
  } else if (vs == 2) {
    convert_patch(d, dest, stride, 1, 2);
  } else {
    convert_patch(d, dest, stride, 1, 1);
  }
}

HOT_CODE void jd_mcu_part_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                     int32_t w, int32_t h) {
  jd_mcu_to_rgb555(d, edge_mcu, 16);
  const uint16_t *from = edge_mcu;
  for (int32_t y = 0; y < h; y++, dest += stride, from += 16)
    for (int32_t x = 0; x < w; x++) dest[x] = from[x];
}

static uint8_t clamp255(int32_t v) {
  return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
}

void jd_mcu_part_to_rgb888(const jd_decoder *d, uint8_t *dest, int32_t stride,
                            int32_t w, int32_t h) {
  int32_t hs = d->components[0].h, vs = d->components[0].v;
  for (int32_t y = 0; y < h; y++, dest += stride) {
    for (int32_t x = 0; x < w; x++) {
      if (d->component_count == 1) {
        uint8_t v = d->luma[y * 8 + x];
        dest[3 * x] = dest[3 * x + 1] = dest[3 * x + 2] = v;
        continue;
      }
      int32_t luma = d->luma[y * 8 * hs + x];
      int32_t c = (y / vs) * 8 + x / hs;
      dest[3 * x] = clamp255(luma + cr_red[d->cr[c]]);
      dest[3 * x + 1] = clamp255(luma + ((chroma_green_cb[d->cb[c]] + chroma_green_cr[d->cr[c]]) >> 8));
      dest[3 * x + 2] = clamp255(luma + cb_blue[d->cb[c]]);
    }
  }
}
