/* The viewer's screens. Each runs its own frame loop and returns when the
 * user leaves it. */
#ifndef CARTFOLIO_VIEWER_SCREENS_H
#define CARTFOLIO_VIEWER_SCREENS_H

/* Keypad until the stored password is typed. */
void password_screen(void);

/* Thumbnail grid with the cursor on `index`; returns the picture to open. */
int grid_screen(int index);

/* One picture at a time starting at `index`; returns the picture shown
 * last, for the grid's cursor. */
int picture_screen(int index);

/* A message that stays (empty or damaged album). */
void halt_with_message(const char *line1, const char *line2);

#endif
