/* Fitting a decoded picture to the screen. */
#ifndef CARTFOLIO_VIEWER_PICTURE_SCALE_H
#define CARTFOLIO_VIEWER_PICTURE_SCALE_H

#include <stdint.h>

/* Writes the w x h picture at source, shrunk to dest_w x dest_h (each no
 * larger than the source), at dest with the given stride. Each output pixel
 * is the mean of the 2x2 source pixels at its position. */
void shrink_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                    int32_t dest_stride, int32_t dest_w, int32_t dest_h);

/* The same enlarged to dest_w x dest_h (each at least the source's, at most
 * 240 wide), interpolating linearly in quarter-pixel steps. */
void enlarge_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                     int32_t dest_stride, int32_t dest_w, int32_t dest_h);

/* The same shrunk by area: each output pixel is the mean of the source
 * pixels whose centres fall inside it, the source row span being
 * [y h / dest_h, (y + 1) h / dest_h) and the column span alike. For small
 * pictures (thumbnails): the source at most 256 wide, a pixel standing for
 * at most 32 source pixels; 0 (nothing drawn) otherwise. */
int average_picture(const uint16_t *source, int32_t w, int32_t h, uint16_t *dest,
                     int32_t dest_stride, int32_t dest_w, int32_t dest_h);

#endif
