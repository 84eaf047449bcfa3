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
  /* Usual case: plain data bytes well before the end. */
  if (d->phantom_bits == 0 && end - p >= 4) {
    while (count <= 24 && *p != 0xFF) {
      bits |= (uint32_t)*p++ << (24 - count);
      count += 8;
    }
  }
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

/* The bit buffer lives in registers while a block decodes; it goes back to
 * the decoder only around a full refill. Two plain bytes well before the end
 * of the data, the usual case, are taken in place. */
#define ENSURE_BITS(n)                                                     \
  do {                                                                     \
    if (count < (n)) {                                                     \
      const uint8_t *p = d->pos;                                           \
      if (count < 16 && d->end - p >= 4 && d->phantom_bits == 0 &&         \
          p[0] != 0xFF && p[1] != 0xFF) {                                  \
        bits |= ((uint32_t)p[0] << 8 | p[1]) << (16 - count);              \
        count += 16;                                                       \
        d->pos = p + 2;                                                    \
      } else {                                                             \
        d->bits = bits;                                                    \
        d->bit_count = count;                                              \
        refill(d);                                                         \
        bits = d->bits;                                                    \
        count = d->bit_count;                                              \
      }                                                                    \
    }                                                                      \
  } while (0)

#define DROP_BITS(n) \
  do {               \
    bits <<= (n);    \
    count -= (n);    \
  } while (0)

/* Symbol of a code longer than the lookahead, or -1 when the bits match no
 * code of the table. */
ALWAYS_INLINE int32_t slow_symbol(const jd_huffman *h, uint32_t bits, int32_t *length) {
  for (int32_t l = JD_FAST_BITS + 1; l <= 16; l++) {
    int32_t code = (int32_t)(bits >> (32 - l));
    if (code <= h->maxcode[l]) {
      *length = l;
      return h->values[(code + h->valoffset[l]) & 0xFF];
    }
  }
  return -1;
}

ALWAYS_INLINE int32_t extend(uint32_t raw, int32_t size) {
  return raw < (1u << (size - 1)) ? (int32_t)raw - (int32_t)((1u << size) - 1) : (int32_t)raw;
}

HOT_CODE int32_t jd_decode_block(jd_decoder *d, jd_component *c) {
  const int32_t *q = d->quant[c->quant];
  int32_t *block = d->block;
  uint32_t bits = d->bits;
  int32_t count = d->bit_count;

  /* DC: a size category, then that many bits of difference. */
  const jd_huffman *dc = &d->dc[c->dc_table];
  ENSURE_BITS(16);
  int32_t length;
  int32_t s;
  uint32_t entry = dc->fast[bits >> (32 - JD_FAST_BITS)];
  if (entry) {
    length = (int32_t)(entry >> 8);
    s = (int32_t)(entry & 0xFF);
  } else {
    s = slow_symbol(dc, bits, &length);
  }
  if (s < 0 || s > 11) return -1;
  DROP_BITS(length);
  int32_t value = c->dc_pred;
  if (s) {
    ENSURE_BITS(s);
    value += extend(bits >> (32 - s), s);
    DROP_BITS(s);
  }
  /* Corrupt data could otherwise let the predictor grow without bound. */
  if (value < -2048 || value > 2047) return -1;
  c->dc_pred = value;
  block[0] = value * (q[0] >> JD_QUANT_SHIFT);

  const jd_huffman *ac = &d->ac[c->ac_table];
  const int16_t *ac_fast_value = d->ac_fast_value[c->ac_table];
  int32_t last = 0;
  uint32_t columns = 1;
  for (int32_t k = 1; k < 64;) {
    ENSURE_BITS(16);
    int32_t packed = ac_fast_value[bits >> (32 - JD_FAST_BITS)];
    if (packed) {
      /* Code and value bits in one lookup. */
      k += (packed >> 4) & 15;
      DROP_BITS(packed & 15);
      if (k > 63) return -1;
      int32_t quant = q[k];
      uint32_t at = (uint32_t)quant & JD_QUANT_POSITION;
      block[at] = (packed >> 8) * (quant >> JD_QUANT_SHIFT);
      columns |= 1u << (at & 7);
      last = k++;
      continue;
    }
    entry = ac->fast[bits >> (32 - JD_FAST_BITS)];
    int32_t rs;
    if (entry) {
      length = (int32_t)(entry >> 8);
      rs = (int32_t)(entry & 0xFF);
    } else {
      rs = slow_symbol(ac, bits, &length);
      if (rs < 0) return -1;
    }
    DROP_BITS(length);
    int32_t run = rs >> 4;
    int32_t size = rs & 15;
    if (size == 0) {
      if (run != 15) break; /* end of block */
      k += 16;
      continue;
    }
    k += run;
    if (k > 63) return -1;
    ENSURE_BITS(size);
    int32_t quant = q[k];
    uint32_t at = (uint32_t)quant & JD_QUANT_POSITION;
    block[at] = extend(bits >> (32 - size), size) * (quant >> JD_QUANT_SHIFT);
    columns |= 1u << (at & 7);
    DROP_BITS(size);
    last = k++;
  }
  d->bits = bits;
  d->bit_count = count;
  return last << 8 | (int32_t)columns;
}
