/* "n/N" in the top-right corner of the picture view for about a second
 * after a picture opens, then the picture alone again. */
#ifndef CARTFOLIO_VIEWER_PICTURE_COUNTER_H
#define CARTFOLIO_VIEWER_PICTURE_COUNTER_H

/* Draws "index+1/count" over the picture on screen, keeping what it covers. */
void counter_show(int index, int count);

/* Once a frame: puts the picture back under the counter when its time is up. */
void counter_tick(void);

/* The screen is about to be drawn anew: the counter is gone with it. */
void counter_forget(void);

#endif
