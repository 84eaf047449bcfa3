/* The keys, read once a frame at the start of vertical blank. */
#ifndef CARTFOLIO_VIEWER_INPUT_H
#define CARTFOLIO_VIEWER_INPUT_H

#include <stdint.h>

/* Sets up the vertical blank interrupt the frame wait sleeps on. */
void input_init(void);

/* Waits for the next vertical blank, the CPU halted meanwhile, and samples
 * the keys. */
void input_next_frame(void);

/* Keys held now. */
uint16_t input_held(void);
/* Keys that went down this frame. */
uint16_t input_pressed(void);
/* Pressed, plus repeats while held (after a short delay), for moving. */
uint16_t input_repeated(void);

/* Forgets keys already held, so a screen starts without a stale press. */
void input_reset(void);

#endif
