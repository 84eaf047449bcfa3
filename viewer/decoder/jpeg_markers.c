/* The marker segments before the scan (T.81 B.2): tables, frame and scan
 * headers. Anything outside the supported subset is refused here, before a
 * single pixel is written. */
#include "jpeg_internal.h"

#include <stddef.h>
#include <string.h>

/* Read for every coefficient, so it sits in IWRAM with the loop. */
HOT_CONST const uint8_t jd_zigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

/* The IDCT's per-coefficient scale factors, cos(u pi/16) sqrt(2) for u > 0
 * and 1 for u = 0, times the same for v, in zig-zag order, 12 fraction bits. */
static const uint16_t idct_scale[64] = {
    4096, 5681, 5681, 5352, 7880, 5352, 4816, 7423, 7423, 4816, 4096, 6681, 6992,
    6681, 4096, 3218, 5681, 6293, 6293, 5681, 3218, 2217, 4464, 5352, 5663, 5352,
    4464, 2217, 1130, 3075, 4205, 4816, 4816, 4205, 3075, 1130, 1567, 2896, 3784,
    4096, 3784, 2896, 1567, 1477, 2607, 3218, 3218, 2607, 1477, 1329, 2217, 2529,
    2217, 1329, 1130, 1742, 1742, 1130, 888,  1200, 888,  612,  612,  312};

typedef struct reader {
  jd_decoder *d;
  int failed;
} reader;

/* Next byte of the two-piece source; 0 and a failure mark past the end. */
static uint32_t read_byte(reader *r) {
  jd_decoder *d = r->d;
  if (d->pos == d->end && d->next) {
    d->pos = d->next;
    d->end = d->next_end;
    d->next = d->next_end = 0;
  }
  if (d->pos >= d->end) {
    r->failed = 1;
    return 0;
  }
  return *d->pos++;
}

static uint32_t read_u16(reader *r) {
  uint32_t high = read_byte(r);
  return high << 8 | read_byte(r);
}

static void skip_bytes(reader *r, uint32_t count) {
  while (count-- && !r->failed) read_byte(r);
}

static jd_status read_quant_tables(reader *r, int32_t length) {
  jd_decoder *d = r->d;
  while (length > 0 && !r->failed) {
    uint32_t pq_tq = read_byte(r);
    if (pq_tq >> 4) return JD_UNSUPPORTED; /* 16-bit tables: not baseline */
    if ((pq_tq & 15) > 3) return JD_CORRUPT;
    int32_t *table = d->quant[pq_tq & 15];
    for (int32_t k = 0; k < 64; k++) {
      uint32_t q = read_byte(r);
      uint32_t scaled = (q * idct_scale[k] + (1u << (11 - JD_COEF_BITS))) >> (12 - JD_COEF_BITS);
      uint32_t row = jd_zigzag[k] >> 3, column = jd_zigzag[k] & 7;
      table[k] = (int32_t)(scaled << JD_QUANT_SHIFT | (column * 8 + row) << JD_POSITION_SHIFT | 1u << column);
    }
    d->quant_defined |= (uint8_t)(1u << (pq_tq & 15));
    d->table_generation++;
    length -= 65;
  }
  return length == 0 ? JD_OK : JD_CORRUPT;
}

/* The lookup entry of an AC code of `length` bits (at most JD_FAST_BITS)
 * and symbol rs, for the lookahead bits i that start with it: the whole
 * coefficient when its value bits fit in the lookahead too. */
static uint32_t ac_entry(uint32_t i, int32_t length, uint32_t rs) {
  int32_t run = (int32_t)(rs >> 4), size = (int32_t)(rs & 15);
  if (size == 0 || length + size > JD_FAST_BITS)
    return (uint32_t)(size << 12 | run << 8 | length);
  uint32_t raw = (i >> (JD_FAST_BITS - length - size)) & ((1u << size) - 1);
  /* Never 0 for size >= 1, which tells these entries apart. */
  int32_t value = jd_extend(raw, size);
  return (uint32_t)value << 16 | (uint32_t)(run << 8 | (length + size));
}

/* Canonical code assignment (T.81 C.2) into the lookup forms: dc_lookup or
 * ac_lookup, whichever is given. */
static jd_status build_huffman(jd_huffman *h, const uint8_t counts[17], uint16_t *dc_lookup,
                               uint32_t *ac_lookup) {
  h->defined = 0;
  if (dc_lookup) memset(dc_lookup, 0, sizeof(uint16_t) << JD_FAST_BITS);
  if (ac_lookup) memset(ac_lookup, 0, sizeof(uint32_t) << JD_FAST_BITS);
  int32_t code = 0, index = 0;
  for (int32_t length = 1; length <= 16; length++) {
    h->valoffset[length] = index - code;
    for (int32_t i = 0; i < counts[length]; i++, code++, index++) {
      /* Codes of a length must fit in that many bits; all-ones is reserved. */
      if (code >= (1 << length) - (length == 16 ? 1 : 0)) return JD_CORRUPT;
      if (length <= JD_FAST_BITS) {
        int32_t spread = JD_FAST_BITS - length;
        uint32_t first = (uint32_t)code << spread;
        for (uint32_t j = first; j < first + (1u << spread); j++) {
          if (dc_lookup) dc_lookup[j] = (uint16_t)(length << 8 | h->values[index]);
          else ac_lookup[j] = ac_entry(j, length, h->values[index]);
        }
      }
    }
    h->maxcode[length] = counts[length] ? code - 1 : -1;
    code <<= 1;
  }
  /* Codes up to JD_FAST_BITS bits never reach the slow search. */
  for (int32_t length = 1; length <= JD_FAST_BITS; length++) h->maxcode[length] = -1;
  h->maxcode[17] = -1;
  memcpy(h->counts, counts, sizeof h->counts);
  h->defined = 1;
  return JD_OK;
}

static jd_status read_huffman_tables(reader *r, int32_t length) {
  jd_decoder *d = r->d;
  while (length > 0 && !r->failed) {
    uint32_t tc_th = read_byte(r);
    uint32_t tc = tc_th >> 4, th = tc_th & 15;
    if (tc > 1 || th > 3) return JD_CORRUPT;
    if (th > 1) return JD_UNSUPPORTED; /* baseline has two tables of each kind */
    uint8_t counts[17] = {0};
    int32_t total = 0;
    for (int32_t i = 1; i <= 16; i++) {
      counts[i] = (uint8_t)read_byte(r);
      total += counts[i];
    }
    if (total > 256) return JD_CORRUPT;
    jd_huffman *h = tc ? &d->ac[th] : &d->dc[th];
    uint8_t values[256];
    for (int32_t i = 0; i < total; i++) values[i] = (uint8_t)read_byte(r);
    if (r->failed) return JD_TRUNCATED;
    if (!(h->defined && memcmp(h->counts, counts, sizeof counts) == 0 &&
          memcmp(h->values, values, (size_t)total) == 0)) {
      memcpy(h->values, values, (size_t)total);
      d->table_generation++;
      jd_status s = build_huffman(h, counts, tc ? 0 : d->dc_lookup[th], tc ? d->ac_lookup[th] : 0);
      if (s != JD_OK) return s;
    }
    d->tables_in_use |= (uint8_t)(1u << (2 * tc + th));
    length -= 17 + total;
  }
  return length == 0 ? JD_OK : JD_CORRUPT;
}

static jd_status read_frame(reader *r, int32_t length) {
  jd_decoder *d = r->d;
  if (d->width) return JD_UNSUPPORTED; /* a second frame: not one picture */
  if (read_byte(r) != 8) return JD_UNSUPPORTED;
  d->height = (int32_t)read_u16(r);
  d->width = (int32_t)read_u16(r);
  int32_t count = (int32_t)read_byte(r);
  if (r->failed) return JD_TRUNCATED;
  if (count != 1 && count != 3) return JD_UNSUPPORTED;
  if (length != 6 + 3 * count) return JD_CORRUPT;
  if (d->height == 0) return JD_UNSUPPORTED; /* height given later by DNL */
  if (d->width == 0) return JD_CORRUPT;
  d->component_count = count;
  for (int32_t i = 0; i < count; i++) {
    jd_component *c = &d->components[i];
    c->id = (uint8_t)read_byte(r);
    uint32_t hv = read_byte(r);
    c->h = (uint8_t)(hv >> 4);
    c->v = (uint8_t)(hv & 15);
    c->quant = (uint8_t)read_byte(r);
    if (c->h < 1 || c->h > 4 || c->v < 1 || c->v > 4 || c->quant > 3) return JD_CORRUPT;
  }
  if (count == 1) {
    /* A lone component is coded one block per MCU whatever its factors. */
    d->components[0].h = d->components[0].v = 1;
  } else {
    if (d->components[0].h > 2 || d->components[0].v > 2) return JD_UNSUPPORTED;
    for (int32_t i = 1; i < 3; i++)
      if (d->components[i].h != 1 || d->components[i].v != 1) return JD_UNSUPPORTED;
  }
  d->mcu_width = 8 * d->components[0].h;
  d->mcu_height = 8 * d->components[0].v;
  d->mcus_across = (d->width + d->mcu_width - 1) / d->mcu_width;
  d->mcus_down = (d->height + d->mcu_height - 1) / d->mcu_height;
  return r->failed ? JD_TRUNCATED : JD_OK;
}

static jd_status read_scan(reader *r, int32_t length) {
  jd_decoder *d = r->d;
  if (!d->width) return JD_CORRUPT;
  int32_t count = (int32_t)read_byte(r);
  if (length != 4 + 2 * count) return JD_CORRUPT;
  /* One scan holding every component; several scans would be progressive or
   * non-interleaved, which the viewer leaves out. */
  if (count != d->component_count) return JD_UNSUPPORTED;
  for (int32_t i = 0; i < count; i++) {
    uint32_t id = read_byte(r);
    uint32_t tables = read_byte(r);
    int32_t found = -1;
    for (int32_t j = 0; j < d->component_count; j++)
      if (d->components[j].id == id) found = j;
    if (found < 0) return JD_CORRUPT;
    for (int32_t j = 0; j < i; j++)
      if (d->scan_order[j] == found) return JD_CORRUPT;
    jd_component *c = &d->components[found];
    c->dc_table = (uint8_t)(tables >> 4);
    c->ac_table = (uint8_t)(tables & 15);
    if (c->dc_table > 1 || c->ac_table > 1) return JD_UNSUPPORTED;
    if (!(d->tables_in_use & (1u << c->dc_table)) || !(d->tables_in_use & (4u << c->ac_table)))
      return JD_CORRUPT;
    if (!(d->quant_defined & (1u << c->quant))) return JD_CORRUPT;
    c->dc_pred = 0;
    d->scan_order[i] = (uint8_t)found;
  }
  uint32_t ss = read_byte(r), se = read_byte(r), a = read_byte(r);
  if (r->failed) return JD_TRUNCATED;
  if (ss != 0 || se != 63 || a != 0) return JD_UNSUPPORTED;
  return JD_OK;
}

void jd_init(jd_decoder *d) {
  memset(d, 0, sizeof *d);
}

#define FRAME_START offsetof(jd_decoder, width)
#define FRAME_BYTES (offsetof(jd_decoder, tables_in_use) + 1 - FRAME_START)
_Static_assert(FRAME_BYTES <= sizeof(((jd_decoder *)0)->cached_frame), "frame cache too small");

/* After the scan header: the coded data must follow in one piece. */
static jd_status start_of_scan(reader *r, int32_t length) {
  jd_decoder *d = r->d;
  jd_status s = read_scan(r, length);
  if (s != JD_OK) return s;
  if (d->pos == d->end && d->next) {
    d->pos = d->next;
    d->end = d->next_end;
    d->next = d->next_end = 0;
  }
  return d->next ? JD_CORRUPT : JD_OK;
}

jd_status jd_read_header(jd_decoder *d, const uint8_t *prefix, uint32_t prefix_size,
                         const uint8_t *data, uint32_t data_size) {
  /* The tables stay: rebuilding identical ones for every thumbnail would
   * cost more than decoding it. */
  memset(d, 0, offsetof(jd_decoder, quant));
  reader r = {d, 0};

  if (prefix && prefix == d->cached_prefix && prefix_size == d->cached_prefix_size &&
      d->cached_generation == d->table_generation) {
    /* The shared header again, with the tables it defined still in place:
     * pick up where it ended, at the scan header's length. */
    memcpy((uint8_t *)d + FRAME_START, d->cached_frame, FRAME_BYTES);
    d->pos = data;
    d->end = data + data_size;
    int32_t length = (int32_t)read_u16(&r) - 2;
    if (r.failed) return JD_TRUNCATED;
    return start_of_scan(&r, length);
  }

  if (prefix && prefix_size) {
    d->pos = prefix;
    d->end = prefix + prefix_size;
    d->next = data;
    d->next_end = data + data_size;
  } else {
    d->pos = data;
    d->end = data + data_size;
  }
  if (read_byte(&r) != 0xFF || read_byte(&r) != 0xD8) return r.failed ? JD_TRUNCATED : JD_CORRUPT;

  for (;;) {
    uint32_t byte = read_byte(&r);
    if (r.failed) return JD_TRUNCATED;
    if (byte != 0xFF) return JD_CORRUPT;
    uint32_t marker;
    do marker = read_byte(&r); while (marker == 0xFF && !r.failed); /* fill bytes */
    if (r.failed) return JD_TRUNCATED;
    if (marker == 0xD8 || marker == 0xD9 || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
      return JD_CORRUPT;
    if (marker == 0xDA && prefix && d->pos == prefix + prefix_size && d->next) {
      /* The prefix ends right at this scan marker: remember the frame. */
      d->cached_prefix = prefix;
      d->cached_prefix_size = prefix_size;
      d->cached_generation = d->table_generation;
      memcpy(d->cached_frame, (const uint8_t *)d + FRAME_START, FRAME_BYTES);
    }
    int32_t length = (int32_t)read_u16(&r) - 2;
    if (r.failed) return JD_TRUNCATED;
    if (length < 0) return JD_CORRUPT;

    jd_status s = JD_OK;
    switch (marker) {
      case 0xC0:
      case 0xC1: /* extended sequential, 8-bit, Huffman: decoded the same way */
        s = read_frame(&r, length);
        break;
      case 0xC4:
        s = read_huffman_tables(&r, length);
        break;
      case 0xDB:
        s = read_quant_tables(&r, length);
        break;
      case 0xDD:
        if (length != 2) return JD_CORRUPT;
        d->restart_interval = (int32_t)read_u16(&r);
        break;
      case 0xDA:
        return start_of_scan(&r, length);
      case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7: case 0xC9:
      case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF: case 0xDC:
        return JD_UNSUPPORTED; /* progressive, lossless, hierarchical, arithmetic, DNL */
      default:
        skip_bytes(&r, (uint32_t)length); /* APPn, COM and the like */
        break;
    }
    if (s != JD_OK) return s;
    if (r.failed) return JD_TRUNCATED;
  }
}
