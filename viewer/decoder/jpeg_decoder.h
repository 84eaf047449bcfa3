/* Baseline JPEG decoder of the viewer: Huffman coded, 8-bit samples, one
 * (grey) or three (YCbCr) components in one interleaved scan, luma sampled
 * 1x1, 2x1, 1x2 or 2x2 with chroma 1x1, restart markers. Everything else is
 * refused. Every read is bounded by the end of the data, so corrupt or
 * truncated streams end in an error, never a hang. Plain C so the same code
 * runs on the console and in the host tests. */
#ifndef CARTFOLIO_VIEWER_JPEG_DECODER_H
#define CARTFOLIO_VIEWER_JPEG_DECODER_H

#include <stdint.h>

#include "hot_code.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum jd_status {
  JD_OK = 0,
  JD_TRUNCATED,   /* the data ends before the picture does */
  JD_CORRUPT,     /* impossible values, bad codes, missing markers */
  JD_UNSUPPORTED  /* valid JPEG outside what the viewer decodes */
} jd_status;

/* Bits looked at in one table lookup: codes up to this long decode at once. */
#define JD_FAST_BITS 9

typedef struct jd_huffman {
  /* The table as defined, to skip rebuilding an identical one (every
   * picture of an album carries the same standard tables). */
  uint8_t counts[17];
  /* Longer codes, canonical order: the largest code of each length (-1 when
   * there is none) and the offset from a code to its index in values[]. */
  int32_t maxcode[18];
  int32_t valoffset[17];
  uint8_t values[256];
  uint8_t defined;
} jd_huffman;

typedef struct jd_component {
  uint8_t id;
  uint8_t h, v;        /* sampling factors */
  uint8_t quant;       /* quantisation table number */
  uint8_t dc_table, ac_table;
  int32_t dc_pred;
} jd_component;

typedef struct jd_decoder {
  /* First, so that the Huffman decoder reaches the block and the rest of the
   * decoder from one register. */
  int32_t block[64];
  int32_t idct_work[64]; /* right after block: the ARM IDCT addresses both from one pointer */
  /* Word aligned: the colour conversion reads luma samples in pairs. */
  uint8_t luma[256];
  uint8_t cb[64], cr[64];

  /* Byte source: up to two pieces read back to back, so a thumbnail can be
   * decoded from the shared header bytes followed by its own data. */
  const uint8_t *pos, *end;
  const uint8_t *next, *next_end;

  /* Entropy-coded bits, most significant first. */
  uint32_t bits;
  int32_t bit_count;
  int32_t phantom_bits; /* zero bits fed in at a marker or the data end */

  uint8_t scan_order[3];
  int32_t scale_shift; /* 1 while decoding at half size */

  /* The frame as the markers before the scan define it; kept from `width`
   * to `tables_in_use` as one range for the thumbnail header cache. */
  int32_t width, height;
  int32_t component_count;
  int32_t mcu_width, mcu_height; /* in pixels, at full size */
  int32_t mcus_across, mcus_down;
  int32_t restart_interval;
  jd_component components[3];
  uint8_t quant_defined;
  uint8_t tables_in_use; /* bit t: DC table t, bit 2 + t: AC table t */

  /* Everything from here on survives from one stream to the next. */

  /* Quantisation tables in zig-zag order, premultiplied by the IDCT's
   * scale factors, each entry also placing its coefficient (see
   * JD_QUANT_SHIFT). */
  int32_t quant[4][64];
  jd_huffman dc[2], ac[2];
  /* Lookups by the next JD_FAST_BITS bits, 0 for longer codes. DC:
   * (length << 8) | size. AC: a code and its value bits together when they
   * fit, (value << 16) | (run << 8) | total length; else
   * (size << 12) | (run << 8) | code length, with a value part of 0. */
  uint16_t dc_lookup[2][1 << JD_FAST_BITS];
  uint32_t ac_lookup[2][1 << JD_FAST_BITS];
  uint32_t table_generation; /* counts redefinitions of the tables */

  /* The frame after the shared thumbnail header, so that each thumbnail
   * parses only its own bytes. */
  const uint8_t *cached_prefix;
  uint32_t cached_prefix_size;
  uint32_t cached_generation;
  uint8_t cached_frame[96];
} jd_decoder;

/* Prepares a decoder for its first stream (zero-initialised memory will do). */
void jd_init(jd_decoder *d);

/* Parses the markers up to the start of the scan; fills width and height. */
jd_status jd_read_header(jd_decoder *d, const uint8_t *prefix, uint32_t prefix_size,
                             const uint8_t *data, uint32_t data_size);

/* The width and height in a stream's frame header, found without reading
 * its tables (a height of 0, defined later by a DNL marker, is refused). */
jd_status jd_frame_size(const uint8_t *data, uint32_t size, int32_t *width, int32_t *height);

/* Decodes the scan into 15-bit BGR pixels (the console's format), stride in
 * pixels. jd_read_header must have succeeded just before: a decode uses up
 * what it read, so decoding a stream again starts with jd_read_header. */
jd_status jd_decode_rgb555(jd_decoder *d, uint16_t *dest, int32_t stride);

/* Same into 8-bit RGB triplets, stride in bytes (for comparisons on the host). */
jd_status jd_decode_rgb888(jd_decoder *d, uint8_t *dest, int32_t stride);

/* Decodes at half the width and height, (width + 1) / 2 by (height + 1) / 2,
 * from the lower half of the frequencies: a quarter of the work of the
 * inverse DCT and the colour conversion, for pictures shown shrunk. */
jd_status jd_decode_half_rgb555(jd_decoder *d, uint16_t *dest, int32_t stride);
jd_status jd_decode_half_rgb888(jd_decoder *d, uint8_t *dest, int32_t stride);

#ifdef __cplusplus
}
#endif

#endif
