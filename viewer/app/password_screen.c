/* Password entry: a keypad of six rows of six characters. */
#include <string.h>

#include "album.h"
#include "font.h"
#include "input.h"
#include "rom/password_alphabet.h"
#include "screens.h"
#include "video.h"

#define KEYPAD_COLUMNS 6
#define KEYPAD_ROWS 6
#define CELL_WIDTH 26
#define CELL_HEIGHT 16
#define CELL_PITCH_X 28
#define CELL_PITCH_Y 17
#define KEYPAD_X ((CARTFOLIO_SCREEN_WIDTH - (KEYPAD_COLUMNS * CELL_PITCH_X - 2)) / 2)
#define KEYPAD_Y 42
#define KEYPAD_BOTTOM (KEYPAD_Y + (KEYPAD_ROWS - 1) * CELL_PITCH_Y + CELL_HEIGHT)
/* The hint line stands clear of the keypad above and of the screen's edge
 * below, descenders included. */
#define HINT_Y (KEYPAD_BOTTOM + 4)
_Static_assert(HINT_Y + FONT_GLYPH_HEIGHT + 4 <= CARTFOLIO_SCREEN_HEIGHT, "room under the hint line");
#define ENTRY_X 60
#define ENTRY_Y 24
#define ENTRY_WIDTH 120
#define ENTRY_HEIGHT 15
#define WRONG_MESSAGE_FRAMES 90
#define REVEAL_FRAMES 45 /* a typed character readable before it turns into a dot */

/* The keypad lists the characters in the order of their password codes
 * (A-Z, then 0-9), so a cell's character is the one of code cell + 1. */
_Static_assert(KEYPAD_COLUMNS * KEYPAD_ROWS == CARTFOLIO_PASSWORD_CODES, "a cell for every code");
static char keypad_char(int cell) {
  return cartfolio_password_char((unsigned char)(cell + 1));
}

static void draw_cell(int cell, int selected) {
  int x = KEYPAD_X + (cell % KEYPAD_COLUMNS) * CELL_PITCH_X;
  int y = KEYPAD_Y + (cell / KEYPAD_COLUMNS) * CELL_PITCH_Y;
  video_fill_rect(x, y, CELL_WIDTH, CELL_HEIGHT, selected ? COLOR_HIGHLIGHT : COLOR_PANEL);
  char label[2] = {keypad_char(cell), 0};
  video_text(x + 8, y + 1, label, selected ? COLOR_BLACK : COLOR_WHITE, 2);
}

/* The typed characters as dots, as phones show them, the last one typed
 * readable while `reveal_last` is set, so the user sees what the key did. */
static void draw_entry(const char *typed, int reveal_last, const char *message) {
  video_fill_rect(ENTRY_X, ENTRY_Y, ENTRY_WIDTH, ENTRY_HEIGHT, COLOR_BLACK);
  video_frame_rect(ENTRY_X, ENTRY_Y, ENTRY_WIDTH, ENTRY_HEIGHT, 1, COLOR_DIM);
  if (message) {
    video_text_centered(ENTRY_Y + 4, message, COLOR_ALERT, 1);
    return;
  }
  char shown[CARTFOLIO_PASSWORD_MAX + 1];
  int length = 0;
  for (; typed[length]; length++) shown[length] = FONT_DOT_CHAR;
  shown[length] = 0;
  if (reveal_last && length > 0) shown[length - 1] = typed[length - 1];
  video_text_centered(ENTRY_Y + 4, shown, COLOR_WHITE, 1);
}

static int move_cursor(int cell, uint16_t keys) {
  int column = cell % KEYPAD_COLUMNS, row = cell / KEYPAD_COLUMNS;
  if (keys & CARTFOLIO_KEY_LEFT) column = (column + KEYPAD_COLUMNS - 1) % KEYPAD_COLUMNS;
  if (keys & CARTFOLIO_KEY_RIGHT) column = (column + 1) % KEYPAD_COLUMNS;
  if (keys & CARTFOLIO_KEY_UP) row = (row + KEYPAD_ROWS - 1) % KEYPAD_ROWS;
  if (keys & CARTFOLIO_KEY_DOWN) row = (row + 1) % KEYPAD_ROWS;
  return row * KEYPAD_COLUMNS + column;
}

void password_screen(void) {
  char typed[CARTFOLIO_PASSWORD_MAX + 1] = {0};
  int length = 0;
  int cursor = 0;
  int reveal_frames = 0;

  video_fill(COLOR_BACKGROUND);
  video_text_centered(5, "Password", COLOR_WHITE, 2);
  for (int cell = 0; cell < KEYPAD_COLUMNS * KEYPAD_ROWS; cell++) draw_cell(cell, cell == cursor);
  draw_entry(typed, 0, 0);
  video_text_centered(HINT_Y, "A type  B erase  START enter", COLOR_DIM, 1);
  input_reset();

  for (;;) {
    input_next_frame();
    uint16_t keys = input_repeated();
    int moved = move_cursor(cursor, keys);
    if (moved != cursor) {
      draw_cell(cursor, 0);
      draw_cell(moved, 1);
      cursor = moved;
    }
    if (reveal_frames > 0 && --reveal_frames == 0) draw_entry(typed, 0, 0);
    if ((input_pressed() & CARTFOLIO_KEY_A) && length < CARTFOLIO_PASSWORD_MAX) {
      typed[length++] = keypad_char(cursor);
      reveal_frames = REVEAL_FRAMES;
      draw_entry(typed, 1, 0);
    }
    if ((input_pressed() & CARTFOLIO_KEY_B) && length > 0) {
      typed[--length] = 0;
      reveal_frames = 0;
      draw_entry(typed, 0, 0);
    }
    if (input_pressed() & CARTFOLIO_KEY_START) {
      uint8_t codes[CARTFOLIO_PASSWORD_MAX] = {0};
      for (int i = 0; i < length; i++) codes[i] = cartfolio_password_code(typed[i]);
      if (length > 0 && album_password_matches(codes)) return;
      reveal_frames = 0;
      draw_entry(typed, 0, "Wrong password");
      for (int frame = 0; frame < WRONG_MESSAGE_FRAMES; frame++) {
        input_next_frame();
        if (input_pressed()) break;
      }
      memset(typed, 0, sizeof typed);
      length = 0;
      draw_entry(typed, 0, 0);
      input_reset();
    }
  }
}
