/*
 * Reads the album's tables straight from ROM and turns them into bounded streams, a password check
 * and a printable title. Both lookups check the index against the count, then pass two
 * neighbouring offsets to stream_between, which sets pointer and size. Nothing is cached, so calls
 * need no set-up or order.
 */
#include "album.h"

#include "hardware.h"

#define PICTURE_TABLE ((const uint32_t *)(ROM + CARTFOLIO_PICTURE_TABLE_ROM_OFFSET))
#define THUMBNAIL_TABLE ((const uint32_t *)(ROM + CARTFOLIO_THUMBNAIL_TABLE_ROM_OFFSET))
#define PASSWORD_CODES (ROM + CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + CARTFOLIO_PASSWORD_TABLE_BYTE)
/* The largest offset a table may give: the end of the address space. */
#define ADDRESS_SPACE_END (CARTFOLIO_MAX_ROM_IMAGE_BYTES - CARTFOLIO_PICTURE_TABLE_ROM_OFFSET)

int album_count(void) {
  uint32_t count = PICTURE_TABLE[CARTFOLIO_PICTURE_COUNT_WORD];
  return count <= CARTFOLIO_MAX_PICTURES ? (int)count : -1;
}

static int stream_between(uint32_t start, uint32_t end, album_stream *out) {
  /* Refusing start >= end also keeps the unsigned size from wrapping. */
  if (start < CARTFOLIO_FIRST_PICTURE_OFFSET || end > ADDRESS_SPACE_END || start >= end) return 0;
  out->data = ROM + CARTFOLIO_PICTURE_TABLE_ROM_OFFSET + start;
  out->size = end - start;
  return 1;
}

int album_picture(int index, album_stream *out) {
  /* A count of -1 refuses every index here. */
  if (index < 0 || index >= album_count()) return 0;
  uint32_t word = PICTURE_TABLE[index];
  out->large = (word & CARTFOLIO_LARGE_FRAME_MARK) != 0;
  /* A stream ends where the next begins, so the last picture needs one more entry after it. */
  return stream_between(word & ~CARTFOLIO_LARGE_FRAME_MARK, PICTURE_TABLE[index + 1] & ~CARTFOLIO_LARGE_FRAME_MARK,
                        out);
}

int album_thumbnail(int index, album_stream *out) {
  if (index < 0 || index >= album_count()) return 0;
  out->large = 0;
  return stream_between(THUMBNAIL_TABLE[index], THUMBNAIL_TABLE[index + 1], out);
}

int album_has_password(void) {
  return PASSWORD_CODES[0] != 0;
}

int album_password_matches(const uint8_t typed[CARTFOLIO_PASSWORD_MAX]) {
  /* Every position counts, so a shorter entry must be padded exactly as stored. */
  for (int i = 0; i < CARTFOLIO_PASSWORD_MAX; i++)
    if (PASSWORD_CODES[i] != typed[i]) return 0;
  return 1;
}

void album_title(char out[CARTFOLIO_TITLE_BYTES + 1]) {
  int length = 0, last = 0;
  for (int i = 0; i < CARTFOLIO_TITLE_BYTES; i++) {
    uint8_t c = ROM[CARTFOLIO_TITLE_ROM_OFFSET + i];
    /* Positions the build left alone hold zero: show them as spaces. */
    char shown = (c >= 0x20 && c < 0x7F) ? (char)c : ' ';
    out[length++] = shown;
    if (shown != ' ') last = length;
  }
  /* "AB", zero, "C", then zeros gives last = 4 and "AB C"; all blanks give "". */
  out[last] = 0;
}
