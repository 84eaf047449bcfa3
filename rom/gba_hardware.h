/* What the console is, for the viewer (C) and the programs that make and
 * play its albums (C++) alike: the screen's size and the bits of its
 * buttons in the KEYINPUT register, which the emulator library's key mask
 * shares. Plain C, one name a fact. */
#ifndef CARTFOLIO_GBA_HARDWARE_H
#define CARTFOLIO_GBA_HARDWARE_H

#define CARTFOLIO_SCREEN_WIDTH 240
#define CARTFOLIO_SCREEN_HEIGHT 160

/* A bit of KEYINPUT is 0 while its button is held; the emulator's mask has
 * it 1. */
#define CARTFOLIO_KEY_A 0x0001
#define CARTFOLIO_KEY_B 0x0002
#define CARTFOLIO_KEY_SELECT 0x0004
#define CARTFOLIO_KEY_START 0x0008
#define CARTFOLIO_KEY_RIGHT 0x0010
#define CARTFOLIO_KEY_LEFT 0x0020
#define CARTFOLIO_KEY_UP 0x0040
#define CARTFOLIO_KEY_DOWN 0x0080
#define CARTFOLIO_KEY_R 0x0100
#define CARTFOLIO_KEY_L 0x0200
#define CARTFOLIO_KEY_ALL 0x03FF

#endif
