/* The one large off-screen buffer: the picture view decodes pictures into it
 * and the grid decodes thumbnails into it (the two never run at once). */
#ifndef CARTFOLIO_VIEWER_PICTURE_BUFFER_H
#define CARTFOLIO_VIEWER_PICTURE_BUFFER_H

#include <stdint.h>

#include "rom/album_layout.h"

/* Room for the largest picture the album build makes (the large frame) at
 * 15 bits. */
#define PICTURE_BUFFER_PIXELS (CARTFOLIO_LARGE_FRAME_WIDTH * CARTFOLIO_LARGE_FRAME_HEIGHT)

extern uint16_t picture_buffer[PICTURE_BUFFER_PIXELS];

#endif
