#include "picture_scale.h"

#include "hardware.h"
#include "hot_code.h"

#define MAX_DEST_WIDTH 240
#define CHANNEL_MASK 0x03E07C1Fu

/* Spreads a 15-bit pixel so that weighted sums of up to 16 pixels fit
 * without the channels running into each other: red at bit 0, blue at bit
 * 10, green at bit 21. */
ALWAYS_INLINE uint32_t spread(uint32_t c) {
  return (c | c << 16) & CHANNEL_MASK;
}

ALWAYS_INLINE uint16_t unspread(uint32_t sum, int32_t shift) {
  sum = (sum >> shift) & CHANNEL_MASK;
  return (uint16_t)((sum | sum >> 16) & 0x7FFF);
}

/* Shrinking: the steps are 16.16 source pixels an output pixel; divisions
 * happen once a picture, in the caller, never per pixel. */
HOT_CALL static void shrink_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                 int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                 uint32_t step_x, uint32_t step_y);

HOT_CODE static void shrink_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                 int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                 uint32_t step_x, uint32_t step_y) {
  uint16_t columns[MAX_DEST_WIDTH];
  for (int32_t x = 0, at = 0; x < dest_w; x++, at += (int32_t)step_x) columns[x] = (uint16_t)(at >> 16);
  int32_t last_column = w - 1;

  uint32_t at_y = 0;
  for (int32_t y = 0; y < dest_h; y++, at_y += step_y, dest += dest_stride) {
    int32_t sy = (int32_t)(at_y >> 16);
    const uint16_t *row0 = source + sy * w;
    const uint16_t *row1 = sy + 1 < h ? row0 + w : row0;
    for (int32_t x = 0; x < dest_w; x++) {
      int32_t sx = columns[x];
      int32_t sx1 = sx < last_column ? sx + 1 : sx;
      uint32_t sum = spread(row0[sx]) + spread(row0[sx1]) + spread(row1[sx]) + spread(row1[sx1]);
      dest[x] = unspread(sum, 2);
    }
  }
}

void shrink_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                    int32_t dest_stride, int32_t dest_w, int32_t dest_h) {
  if (dest_w < 1 || dest_h < 1 || dest_w > MAX_DEST_WIDTH || dest_w > w || dest_h > h) return;
  uint32_t step_x = ((uint32_t)w << 16) / (uint32_t)dest_w;
  uint32_t step_y = ((uint32_t)h << 16) / (uint32_t)dest_h;
  shrink_rows(source, w, h, dest, dest_stride, dest_w, dest_h, step_x, step_y);
}

/* Enlarging: each source row needed is first interpolated across into a
 * row of spread pixels (weights summing to 4), so an output pixel costs two
 * reads from IWRAM rather than four from EWRAM. */
static uint32_t across_a[MAX_DEST_WIDTH], across_b[MAX_DEST_WIDTH];

typedef struct enlarge_plan {
  uint16_t column[MAX_DEST_WIDTH];
  uint8_t weight[MAX_DEST_WIDTH]; /* of the right-hand neighbour, 0..3 */
} enlarge_plan;

ALWAYS_INLINE void interpolate_across(const uint16_t *row, int32_t w, const enlarge_plan *plan,
                                      int32_t dest_w, uint32_t *out) {
  for (int32_t x = 0; x < dest_w; x++) {
    int32_t sx = plan->column[x];
    uint32_t f = plan->weight[x];
    uint32_t left = spread(row[sx]);
    uint32_t right = sx + 1 < w ? spread(row[sx + 1]) : left;
    out[x] = left * (4 - f) + right * f;
  }
}

HOT_CALL static void enlarge_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                  int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                  const enlarge_plan *plan, uint32_t step_y);

HOT_CODE static void enlarge_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                  int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                  const enlarge_plan *plan, uint32_t step_y) {
  uint32_t *upper = across_a, *lower = across_b;
  int32_t upper_row = -2;
  /* Output row centres mapped onto source rows: (y + 1/2) step - 1/2. */
  int32_t at_y = (int32_t)(step_y >> 1) - 0x8000;
  for (int32_t y = 0; y < dest_h; y++, at_y += (int32_t)step_y, dest += dest_stride) {
    int32_t sy = at_y < 0 ? 0 : at_y >> 16;
    uint32_t fy = at_y < 0 ? 0 : ((uint32_t)at_y >> 14) & 3;
    if (sy != upper_row) {
      if (sy == upper_row + 1) {
        uint32_t *t = upper;
        upper = lower;
        lower = t;
      } else {
        interpolate_across(source + sy * w, w, plan, dest_w, upper);
      }
      int32_t below = sy + 1 < h ? sy + 1 : sy;
      interpolate_across(source + below * w, w, plan, dest_w, lower);
      upper_row = sy;
    }
    if (fy == 0) {
      for (int32_t x = 0; x < dest_w; x++) dest[x] = unspread(upper[x], 2);
    } else {
      for (int32_t x = 0; x < dest_w; x++) dest[x] = unspread(upper[x] * (4 - fy) + lower[x] * fy, 4);
    }
  }
}

void enlarge_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                     int32_t dest_stride, int32_t dest_w, int32_t dest_h) {
  if (w < 1 || h < 1 || dest_w > MAX_DEST_WIDTH || dest_w < w || dest_h < h) return;
  static enlarge_plan plan;
  uint32_t step_x = ((uint32_t)w << 16) / (uint32_t)dest_w;
  uint32_t step_y = ((uint32_t)h << 16) / (uint32_t)dest_h;
  int32_t at = (int32_t)(step_x >> 1) - 0x8000;
  for (int32_t x = 0; x < dest_w; x++, at += (int32_t)step_x) {
    plan.column[x] = (uint16_t)(at < 0 ? 0 : at >> 16);
    plan.weight[x] = (uint8_t)(at < 0 ? 0 : ((uint32_t)at >> 14) & 3);
  }
  enlarge_rows(source, w, h, dest, dest_stride, dest_w, dest_h, &plan, step_y);
}

/* Area averaging: the spans of columns are worked out once a call. A
 * pixel's source pixels are summed spread (up to 32 fit, red being the
 * narrowest field); a power-of-two count then costs a shift, any other a
 * multiply a channel, never a division. */
#define AVERAGE_MAX_SPAN 32

typedef struct average_plan {
  uint16_t span[MAX_DEST_WIDTH];  /* first column << 8 | number of columns */
  int32_t at_most_two;            /* no span wider than two columns */
  /* When so, a row as runs of single columns copied as they are, each run
   * followed by one pair averaged (none after the last run). */
  uint8_t run_length[MAX_DEST_WIDTH];
  int32_t runs;
  int32_t w, dest_w;              /* the widths the spans are for */
  int8_t shift[AVERAGE_MAX_SPAN + 1];         /* log2 n, or -1 */
  uint32_t reciprocal[AVERAGE_MAX_SPAN + 1];  /* 65536 / n, rounded up */
} average_plan;

ALWAYS_INLINE uint32_t scaled_channel(uint32_t sum, uint32_t reciprocal) {
  uint32_t c = (sum * reciprocal) >> 16;
  return c > 31 ? 31 : c;
}

HOT_CALL static void average_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                  int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                  const average_plan *plan);

HOT_CODE static void average_rows(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                                  int32_t dest_stride, int32_t dest_w, int32_t dest_h,
                                  const average_plan *plan) {
  int32_t y0 = 0, at_y = 0;
  for (int32_t y = 0; y < dest_h; y++, dest += dest_stride) {
    /* y1 = (y + 1) h / dest_h by stepping. */
    at_y += h;
    int32_t y1 = y0 + 1;
    while ((y1 + 1) * dest_h <= at_y) y1++;
    int32_t rows = y1 - y0;
    const uint16_t *row = source + y0 * w;
    if (rows == 1 && plan->at_most_two) {
      /* The common case, a picture squeezed across only (a 3:2 picture's
       * thumbnail, 64 columns to 60): runs of copies, by DMA, between
       * pairs. */
      const uint16_t *p = row;
      uint16_t *out = dest;
      for (int32_t run = 0; run < plan->runs; run++) {
        uint32_t length = plan->run_length[run];
        if (length) {
          REG_DMA3SAD = (uint32_t)p;
          REG_DMA3DAD = (uint32_t)out;
          REG_DMA3CNT = DMA_ENABLE | length;
          p += length;
          out += length;
        }
        if (out < dest + dest_w) {
          *out++ = unspread(spread(p[0]) + spread(p[1]), 1);
          p += 2;
        }
      }
      y0 = y1;
      continue;
    }
    for (int32_t x = 0; x < dest_w; x++) {
      uint32_t span = plan->span[x];
      const uint16_t *p = row + (span >> 8);
      int32_t columns = (int32_t)(span & 0xFF);
      uint32_t sum = 0;
      for (int32_t sy = 0; sy < rows; sy++, p += w)
        for (int32_t sx = 0; sx < columns; sx++) sum += spread(p[sx]);
      int32_t n = rows * columns;
      if (plan->shift[n] >= 0) {
        dest[x] = unspread(sum, plan->shift[n]);
      } else {
        uint32_t reciprocal = plan->reciprocal[n];
        uint32_t r = scaled_channel(sum & 0x3FF, reciprocal);
        uint32_t b = scaled_channel((sum >> 10) & 0x7FF, reciprocal);
        uint32_t g = scaled_channel(sum >> 21, reciprocal);
        dest[x] = (uint16_t)(r | g << 5 | b << 10);
      }
    }
    y0 = y1;
  }
}

int average_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                    int32_t dest_stride, int32_t dest_w, int32_t dest_h) {
  if (dest_w < 1 || dest_h < 1 || dest_w > MAX_DEST_WIDTH || w > 256 || dest_w > w || dest_h > h ||
      (w + dest_w - 1) / dest_w * ((h + dest_h - 1) / dest_h) > AVERAGE_MAX_SPAN)
    return 0;
  static average_plan plan;
  if (!plan.reciprocal[1]) {
    for (int32_t n = 1; n <= AVERAGE_MAX_SPAN; n++) {
      plan.reciprocal[n] = (65536u + (uint32_t)n - 1) / (uint32_t)n;
      plan.shift[n] = (int8_t)((n & (n - 1)) ? -1 : __builtin_ctz((unsigned)n));
    }
  }
  /* The spans of the previous call serve again: a page's thumbnails mostly
   * share their shape. Column bounds by stepping, not dividing. */
  if (plan.w != w || plan.dest_w != dest_w) {
    plan.w = w;
    plan.dest_w = dest_w;
    plan.at_most_two = 1;
    int32_t x0 = 0, at = 0;
    for (int32_t x = 0; x < dest_w; x++) {
      at += w;
      int32_t x1 = x0 + 1;
      while ((x1 + 1) * dest_w <= at) x1++;
      plan.span[x] = (uint16_t)(x0 << 8 | (x1 - x0));
      if (x1 - x0 > 2) plan.at_most_two = 0;
      x0 = x1;
    }
    plan.runs = 0;
    for (int32_t x = 0; x < dest_w && plan.at_most_two; x++) {
      int32_t length = 0;
      while (x < dest_w && (plan.span[x] & 0xFF) == 1) length++, x++;
      plan.run_length[plan.runs++] = (uint8_t)length;
    }
  }
  average_rows(source, w, h, dest, dest_stride, dest_w, dest_h, &plan);
  return 1;
}
