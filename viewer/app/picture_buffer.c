#include "picture_buffer.h"

/* Every pixel is written by a decode before it is read, so start-up leaves
 * the buffer as it finds it: clearing its 243 KiB would hold up the first
 * screen by several frames. */
/* Word aligned: the decoder writes pixels in pairs. */
uint16_t picture_buffer[PICTURE_BUFFER_PIXELS] __attribute__((section(".noinit.ewram"), aligned(4)));
