/* The one JPEG decoder of the viewer, shared by the grid and the picture
 * view. It lives in IWRAM (zero-initialised .bss) next to the code that uses
 * it most, and keeps its tables from one stream to the next. */
#ifndef CARTFOLIO_VIEWER_SHARED_DECODER_H
#define CARTFOLIO_VIEWER_SHARED_DECODER_H

#include "jpeg_decoder.h"

extern jd_decoder viewer_decoder;

#endif
