/* The scan: MCUs left to right, top to bottom, restart markers between
 * intervals, each MCU converted and stored as soon as it is decoded. */
#include "jpeg_internal.h"

typedef struct output {
  uint16_t *rgb555;
  uint8_t *rgb888;
  int32_t stride;
} output;

/* Skips the restart marker that must follow an interval and resets what an
 * interval boundary resets. */
HOT_CODE static jd_status restart(jd_decoder *d) {
  if (d->phantom_bits > d->bit_count) return JD_TRUNCATED;
  d->bits = 0;
  d->bit_count = 0;
  d->phantom_bits = 0;
  const uint8_t *p = d->pos;
  while (p + 1 < d->end && p[0] == 0xFF && p[1] == 0xFF) p++;
  if (p + 1 >= d->end) return JD_TRUNCATED;
  if (p[0] != 0xFF || p[1] < 0xD0 || p[1] > 0xD7) return JD_CORRUPT;
  d->pos = p + 2;
  for (int32_t i = 0; i < d->component_count; i++) d->components[i].dc_pred = 0;
  return JD_OK;
}

HOT_CODE static jd_status decode_mcu(jd_decoder *d) {
  /* At half size every block gives 4x4 samples, placed as 8x8 ones would
   * be but at half the offsets, in buffers of the same layout. */
  int32_t shift = d->scale_shift;
  int32_t block_size = 8 >> shift;
  for (int32_t i = 0; i < d->component_count; i++) {
    int32_t index = d->scan_order[i];
    jd_component *c = &d->components[index];
    if (index == 0) {
      int32_t stride = d->mcu_width;
      for (int32_t by = 0; by < c->v; by++) {
        for (int32_t bx = 0; bx < c->h; bx++) {
          int32_t shape = jd_decode_block(d, c);
          if (shape < 0) return JD_CORRUPT;
          uint8_t *out = d->luma + by * block_size * stride + bx * block_size;
          if (shift) jd_idct_half(d->block, shape, out, stride);
          else jd_idct(d->block, shape, out, stride);
        }
      }
    } else {
      int32_t shape = jd_decode_block(d, c);
      if (shape < 0) return JD_CORRUPT;
      uint8_t *out = index == 1 ? d->cb : d->cr;
      if (shift) jd_idct_half(d->block, shape, out, 8);
      else jd_idct(d->block, shape, out, 8);
    }
  }
  /* Bits fed in place of a marker or past the end were used: the data
   * stops inside this MCU. */
  if (d->phantom_bits > d->bit_count) return JD_TRUNCATED;
  return JD_OK;
}

HOT_CODE static void store_mcu(const jd_decoder *d, const output *out, int32_t mx, int32_t my) {
  int32_t shift = d->scale_shift;
  int32_t mcu_w = d->mcu_width >> shift, mcu_h = d->mcu_height >> shift;
  int32_t x = mx * mcu_w, y = my * mcu_h;
  int32_t w = ((d->width + (1 << shift) - 1) >> shift) - x;
  int32_t h = ((d->height + (1 << shift) - 1) >> shift) - y;
  if (w > mcu_w) w = mcu_w;
  if (h > mcu_h) h = mcu_h;
  if (out->rgb555) {
    uint16_t *dest = out->rgb555 + y * out->stride + x;
    if (w == mcu_w) jd_mcu_to_rgb555(d, dest, out->stride, h);
    else jd_mcu_part_to_rgb555(d, dest, out->stride, w, h);
  } else {
    jd_mcu_part_to_rgb888(d, out->rgb888 + y * out->stride + 3 * x, out->stride, w, h);
  }
}

/* The scan loop runs from IWRAM too: it is entered once a picture but
 * loops once a block. */
HOT_CALL static jd_status decode_scan(jd_decoder *d, const output *out);
HOT_CODE static jd_status decode_scan(jd_decoder *d, const output *out) {
  int32_t until_restart = d->restart_interval;
  for (int32_t my = 0; my < d->mcus_down; my++) {
    for (int32_t mx = 0; mx < d->mcus_across; mx++) {
      if (d->restart_interval) {
        if (until_restart == 0) {
          jd_status s = restart(d);
          if (s != JD_OK) return s;
          until_restart = d->restart_interval;
        }
        until_restart--;
      }
      jd_status s = decode_mcu(d);
      if (s != JD_OK) return s;
      store_mcu(d, out, mx, my);
    }
  }
  return JD_OK;
}

static jd_status decode(jd_decoder *d, uint16_t *rgb555, uint8_t *rgb888, int32_t stride,
                        int32_t shift) {
  output out = {rgb555, rgb888, stride};
  d->scale_shift = shift;
  static int color_ready;
  if (!color_ready) {
    jd_color_init();
    color_ready = 1;
  }
  return decode_scan(d, &out);
}

jd_status jd_decode_rgb555(jd_decoder *d, uint16_t *dest, int32_t stride) {
  return decode(d, dest, 0, stride, 0);
}

jd_status jd_decode_rgb888(jd_decoder *d, uint8_t *dest, int32_t stride) {
  return decode(d, 0, dest, stride, 0);
}

jd_status jd_decode_half_rgb555(jd_decoder *d, uint16_t *dest, int32_t stride) {
  return decode(d, dest, 0, stride, 1);
}

jd_status jd_decode_half_rgb888(jd_decoder *d, uint8_t *dest, int32_t stride) {
  return decode(d, 0, dest, stride, 1);
}
