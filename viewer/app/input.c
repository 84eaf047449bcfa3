/*
 * Samples the keys once per vertical blank and compares them with the previous sample to find
 * presses and repeats.
 */
#include "input.h"

#include "hardware.h"

#define REPEAT_DELAY 18  /* frames before a held key repeats */
#define REPEAT_EVERY 5

static uint16_t held, pressed, repeated;
static uint16_t held_frames;

void irq_handler(void); /* gba/irq.s */

void input_init(void) {
  BIOS_IRQ_HANDLER = irq_handler;
  REG_DISPSTAT |= DISPSTAT_VBLANK_IRQ;
  REG_IE = IRQ_VBLANK;
  REG_IME = 1;
}

void input_next_frame(void) {
  /* The viewer waits for keys most of the time: halted. */
  wait_for_vblank();
  uint16_t now = (uint16_t)(~REG_KEYINPUT & CARTFOLIO_KEY_ALL);
  pressed = (uint16_t)(now & ~held);
  /* Any change of keys restarts the count, so a steady hold repeats at counts 18, 23, 28. */
  held_frames = now == held ? (uint16_t)(held_frames + 1) : 0;
  held = now;
  repeated = pressed;
  if (held_frames >= REPEAT_DELAY && (held_frames - REPEAT_DELAY) % REPEAT_EVERY == 0)
    repeated = held;
}

uint16_t input_held(void) { return held; }
uint16_t input_pressed(void) { return pressed; }
uint16_t input_repeated(void) { return repeated; }

void input_reset(void) {
  /* A key still down counts as held, so it gives no press until released. */
  held = (uint16_t)(~REG_KEYINPUT & CARTFOLIO_KEY_ALL);
  pressed = repeated = 0;
  held_frames = 0;
}
