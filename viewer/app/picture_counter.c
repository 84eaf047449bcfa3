/*
 * Saves the pixels under a small corner box, draws a label there, and copies them back when a
 * frame countdown runs out.
 */
#include "picture_counter.h"

#include "font.h"
#include "text_format.h"
#include "video.h"

#define COUNTER_FRAMES 60 /* about a second */
#define COUNTER_PADDING 3
#define COUNTER_RIGHT (CARTFOLIO_SCREEN_WIDTH - 4)
#define COUNTER_TOP 4
#define COUNTER_HEIGHT (FONT_GLYPH_HEIGHT + 4)
/* "999/999" at most. */
#define COUNTER_MAX_WIDTH (7 * FONT_ADVANCE - 1 + 2 * COUNTER_PADDING)

/* What the counter covers, kept in spare video memory. */
#define SAVED_PIXELS VIDEO_SPARE
_Static_assert(COUNTER_MAX_WIDTH * COUNTER_HEIGHT <= VIDEO_SPARE_PIXELS, "room for what the counter covers");

static int frames_left;
static int box_x, box_w;

void counter_show(int index, int count) {
  char label[16];
  char *end = append_number(label, (unsigned)index + 1);
  end = append_text(end, "/");
  append_number(end, (unsigned)count);
  box_w = video_text_width(label, 1) + 2 * COUNTER_PADDING;
  /* Keeps the box within the 47 x 13 pixels the assertion checked. */
  if (box_w > COUNTER_MAX_WIDTH) box_w = COUNTER_MAX_WIDTH;
  box_x = COUNTER_RIGHT - box_w;
  /* Saved before the fill overwrites them; rows are packed box_w apart, as counter_tick reads
     them. */
  for (int row = 0; row < COUNTER_HEIGHT; row++)
    for (int i = 0; i < box_w; i++)
      SAVED_PIXELS[row * box_w + i] = VRAM[(COUNTER_TOP + row) * CARTFOLIO_SCREEN_WIDTH + box_x + i];
  video_fill_rect(box_x, COUNTER_TOP, box_w, COUNTER_HEIGHT, COLOR_PANEL);
  video_text(box_x + COUNTER_PADDING, COUNTER_TOP + 2, label, COLOR_WHITE, 1);
  frames_left = COUNTER_FRAMES;
}

void counter_tick(void) {
  /* Zero means nothing to restore; only the step from 1 to 0 copies. */
  if (frames_left == 0 || --frames_left > 0) return;
  video_copy(SAVED_PIXELS, box_w, box_x, COUNTER_TOP, box_w, COUNTER_HEIGHT);
}

void counter_forget(void) {
  /* No restore here, so old pixels cannot land on the new screen. */
  frames_left = 0;
}
