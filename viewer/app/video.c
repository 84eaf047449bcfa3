/*
 * Draws straight into the mode 3 bitmap, with DMA channel 3 for full-screen fills and picture rows
 * and processor loops for rectangles. Text is built from those rectangles, one per set font pixel,
 * so it is clipped at the screen edges, while video_copy relies on its caller for bounds. No
 * function waits for the vertical blank; callers time their drawing with video_in_vblank.
 */
#include "video.h"

#include "font.h"

#define VIDEO_LAST_LINE 228 /* 160 shown, then 68 of vertical blank */

static void dma_fill(uint16_t *dest, uint16_t color, uint32_t halfwords) {
  static volatile uint32_t value;
  /* Each 32-bit unit writes two pixels, so the colour fills both halves; volatile makes the store
     happen before the DMA reads it. */
  value = color | (uint32_t)color << 16;
  REG_DMA3SAD = (uint32_t)&value;
  REG_DMA3DAD = (uint32_t)dest;
  REG_DMA3CNT = DMA_ENABLE | DMA_32BIT | DMA_SOURCE_FIXED | (halfwords / 2);
}

void video_init(void) {
  REG_DISPCNT = DISPCNT_MODE3 | DISPCNT_BG2;
}

void video_fill(uint16_t color) {
  dma_fill(VRAM, color, CARTFOLIO_SCREEN_WIDTH * CARTFOLIO_SCREEN_HEIGHT);
}

void video_fill_rect(int x, int y, int w, int h, uint16_t color) {
  /* Clipping keeps the right edge in place: x = -3, w = 10 becomes x = 0, w = 7. */
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > CARTFOLIO_SCREEN_WIDTH) w = CARTFOLIO_SCREEN_WIDTH - x;
  if (y + h > CARTFOLIO_SCREEN_HEIGHT) h = CARTFOLIO_SCREEN_HEIGHT - y;
  if (w <= 0 || h <= 0) return;
  for (int row = y; row < y + h; row++) {
    uint16_t *p = VRAM + row * CARTFOLIO_SCREEN_WIDTH + x;
    for (int i = 0; i < w; i++) p[i] = color;
  }
}

void video_frame_rect(int x, int y, int w, int h, int thickness, uint16_t color) {
  video_fill_rect(x, y, w, thickness, color);
  video_fill_rect(x, y + h - thickness, w, thickness, color);
  video_fill_rect(x, y, thickness, h, color);
  video_fill_rect(x + w - thickness, y, thickness, h, color);
}

static void draw_glyph(int x, int y, char c, uint16_t color, int scale) {
  /* Characters below the first glyph wrap to a huge unsigned index, so one comparison catches both
     ends. */
  unsigned index = (unsigned char)c - FONT_FIRST_CHAR;
  if (index >= FONT_GLYPH_COUNT) index = '?' - FONT_FIRST_CHAR;
  const uint8_t *rows = font_glyphs[index];
  for (int r = 0; r < FONT_GLYPH_HEIGHT; r++) {
    for (int col = 0; col < FONT_GLYPH_WIDTH; col++) {
      if (rows[r] & (0x10 >> col))
        video_fill_rect(x + col * scale, y + r * scale, scale, scale, color);
    }
  }
}

int video_text(int x, int y, const char *text, uint16_t color, int scale) {
  for (; *text; text++) {
    if (*text != ' ') draw_glyph(x, y, *text, color, scale);
    x += FONT_ADVANCE * scale;
  }
  return x;
}

int video_text_width(const char *text, int scale) {
  int n = 0;
  while (text[n]) n++;
  /* The gap after the last glyph is left out, and empty text gives 0 rather than a negative width. */
  return n ? (n * FONT_ADVANCE - 1) * scale : 0;
}

void video_text_centered(int y, const char *text, uint16_t color, int scale) {
  video_text((CARTFOLIO_SCREEN_WIDTH - video_text_width(text, scale)) / 2, y, text, color, scale);
}

void video_message(const char *line1, const char *line2) {
  video_fill(COLOR_BACKGROUND);
  video_text_centered(line2 ? 66 : 76, line1, COLOR_WHITE, 1);
  if (line2) video_text_centered(84, line2, COLOR_DIM, 1);
}

int video_in_vblank(int lines) {
  int line = REG_VCOUNT;
  /* With lines = 50, scanlines 160 to 177 pass. */
  return line >= CARTFOLIO_SCREEN_HEIGHT && line + lines < VIDEO_LAST_LINE;
}

void video_copy(const uint16_t *source, int source_stride, int x, int y, int w, int h) {
  for (int row = 0; row < h; row++) {
    REG_DMA3SAD = (uint32_t)(source + row * source_stride);
    REG_DMA3DAD = (uint32_t)(VRAM + (y + row) * CARTFOLIO_SCREEN_WIDTH + x);
    /* The processor stalls until the row is done, so the registers can be reloaded at once; w must
       not be 0, which DMA3 takes as 65536 units. */
    REG_DMA3CNT = DMA_ENABLE | (uint32_t)w;  /* 16-bit units: any alignment */
  }
}
