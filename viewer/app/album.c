#include "album.h"

#include "hardware.h"

#define PICTURE_TABLE ((const uint32_t *)(ROM + ALBUM_TABLES_ROM_OFFSET))
#define THUMBNAIL_TABLE ((const uint32_t *)(ROM + ALBUM_THUMBNAIL_TABLE_ROM_OFFSET))
/* The largest offset a table may give: the end of the address space. */
#define ADDRESS_SPACE_END (ALBUM_ADDRESS_SPACE_BYTES - ALBUM_TABLES_ROM_OFFSET)

int album_count(void) {
  uint32_t count = PICTURE_TABLE[ALBUM_COUNT_WORD];
  return count <= ALBUM_MAX_PICTURES ? (int)count : -1;
}

static int stream_between(uint32_t start, uint32_t end, album_stream *out) {
  if (start < ALBUM_FIRST_STREAM_OFFSET || end > ADDRESS_SPACE_END || start >= end) return 0;
  out->data = ROM + ALBUM_TABLES_ROM_OFFSET + start;
  out->size = end - start;
  return 1;
}

int album_picture(int index, album_stream *out) {
  if (index < 0 || index >= album_count()) return 0;
  uint32_t word = PICTURE_TABLE[index];
  out->large = (word & ALBUM_LARGE_MARK) != 0;
  return stream_between(word & ~ALBUM_LARGE_MARK, PICTURE_TABLE[index + 1] & ~ALBUM_LARGE_MARK, out);
}

int album_thumbnail(int index, album_stream *out) {
  if (index < 0 || index >= album_count()) return 0;
  out->large = 0;
  return stream_between(THUMBNAIL_TABLE[index], THUMBNAIL_TABLE[index + 1], out);
}

int album_has_password(void) {
  return ROM[ALBUM_PASSWORD_ROM_OFFSET] != 0;
}

int album_password_matches(const uint8_t typed[CARTFOLIO_PASSWORD_MAX]) {
  for (int i = 0; i < CARTFOLIO_PASSWORD_MAX; i++)
    if (ROM[ALBUM_PASSWORD_ROM_OFFSET + i] != typed[i]) return 0;
  return 1;
}

void album_title(char out[ALBUM_TITLE_BYTES + 1]) {
  int length = 0, last = 0;
  for (int i = 0; i < ALBUM_TITLE_BYTES; i++) {
    uint8_t c = ROM[ALBUM_TITLE_ROM_OFFSET + i];
    /* Positions the build left alone hold zero: show them as spaces. */
    char shown = (c >= 0x20 && c < 0x7F) ? (char)c : ' ';
    if (length == 0 && shown == ' ') continue;
    out[length++] = shown;
    if (shown != ' ') last = length;
  }
  out[last] = 0;
}
