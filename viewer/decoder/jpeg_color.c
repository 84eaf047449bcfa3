/* YCbCr to RGB (JFIF: R = Y + 1.402 Cr, G = Y - 0.34414 Cb - 0.71414 Cr,
 * B = Y + 1.772 Cb, with 16-bit fixed point rounding) and packing into the
 * console's 15-bit pixels: red in bits 0-4, green 5-9, blue 10-14. */
#include "jpeg_internal.h"

#include <stddef.h>

/* Built once, in one block so the ARM converter finds them from one
 * pointer. Each chroma sample's terms are two to a word so one load fetches
 * both: Cb's blue term (high half) and green part (low half), Cr's red term
 * and green part; the green parts keep 8 fraction bits and are summed before
 * rounding. to_5bit is clamp(v, 0, 255) >> 3 for v in -256..511, which
 * covers Y plus any chroma term. */
typedef struct jd_color_tables {
  uint32_t cb_terms[256];
  uint32_t cr_terms[256];
  uint8_t to_5bit[768];
} jd_color_tables;
static jd_color_tables tables;

#if defined(__arm__) && !defined(__linux__)
/* gba/color_arm.s: a whole 16x16 MCU of the 2x2 sampling. */
void jd_convert_2x2_full(const uint8_t *luma, const uint8_t *cb, uint16_t *dest, int32_t stride_bytes,
                         const jd_color_tables *color_tables);
#define HAND_WRITTEN_CONVERTER 1
#endif
_Static_assert(offsetof(jd_decoder, cr) == offsetof(jd_decoder, cb) + 64, "Cr follows Cb");
_Static_assert(offsetof(jd_decoder, luma) % 4 == 0, "luma pairs load as halfwords, rows as words");
_Static_assert(offsetof(jd_color_tables, to_5bit) == 2048, "table layout of color_arm.s");
/* An edge MCU is converted whole here, then only its visible part copied. */
static uint16_t edge_mcu[16 * 16];

static uint32_t two_terms(int32_t high, int32_t low) {
  return (uint32_t)high << 16 | ((uint32_t)low & 0xFFFF);
}

void jd_color_init(void) {
  for (int32_t i = 0; i < 768; i++) {
    int32_t v = i - 256;
    tables.to_5bit[i] = (uint8_t)((v < 0 ? 0 : v > 255 ? 255 : v) >> 3);
  }
  for (int32_t i = 0; i < 256; i++) {
    int32_t centred = i - 128;
    tables.cb_terms[i] = two_terms((116130 * centred + 32768) >> 16, (-22554 * centred) >> 8);
    tables.cr_terms[i] = two_terms((91881 * centred + 32768) >> 16, (-46802 * centred + 32768) >> 8);
  }
}

ALWAYS_INLINE int32_t high_term(uint32_t terms) {
  return (int32_t)terms >> 16;
}

ALWAYS_INLINE int32_t green_term(uint32_t cb, uint32_t cr) {
  return (((int32_t)(cb << 16) >> 16) + ((int32_t)(cr << 16) >> 16)) >> 8;
}

typedef struct channel_tables {
  const uint8_t *r, *g, *b;
} channel_tables;

/* The clamp table shifted by one chroma sample's terms. */
ALWAYS_INLINE channel_tables tables_for(uint32_t cb, uint32_t cr) {
  const uint8_t *lut = tables.to_5bit + 256;
  uint32_t cb_pair = tables.cb_terms[cb], cr_pair = tables.cr_terms[cr];
  channel_tables t;
  t.r = lut + high_term(cr_pair);
  t.g = lut + green_term(cb_pair, cr_pair);
  t.b = lut + high_term(cb_pair);
  return t;
}

ALWAYS_INLINE uint32_t pack(channel_tables t, uint32_t y) {
  return (uint32_t)t.r[y] | (uint32_t)t.g[y] << 5 | (uint32_t)t.b[y] << 10;
}

/* Luma 2x2 per chroma sample, the sampling of every converted picture: each
 * chroma sample's two luma pairs read as halfwords and written as one word a
 * row. Few live values, so the loop runs without spilling registers. */
ALWAYS_INLINE void convert_2x2_aligned(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                       int32_t size, int32_t chroma_rows) {
  const uint16_t *luma = (const uint16_t *)d->luma;
  for (int32_t cy = 0; cy < chroma_rows; cy++) {
    const uint8_t *cb = d->cb + cy * 8, *cr = d->cr + cy * 8;
    uint32_t *out = (uint32_t *)(dest + 2 * cy * stride);
    for (int32_t cx = 0; cx < size; cx++) {
      channel_tables t = tables_for(cb[cx], cr[cx]);
      uint32_t top = luma[cx], bottom = luma[cx + 8];
      out[cx] = pack(t, top & 0xFF) | pack(t, top >> 8) << 16;
      out[cx + stride / 2] = pack(t, bottom & 0xFF) | pack(t, bottom >> 8) << 16;
    }
    luma += 16;
  }
}

/* Any sampling (hs, vs in 1..2), one pixel at a time, chroma blocks of
 * `size` samples a side (4 at half size), up to `rows` output rows. */
ALWAYS_INLINE void convert_patch(const jd_decoder *d, uint16_t *dest, int32_t stride, int32_t hs,
                                 int32_t vs, int32_t size, int32_t rows) {
  const int32_t luma_stride = d->mcu_width;
  for (int32_t cy = 0; cy < size && cy * vs < rows; cy++) {
    const uint8_t *cb = d->cb + cy * 8, *cr = d->cr + cy * 8;
    const uint8_t *y0 = d->luma + cy * vs * luma_stride;
    uint16_t *out = dest + cy * vs * stride;
    int32_t second_row = vs == 2 && cy * 2 + 1 < rows;
    for (int32_t cx = 0; cx < size; cx++) {
      channel_tables t = tables_for(cb[cx], cr[cx]);
      const uint8_t *yp = y0 + cx * hs;
      uint16_t *op = out + cx * hs;
      op[0] = (uint16_t)pack(t, yp[0]);
      if (hs == 2) op[1] = (uint16_t)pack(t, yp[1]);
      if (second_row) {
        op[stride] = (uint16_t)pack(t, yp[luma_stride]);
        if (hs == 2) op[stride + 1] = (uint16_t)pack(t, yp[luma_stride + 1]);
      }
    }
  }
}

ALWAYS_INLINE void convert_grey(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                int32_t size, int32_t rows) {
  const uint8_t *lut = tables.to_5bit + 256;
  for (int32_t y = 0; y < size && y < rows; y++, dest += stride) {
    const uint8_t *row = d->luma + y * 8;
    for (int32_t x = 0; x < size; x++) dest[x] = (uint16_t)(lut[row[x]] * 0x421u);
  }
}

HOT_CODE void jd_mcu_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride, int32_t rows) {
  int32_t size = 8 >> d->scale_shift;
  if (d->component_count == 1) {
    convert_grey(d, dest, stride, size, rows);
    return;
  }
  /* Separate calls with constant factors let the compiler drop the tests. */
  int32_t hs = d->components[0].h, vs = d->components[0].v;
  if (hs == 2 && vs == 2) {
    /* Both sizes share the buffer layout; constant sizes unroll apart. */
    if ((rows & 1) == 0 && (((uintptr_t)dest | (uintptr_t)stride) & 1) == 0) {
#ifdef HAND_WRITTEN_CONVERTER
      if (size == 8 && rows == 16) {
        jd_convert_2x2_full(d->luma, d->cb, dest, stride * 2, &tables);
        return;
      }
#endif
      if (size == 8) convert_2x2_aligned(d, dest, stride, 8, rows / 2);
      else convert_2x2_aligned(d, dest, stride, 4, rows / 2);
    } else
      convert_patch(d, dest, stride, 2, 2, size, rows);
  } else if (hs == 2) {
    convert_patch(d, dest, stride, 2, 1, size, rows);
  } else if (vs == 2) {
    convert_patch(d, dest, stride, 1, 2, size, rows);
  } else {
    convert_patch(d, dest, stride, 1, 1, size, rows);
  }
}

HOT_CODE void jd_mcu_part_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                     int32_t w, int32_t h) {
  jd_mcu_to_rgb555(d, edge_mcu, 16, h);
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
      int32_t luma = d->luma[y * d->mcu_width + x];
      int32_t c = (y / vs) * 8 + x / hs;
      uint32_t cb_pair = tables.cb_terms[d->cb[c]], cr_pair = tables.cr_terms[d->cr[c]];
      dest[3 * x] = clamp255(luma + high_term(cr_pair));
      dest[3 * x + 1] = clamp255(luma + green_term(cb_pair, cr_pair));
      dest[3 * x + 2] = clamp255(luma + high_term(cb_pair));
    }
  }
}
