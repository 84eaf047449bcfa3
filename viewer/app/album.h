/* What the album build put behind the viewer in the cartridge: the picture
 * table at ROM 0xC000 (offsets from there, bit 31 marking a picture in the
 * 432x288 frame, the count at 0xCFFC, the password codes at 0xCFC8), the
 * thumbnail table at 0xD000 and the streams. Every offset is checked against
 * the cartridge's address space before it is used. */
#ifndef CARTFOLIO_VIEWER_ALBUM_H
#define CARTFOLIO_VIEWER_ALBUM_H

#include <stdint.h>

/* The layout's numbers, under the names the ROM writer uses too. */
#include "rom/album_layout.h"

typedef struct album_stream {
  const uint8_t *data;
  uint32_t size;
  int large;  /* converted in the 432x288 frame */
} album_stream;

/* Number of pictures, or -1 when the count cannot be right. */
int album_count(void);

/* 1 with the stream, 0 when the table entries are impossible. */
int album_picture(int index, album_stream *out);
int album_thumbnail(int index, album_stream *out);

int album_has_password(void);
int album_password_matches(const uint8_t typed[CARTFOLIO_PASSWORD_MAX]);

/* The cartridge title as stored, up to 12 characters: the bytes the build
 * left zero (its spaces) shown as spaces, only those at the end dropped. */
void album_title(char out[CARTFOLIO_TITLE_BYTES + 1]);

#endif
