/* What the album build put behind the viewer in the cartridge: the picture
 * table at ROM 0xC000 (offsets from there, bit 31 marking a picture in the
 * 432x288 frame, the count at 0xCFFC, the password codes at 0xCFC8), the
 * thumbnail table at 0xD000 and the streams. Every offset is checked against
 * the cartridge's address space before it is used. */
#ifndef CARTFOLIO_VIEWER_ALBUM_H
#define CARTFOLIO_VIEWER_ALBUM_H

#include <stdint.h>

#include "rom/password_alphabet.h"

#define ALBUM_MAX_PICTURES 999
#define ALBUM_TITLE_BYTES 12

/* Where the album build puts things (the host's rom/rom_layout.h, which C
 * cannot include; tools/fix_rom_header.cpp checks that the two agree). */
#define ALBUM_TITLE_ROM_OFFSET 0xA0u
#define ALBUM_TABLES_ROM_OFFSET 0xC000u      /* the picture table */
#define ALBUM_THUMBNAIL_TABLE_ROM_OFFSET 0xD000u
#define ALBUM_COUNT_WORD 1023                /* of the picture table: ROM 0xCFFC */
#define ALBUM_PASSWORD_ROM_OFFSET 0xCFC8u
#define ALBUM_LARGE_MARK 0x80000000u
/* Streams follow both tables; offsets count from the picture table. */
#define ALBUM_FIRST_STREAM_OFFSET 0x2000u
#define ALBUM_ADDRESS_SPACE_BYTES 0x02000000u  /* the cartridge's 32 MiB */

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
