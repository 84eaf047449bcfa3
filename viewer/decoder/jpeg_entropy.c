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

/* Where two bytes can be taken without looking further: before the last
 * byte, and only while no marker or end has been met. */
ALWAYS_INLINE const uint8_t *plain_limit(const jd_decoder *d) {
  return d->phantom_bits || d->end == d->pos ? d->pos : d->end - 1;
}

/* The bit buffer and the read position live in registers while a block
 * decodes. TOP_UP, for a buffer of at most 16 bits, takes the next two bytes
 * in place when both are plain data, the usual case; anything else (a 0xFF,
 * the end of the data) goes through refill with the state written back. */
#define TOP_UP()                                                       \
  do {                                                                 \
    uint32_t b0_, b1_;                                                 \
    if (pos < limit && (b0_ = pos[0]) != 0xFF && (b1_ = pos[1]) != 0xFF) { \
      bits |= (b0_ << 24 | b1_ << 16) >> count;                        \
      count += 16;                                                     \
      pos += 2;                                                        \
    } else {                                                           \
      d->pos = pos;                                                    \
      d->bits = bits;                                                  \
      d->bit_count = count;                                            \
      refill(d);                                                       \
      pos = d->pos;                                                    \
      bits = d->bits;                                                  \
      count = d->bit_count;                                            \
      limit = plain_limit(d);                                          \
    }                                                                  \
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

/* Every step below starts with at least 16 bits in the buffer: enough for
 * any code, and for a code and value of a whole-coefficient lookup. Value
 * bits that do not fit top the buffer up again first. */
HOT_CODE int32_t jd_decode_block(jd_decoder *d, jd_component *c) {
  const int32_t *q = d->quant[c->quant];
  int32_t *block = d->block;
  uint32_t bits = d->bits;
  int32_t count = d->bit_count;
  const uint8_t *pos = d->pos;
  const uint8_t *limit = plain_limit(d);

  /* DC: a size category, then that many bits of difference. */
  if (count < 16) TOP_UP();
  int32_t length;
  int32_t s;
  uint32_t entry = d->dc_lookup[c->dc_table][bits >> (32 - JD_FAST_BITS)];
  if (entry) {
    length = (int32_t)(entry >> 8);
    s = (int32_t)(entry & 0xFF);
  } else {
    s = slow_symbol(&d->dc[c->dc_table], bits, &length);
  }
  if (s < 0 || s > 11) return -1;
  DROP_BITS(length);
  int32_t value = c->dc_pred;
  if (s) {
    if (count < s) TOP_UP();
    value += jd_extend(bits >> (32 - s), s);
    DROP_BITS(s);
  }
  /* Corrupt data could otherwise let the predictor grow without bound. */
  if (value < -2048 || value > 2047) return -1;
  c->dc_pred = value;
  block[0] = value * (q[0] >> JD_QUANT_SHIFT);

  /* AC: k is the zig-zag index of the next coefficient. */
  const uint32_t *lookup = d->ac_lookup[c->ac_table];
  uint32_t seen = 1; /* the quantiser entries of the coefficients, OR-ed */
  int32_t k = 1;
  for (;;) {
    if (__builtin_expect(count < 16, 0)) TOP_UP();
    uint32_t e = lookup[bits >> (32 - JD_FAST_BITS)];
    int32_t v = (int32_t)e >> 16;
    DROP_BITS(e & 31);
    k += (e >> 8) & 15;
    if (__builtin_expect(v == 0, 0)) {
      /* Not a whole coefficient: the value bits follow, or it is an end of
       * block, a run of 16 zeros or a code longer than the lookahead. */
      int32_t run = (int32_t)(e >> 8) & 15, size = (int32_t)(e >> 12) & 15;
      if (e == 0) {
        int32_t rs = slow_symbol(&d->ac[c->ac_table], bits, &length);
        if (rs < 0) return -1;
        DROP_BITS(length);
        run = rs >> 4;
        size = rs & 15;
        k += run;
      }
      if (size == 0) {
        k -= run;
        if (run != 15) break; /* end of block */
        k += 16;
        if (k > 63) break;
        continue;
      }
      if (count < size) TOP_UP();
      v = jd_extend(bits >> (32 - size), size);
      DROP_BITS(size);
    }
    if (k > 63) return -1;
    uint32_t quant = (uint32_t)q[k];
    block[(quant >> JD_POSITION_SHIFT) & 63] = v * (int32_t)(quant >> JD_QUANT_SHIFT);
    seen |= quant;
    if (++k > 63) break;
  }
  d->pos = pos;
  d->bits = bits;
  d->bit_count = count;
  int32_t last = k > 64 ? 63 : k - 1;
  return last << 8 | (int32_t)(seen & 0xFF);
}
