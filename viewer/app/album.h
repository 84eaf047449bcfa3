/* What the album build put behind the viewer in the cartridge: the picture
 * table at ROM 0xC000 (offsets from there, bit 31 marking a picture in the
 * 432x288 frame, the count at 0xCFFC, the password codes at 0xCFC8), the
 * thumbnail table at 0xD000 and the streams. Every offset is checked against
 * the cartridge's address space before it is used. */
#ifndef CARTFOLIO_VIEWER_ALBUM_H
#define CARTFOLIO_VIEWER_ALBUM_H

#include <stdint.h>

#include "rom/album_layout.h"
#include "rom/password_alphabet.h"

/* The layout under the viewer's names; the ROM writer uses the same header. */
#define ALBUM_MAX_PICTURES CARTFOLIO_MAX_PICTURES
#define ALBUM_TITLE_BYTES CARTFOLIO_TITLE_BYTES
#define ALBUM_TITLE_ROM_OFFSET CARTFOLIO_TITLE_ROM_OFFSET
#define ALBUM_TABLES_ROM_OFFSET CARTFOLIO_PICTURE_TABLE_ROM_OFFSET
#define ALBUM_THUMBNAIL_TABLE_ROM_OFFSET CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET
#define ALBUM_COUNT_WORD CARTFOLIO_PICTURE_COUNT_WORD
#define ALBUM_PASSWORD_ROM_OFFSET (CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + CARTFOLIO_PASSWORD_TABLE_BYTE)
#define ALBUM_LARGE_MARK CARTFOLIO_LARGE_FRAME_MARK
#define ALBUM_FIRST_STREAM_OFFSET CARTFOLIO_FIRST_PICTURE_OFFSET
#define ALBUM_ADDRESS_SPACE_BYTES CARTFOLIO_MAX_ROM_IMAGE_BYTES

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

/* The cartridge title as printable text (blank bytes dropped at the ends). */
void album_title(char out[ALBUM_TITLE_BYTES + 1]);

#endif
