/* Where the album build puts things in a ROM image, for the ROM writer and
 * the viewer alike, so plain C. Offsets of streams count from the picture
 * table; the password codes follow rom/password_alphabet.h. */
#ifndef CARTFOLIO_ALBUM_LAYOUT_H
#define CARTFOLIO_ALBUM_LAYOUT_H

#define CARTFOLIO_MAX_PICTURES 999
#define CARTFOLIO_TITLE_ROM_OFFSET 0xA0u /* the cartridge header's title field */
#define CARTFOLIO_TITLE_BYTES 12
#define CARTFOLIO_PICTURE_TABLE_ROM_OFFSET 0xC000u
#define CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET 0xD000u
#define CARTFOLIO_PICTURE_COUNT_WORD 1023   /* of the picture table: ROM 0xCFFC */
#define CARTFOLIO_PASSWORD_TABLE_BYTE 4040  /* of the picture table: ROM 0xCFC8 */
#define CARTFOLIO_LARGE_FRAME_MARK 0x80000000u
#define CARTFOLIO_FIRST_PICTURE_OFFSET 0x2000u /* right behind both tables */
#define CARTFOLIO_MAX_ROM_IMAGE_BYTES 0x02000000u /* the cartridge's 32 MiB */

#endif
