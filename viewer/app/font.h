/* Glyph bitmaps of the viewer's own text face. */
#ifndef CARTFOLIO_VIEWER_FONT_H
#define CARTFOLIO_VIEWER_FONT_H

#include <stdint.h>

#define FONT_FIRST_CHAR 32
#define FONT_GLYPH_COUNT 95
#define FONT_GLYPH_WIDTH 5
#define FONT_GLYPH_HEIGHT 7
#define FONT_ADVANCE 6  /* glyph plus one column of space */

extern const uint8_t font_glyphs[FONT_GLYPH_COUNT][FONT_GLYPH_HEIGHT];

#endif
