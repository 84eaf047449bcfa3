/* Huffman decoding of the entropy-coded data (T.81 F.2.2). */
#include "jpeg_internal.h"

/* Tops up the bit buffer to at least 25 bits. A marker or the end of the data
 * is never read past: zero bits are fed instead and counted, so the scan loop
 * can tell when a block used bits that were not in the stream. */
HOT_CODE static void refill(jd_decoder *d) {
  const uint8_t *p = d->pos;
  const uint8_t *end = d->end;
  uint32_t bits = d->bits;
  int32_t count = d->bit_count;
  while (count <= 24) {
    uint32_t byte = 0;
    if (p < end && d->phantom_bits == 0) {
      byte = *p;
      if (byte == 0xFF) {
        if (p + 1 < end && p[1] == 0x00) {
          p += 2; /* stuffed zero after a data byte 0xFF */
        } else {
          byte = 0; /* a marker: stop here, leave it for the scan loop */
          d->phantom_bits += 8;
        }
      } else {
        p++;
      }
    } else {
      d->phantom_bits += 8;
    }
    bits |= byte << (24 - count);
    count += 8;
  }
  d->pos = p;
  d->bits = bits;
  d->bit_count = count;
}

/* Next Huffman symbol, or -1 when the bits match no code of the table. */
ALWAYS_INLINE int32_t decode_symbol(jd_decoder *d, const jd_huffman *h) {
  if (d->bit_count < 16) refill(d);
  uint32_t entry = h->fast[d->bits >> 23];
  if (entry) {
    uint32_t length = entry >> 8;
    d->bits <<= length;
    d->bit_count -= (int32_t)length;
    return (int32_t)(entry & 0xFF);
  }
  for (int32_t length = 10; length <= 16; length++) {
    int32_t code = (int32_t)(d->bits >> (32 - length));
    if (code <= h->maxcode[length]) {
      d->bits <<= length;
      d->bit_count -= length;
      return h->values[(code + h->valoffset[length]) & 0xFF];
    }
  }
  return -1;
}

/* Reads `size` bits (1..15) as a signed coefficient value (T.81 F.2.2.1). */
ALWAYS_INLINE int32_t receive_extend(jd_decoder *d, int32_t size) {
  if (d->bit_count < size) refill(d);
  uint32_t raw = d->bits >> (32 - size);
  d->bits <<= size;
  d->bit_count -= size;
  if (raw < (1u << (size - 1))) return (int32_t)raw - (int32_t)((1u << size) - 1);
  return (int32_t)raw;
}

HOT_CODE int32_t jd_decode_block(jd_decoder *d, jd_component *c) {
  const int32_t *q = d->quant[c->quant];
  int32_t *block = d->block;

  int32_t s = decode_symbol(d, &d->dc[c->dc_table]);
  if (s < 0 || s > 11) return -1;
  int32_t dc = c->dc_pred;
  if (s) dc += receive_extend(d, s);
  /* Corrupt data could otherwise let the predictor grow without bound. */
  if (dc < -2048 || dc > 2047) return -1;
  c->dc_pred = dc;
  block[0] = dc * q[0];

  const jd_huffman *ac = &d->ac[c->ac_table];
  int32_t last = 0;
  for (int32_t k = 1; k < 64;) {
    int32_t rs = decode_symbol(d, ac);
    if (rs < 0) return -1;
    int32_t run = rs >> 4;
    int32_t size = rs & 15;
    if (size == 0) {
      if (run != 15) break; /* end of block */
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) return -1;
    block[jd_zigzag[k]] = receive_extend(d, size) * q[k];
    last = k;
    k++;
  }
  return last;
}
