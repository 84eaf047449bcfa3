/* Pieces shared by the decoder's source files. */
#ifndef CARTFOLIO_VIEWER_JPEG_INTERNAL_H
#define CARTFOLIO_VIEWER_JPEG_INTERNAL_H

#include "jpeg_decoder.h"

/* Fraction bits of the dequantised coefficients fed to the IDCT. */
#define JD_COEF_BITS 5

extern const uint8_t jd_zigzag[64];

/* Value bits of a coefficient of `size` bits (1..15), made signed (T.81
 * F.2.2.1). Inlined: it runs for every coefficient. */
ALWAYS_INLINE int32_t jd_extend(uint32_t raw, int32_t size) {
  return raw < (1u << (size - 1)) ? (int32_t)raw - (int32_t)((1u << size) - 1) : (int32_t)raw;
}

/* A quantisation table entry, in zig-zag order, holds the scaled quantiser
 * from bit JD_QUANT_SHIFT up, the coefficient's place in the block from bit
 * JD_POSITION_SHIFT, and in the low byte the bit of its column: one load
 * gives all three, and OR-ing the entries of the coefficients a block holds
 * collects its columns. */
#define JD_QUANT_SHIFT 16
#define JD_POSITION_SHIFT 8

/* Decodes one block's coefficients, dequantised, into d->block, column by
 * column: row r of column c at 8 c + r, so that the first IDCT pass reads a
 * column from consecutive words. The block must be all zero on entry. Returns the block's shape: a
 * zig-zag index at or past the last coefficient written (0 only for a block
 * with only DC) times 256, plus a mask of the columns holding coefficients;
 * or -1 on a bad code. */
HOT_CALL int32_t jd_decode_block(jd_decoder *d, jd_component *c);

/* Inverse DCT of d->block into 8x8 samples at out (row stride in bytes);
 * clears the block for the next one. shape is jd_decode_block's result. */
HOT_CALL void jd_idct(int32_t *block, int32_t shape, uint8_t *out, int32_t stride);

/* Same at half size: 4x4 samples from the block's lower frequencies. */
HOT_CALL void jd_idct_half(int32_t *block, int32_t shape, uint8_t *out, int32_t stride);

/* Colour conversion of the first `rows` rows of the MCU (all of its width)
 * into 15-bit pixels. */
HOT_CALL void jd_mcu_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride, int32_t rows);

/* Colour conversion of the top-left w x h pixels of the MCU (edge MCUs). */
HOT_CALL void jd_mcu_part_to_rgb555(const jd_decoder *d, uint16_t *dest, int32_t stride,
                                    int32_t w, int32_t h);
/* The same into 8-bit RGB, for the host's comparisons. It stays in ROM on
 * the console, so the IWRAM scan loop reaches it by a long call too. */
HOT_CALL void jd_mcu_part_to_rgb888(const jd_decoder *d, uint8_t *dest, int32_t stride,
                                    int32_t w, int32_t h);

/* Builds the colour conversion tables; runs before the first decode. */
void jd_color_init(void);

#endif
