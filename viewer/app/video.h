/* Drawing on the mode 3 bitmap screen: 240x160 pixels of 15 bits. */
#ifndef CARTFOLIO_VIEWER_VIDEO_H
#define CARTFOLIO_VIEWER_VIDEO_H

#include <stdint.h>

#include "hardware.h"

#define COLOR_BLACK RGB15(0, 0, 0)
#define COLOR_WHITE RGB15(31, 31, 31)
#define COLOR_BACKGROUND RGB15(3, 4, 7)
#define COLOR_PANEL RGB15(7, 9, 14)
#define COLOR_HIGHLIGHT RGB15(31, 26, 6)
#define COLOR_DIM RGB15(18, 20, 24)
#define COLOR_ALERT RGB15(31, 9, 7)

/* Video memory past the mode 3 bitmap, up to the end of the sprite tiles'
 * area (no sprites are used): scratch space without wait states, for one
 * screen at a time. */
#define VIDEO_SPARE (VRAM + CARTFOLIO_SCREEN_WIDTH * CARTFOLIO_SCREEN_HEIGHT)
#define VIDEO_SPARE_PIXELS ((0x18000 - CARTFOLIO_SCREEN_WIDTH * CARTFOLIO_SCREEN_HEIGHT * 2) / 2)

void video_init(void);
void video_fill(uint16_t color);
void video_fill_rect(int x, int y, int w, int h, uint16_t color);
void video_frame_rect(int x, int y, int w, int h, int thickness, uint16_t color);

/* Text in the viewer's font, each pixel drawn scale x scale. Returns the
 * x after the last glyph. */
int video_text(int x, int y, const char *text, uint16_t color, int scale);
int video_text_width(const char *text, int scale);
void video_text_centered(int y, const char *text, uint16_t color, int scale);

/* A short message in the middle of a cleared screen. */
void video_message(const char *line1, const char *line2);

/* A full-screen copy started at the start of a vertical blank
 * (wait_for_vblank, hardware.h) stays ahead of the display all the way
 * down: a row is copied faster than a row is shown.
 * True in a vertical blank with at least `lines` of it still to come. */
int video_in_vblank(int lines);
/* The lines video_fill takes. */
#define VIDEO_FILL_LINES 50

/* Copies a w x h window of a picture buffer to the screen at (x, y). */
void video_copy(const uint16_t *source, int source_stride, int x, int y, int w, int h);

#endif
