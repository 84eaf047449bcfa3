/* Inverse DCT: the factorisation of Arai, Agui and Nakajima, whose scale
 * factors are folded into the quantisation tables, so each 1-D pass needs only
 * five multiplications. Integer arithmetic with 10-bit constants. Columns
 * that hold no coefficient are skipped, and rows of a block whose
 * coefficients all lie in the left half use a transform with those inputs
 * known to be zero. */
#include "jpeg_internal.h"

#include <stddef.h>

/* Unrolled, the column and row loops keep their values in registers. */
#if defined(__arm__) && !defined(__linux__)
#pragma GCC optimize("unroll-loops")
#endif

#define FIX_BITS 10
#define FIX_SQRT2 1448     /* sqrt(2) */
#define FIX_1_847 1892     /* 2 cos(pi/8) */
#define FIX_1_082 1108     /* 2 (cos(pi/8) - cos(3pi/8)) */
#define FIX_2_613 2676     /* 2 (cos(pi/8) + cos(3pi/8)) */
#define MUL(x, c) (((x) * (c)) >> FIX_BITS)

/* Both passes scale by 2 sqrt(2), so the output is 8 times the sample, on
 * top of the coefficients' own fraction bits. */
#define OUT_SHIFT (JD_COEF_BITS + 3)
#define OUT_BIAS ((1 << (OUT_SHIFT - 1)) + (128 << OUT_SHIFT))

/* Index of the highest set bit of a column mask. */
HOT_CONST static const uint8_t highest_column[256] = {
#define R2(n) n, n
#define R4(n) R2(n), R2(n)
#define R8(n) R4(n), R4(n)
#define R16(n) R8(n), R8(n)
#define R32(n) R16(n), R16(n)
#define R64(n) R32(n), R32(n)
    0, 0, 1, 1, R4(2), R8(3), R16(4), R32(5), R64(6), R64(7), R64(7)};

ALWAYS_INLINE uint32_t clamp_sample(int32_t v) {
  v = (v + OUT_BIAS) >> OUT_SHIFT;
  if ((uint32_t)v > 255) v = v < 0 ? 0 : 255;
  return (uint32_t)v;
}

#if defined(__arm__) && !defined(__linux__)
/* gba/idct_arm.s: every block that is not flat, by hand; block must be
 * followed by its work space. */
void jd_idct_arm(int32_t *block, uint8_t *out, int32_t stride, int32_t last_column);
#define HAND_WRITTEN_IDCT 1
#endif

_Static_assert(offsetof(jd_decoder, idct_work) == offsetof(jd_decoder, block) + 64 * sizeof(int32_t),
               "the IDCT's work space follows the block");

/* Only DC: a flat block, the most common kind in smooth areas. A function
 * of its own, so that jd_idct only dispatches and saves no registers. */
HOT_CODE static void idct_flat(int32_t *block, uint8_t *out, int32_t stride) {
  uint32_t fill = clamp_sample(block[0]) * 0x01010101u;
  block[0] = 0;
  for (int32_t r = 0; r < 8; r++, out += stride) {
    ((uint32_t *)out)[0] = fill;
    ((uint32_t *)out)[1] = fill;
  }
}

#ifndef HAND_WRITTEN_IDCT
/* One 1-D pass, the same for columns and rows: eight inputs, eight outputs
 * in natural order. */
ALWAYS_INLINE void idct_1d(int32_t i0, int32_t i1, int32_t i2, int32_t i3, int32_t i4, int32_t i5,
                           int32_t i6, int32_t i7, int32_t out[8]) {
  int32_t t10 = i0 + i4, t11 = i0 - i4;
  int32_t t13 = i2 + i6;
  int32_t t12 = MUL(i2 - i6, FIX_SQRT2) - t13;
  int32_t e0 = t10 + t13, e3 = t10 - t13, e1 = t11 + t12, e2 = t11 - t12;

  int32_t z13 = i5 + i3, z10 = i5 - i3;
  int32_t z11 = i1 + i7, z12 = i1 - i7;
  int32_t o7 = z11 + z13;
  int32_t o11 = MUL(z11 - z13, FIX_SQRT2);
  int32_t z5 = MUL(z10 + z12, FIX_1_847);
  int32_t o10 = MUL(z12, FIX_1_082) - z5;
  int32_t o12 = z5 - MUL(z10, FIX_2_613);
  int32_t o6 = o12 - o7, o5 = o11 - o6, o4 = o10 + o5;

  out[0] = e0 + o7;
  out[1] = e1 + o6;
  out[2] = e2 + o5;
  out[3] = e3 - o4;
  out[4] = e3 + o4;
  out[5] = e2 - o5;
  out[6] = e1 - o6;
  out[7] = e0 - o7;
}

/* One row of the second pass; with `half` the inputs 4..7 are zero. */
ALWAYS_INLINE void idct_row(const int32_t *w, uint8_t *out, int half) {
  int32_t v[8];
  if (half) idct_1d(w[0], w[1], w[2], w[3], 0, 0, 0, 0, v);
  else idct_1d(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], v);
  ((uint32_t *)out)[0] = clamp_sample(v[0]) | clamp_sample(v[1]) << 8 | clamp_sample(v[2]) << 16 |
                         clamp_sample(v[3]) << 24;
  ((uint32_t *)out)[1] = clamp_sample(v[4]) | clamp_sample(v[5]) << 8 | clamp_sample(v[6]) << 16 |
                         clamp_sample(v[7]) << 24;
}

/* The blocks that are not flat, in C, for the host. */
static void idct_general(int32_t *block, int32_t last_column, uint8_t *out, int32_t stride) {
  int32_t work[64];
  for (int32_t c = 0; c <= last_column; c++) {
    int32_t *in = block + c * 8;
    int32_t *w = work + c;
    if ((in[1] | in[2] | in[3] | in[4] | in[5] | in[6] | in[7]) == 0) {
      int32_t dc = in[0];
      in[0] = 0;
      for (int32_t r = 0; r < 64; r += 8) w[r] = dc;
      continue;
    }
    int32_t column[8];
    idct_1d(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], column);
    for (int32_t r = 0; r < 8; r++) w[r * 8] = column[r];
    in[0] = in[1] = in[2] = in[3] = in[4] = in[5] = in[6] = in[7] = 0;
  }

  if (last_column == 0) {
    /* Vertical detail only: every row is flat. */
    for (int32_t r = 0; r < 8; r++, out += stride) {
      uint32_t fill = clamp_sample(work[r * 8]) * 0x01010101u;
      ((uint32_t *)out)[0] = fill;
      ((uint32_t *)out)[1] = fill;
    }
    return;
  }
  /* Columns without coefficients that the row transform reads are zero. */
  int32_t row_inputs = last_column < 4 ? 4 : 8;
  for (int32_t c = last_column + 1; c < row_inputs; c++)
    for (int32_t r = 0; r < 64; r += 8) work[c + r] = 0;
  if (row_inputs == 4) {
    for (int32_t r = 0; r < 8; r++, out += stride) idct_row(work + r * 8, out, 1);
  } else {
    for (int32_t r = 0; r < 8; r++, out += stride) idct_row(work + r * 8, out, 0);
  }
}
#endif

HOT_CODE void jd_idct(int32_t *block, int32_t shape, uint8_t *out, int32_t stride) {
  if ((shape >> 8) == 0) {
    idct_flat(block, out, stride);
    return;
  }
  int32_t last_column = highest_column[shape & 0xFF];
#ifdef HAND_WRITTEN_IDCT
  jd_idct_arm(block, out, stride, last_column);
#else
  idct_general(block, last_column, out, stride);
#endif
}

/* Half-size output: the 4x4 samples at the centres of each 2x2 of the full
 * block, from the coefficients below half the sampling frequency (T.81's
 * inverse DCT evaluated at those points). The constants fold in the 1/2 and
 * C(u) of the transform and divide out the IDCT scale factors already in the
 * coefficients: 1/(2 sqrt 2), cos(pi/8) and cos(3pi/8) over 2 s1, cos(pi/4)
 * over 2 s2, cos(pi/8) and cos(3pi/8) over 2 s3, where
 * su = sqrt(2) cos(u pi/16). 13 fraction bits. */
#define HALF_A 2896
#define HALF_B1 2728
#define HALF_B3 1130
#define HALF_C2 2217
#define HALF_D1 3218
#define HALF_D3 1333
#define HALF_EXTRA_BITS 3 /* kept between the passes */
#define HALF_OUT_SHIFT (JD_COEF_BITS + HALF_EXTRA_BITS)
#define HALF_OUT_BIAS ((1 << (HALF_OUT_SHIFT - 1)) + (128 << HALF_OUT_SHIFT))

ALWAYS_INLINE void half_transform(int32_t x0, int32_t x1, int32_t x2, int32_t x3, int32_t shift,
                                  int32_t out[4]) {
  int32_t e0 = x0 * HALF_A + x2 * HALF_C2, e1 = x0 * HALF_A - x2 * HALF_C2;
  int32_t o0 = x1 * HALF_B1 + x3 * HALF_D3, o1 = x1 * HALF_B3 - x3 * HALF_D1;
  out[0] = (e0 + o0) >> shift;
  out[1] = (e1 + o1) >> shift;
  out[2] = (e1 - o1) >> shift;
  out[3] = (e0 - o0) >> shift;
}

ALWAYS_INLINE uint32_t clamp_half(int32_t v) {
  v = (v + HALF_OUT_BIAS) >> HALF_OUT_SHIFT;
  if ((uint32_t)v > 255) v = v < 0 ? 0 : 255;
  return (uint32_t)v;
}

HOT_CODE void jd_idct_half(int32_t *block, int32_t shape, uint8_t *out, int32_t stride) {
  if ((shape >> 8) == 0) {
    /* Flat: the DC term alone, through the same constant twice. */
    int32_t v = (block[0] * HALF_A) >> (13 - HALF_EXTRA_BITS);
    uint32_t fill = clamp_half((v * HALF_A) >> 13) * 0x01010101u;
    block[0] = 0;
    for (int32_t r = 0; r < 4; r++, out += stride) *(uint32_t *)out = fill;
    return;
  }
  int32_t work[16];
  for (int32_t c = 0; c < 4; c++) {
    int32_t column[4];
    const int32_t *in = block + c * 8;
    half_transform(in[0], in[1], in[2], in[3], 13 - HALF_EXTRA_BITS, column);
    work[c] = column[0];
    work[4 + c] = column[1];
    work[8 + c] = column[2];
    work[12 + c] = column[3];
  }
  for (int32_t r = 0; r < 4; r++, out += stride) {
    int32_t row[4];
    half_transform(work[4 * r], work[4 * r + 1], work[4 * r + 2], work[4 * r + 3], 13, row);
    *(uint32_t *)out = clamp_half(row[0]) | clamp_half(row[1]) << 8 | clamp_half(row[2]) << 16 |
                       clamp_half(row[3]) << 24;
  }
  /* The coefficients above half the frequency were decoded too. */
  for (int32_t i = 0; i < 64; i += 4) block[i] = block[i + 1] = block[i + 2] = block[i + 3] = 0;
}
