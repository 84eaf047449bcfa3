/* Where the album build puts things in a ROM image, for the ROM writer (C++)
 * and the viewer (C) alike, so plain C: every number of the layout that both
 * sides know has its one name here. Offsets of streams count from the
 * picture table; the password codes follow rom/password_alphabet.h. */
#ifndef CARTFOLIO_ALBUM_LAYOUT_H
#define CARTFOLIO_ALBUM_LAYOUT_H

#define CARTFOLIO_MAX_PICTURES 999
#define CARTFOLIO_TITLE_ROM_OFFSET 0xA0u /* the cartridge header's title field */
#define CARTFOLIO_TITLE_BYTES 12
/* The viewer takes the ROM up to the picture table, the thumbnail table
 * follows it, and the first stream follows both. */
#define CARTFOLIO_PICTURE_TABLE_ROM_OFFSET 0xC000u
#define CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET 0xD000u
#define CARTFOLIO_FIRST_PICTURE_OFFSET 0x2000u
#define CARTFOLIO_PICTURE_COUNT_WORD 1023   /* of the picture table: ROM 0xCFFC */
#define CARTFOLIO_PASSWORD_TABLE_BYTE 4040  /* of the picture table: ROM 0xCFC8 */
#define CARTFOLIO_PASSWORD_MAX 12           /* codes there, zero-filled after the last */
/* The frame of the large resize modes, which the viewer fits to the screen
 * or shows at full size; a picture converted in it bears the mark. */
#define CARTFOLIO_LARGE_FRAME_WIDTH 432
#define CARTFOLIO_LARGE_FRAME_HEIGHT 288
#define CARTFOLIO_LARGE_FRAME_MARK 0x80000000u
#define CARTFOLIO_MAX_ROM_IMAGE_BYTES 0x02000000u /* the cartridge's 32 MiB */
/* Every thumbnail is stored at this size, whatever its picture's shape (the
 * viewer's grid shows it in the picture's own proportions); the bytes every
 * thumbnail stream starts with the ROM leaves out and the viewer puts back. */
#define CARTFOLIO_THUMBNAIL_WIDTH 64
#define CARTFOLIO_THUMBNAIL_HEIGHT 40
#define CARTFOLIO_THUMBNAIL_PREFIX_BYTES 611

#endif
