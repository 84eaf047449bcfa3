/* Glyph bitmaps of the viewer's own text face. */
#ifndef CARTFOLIO_VIEWER_FONT_H
#define CARTFOLIO_VIEWER_FONT_H

#include <stdint.h>

#define FONT_FIRST_CHAR 32
/* The printable characters, then the dot that stands for a typed password
 * character. */
#define FONT_GLYPH_COUNT 96
#define FONT_DOT_CHAR '\x7F'
#define FONT_GLYPH_WIDTH 5
#define FONT_GLYPH_HEIGHT 9
#define FONT_ADVANCE 6  /* glyph plus one column of space */

extern const uint8_t font_glyphs[FONT_GLYPH_COUNT][FONT_GLYPH_HEIGHT];

#endif
