/* The console registers and memory the viewer touches. */
#ifndef CARTFOLIO_VIEWER_HARDWARE_H
#define CARTFOLIO_VIEWER_HARDWARE_H

#include <stdint.h>

#define REG16(address) (*(volatile uint16_t *)(address))
#define REG32(address) (*(volatile uint32_t *)(address))

#define REG_DISPCNT REG16(0x04000000)
#define REG_DISPSTAT REG16(0x04000004)
#define REG_VCOUNT REG16(0x04000006)
#define REG_KEYINPUT REG16(0x04000130)
#define REG_WAITCNT REG16(0x04000204)
#define REG_IE REG16(0x04000200)
#define REG_IME REG16(0x04000208)
#define BIOS_IRQ_HANDLER (*(void (*volatile *)(void))0x03007FFC)

#define DISPSTAT_VBLANK_IRQ 0x0008
#define IRQ_VBLANK 0x0001

#define REG_DMA3SAD REG32(0x040000D4)
#define REG_DMA3DAD REG32(0x040000D8)
#define REG_DMA3CNT REG32(0x040000DC)
#define DMA_ENABLE 0x80000000u
#define DMA_32BIT 0x04000000u
#define DMA_SOURCE_FIXED 0x01000000u

#define DISPCNT_MODE3 0x0003
#define DISPCNT_BG2 0x0400

/* Cartridge wait states 3 (first access) and 1 (sequential) for ROM area 0,
 * the fastest that every cartridge handles, with the prefetch buffer on. */
#define WAITCNT_FAST_ROM 0x4317

#define SCREEN_WIDTH 240
#define SCREEN_HEIGHT 160
#define VRAM ((uint16_t *)0x06000000)
#define ROM ((const uint8_t *)0x08000000)

#define KEY_A 0x0001
#define KEY_B 0x0002
#define KEY_SELECT 0x0004
#define KEY_START 0x0008
#define KEY_RIGHT 0x0010
#define KEY_LEFT 0x0020
#define KEY_UP 0x0040
#define KEY_DOWN 0x0080
#define KEY_R 0x0100
#define KEY_L 0x0200
#define KEY_ALL 0x03FF

#define RGB15(r, g, b) ((uint16_t)((r) | (g) << 5 | (b) << 10))

#endif
