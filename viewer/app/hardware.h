/* The console registers and memory the viewer touches. The I/O registers
 * are named as GBATEK names them, each at its offset from the I/O base;
 * the numbers come first, as plain numbers, so that the assembly (gba/irq.S)
 * reaches the same registers by the same names. */
#ifndef CARTFOLIO_VIEWER_HARDWARE_H
#define CARTFOLIO_VIEWER_HARDWARE_H

#include "rom/gba_hardware.h"

#define IO_BASE 0x04000000
#define IO_DISPCNT 0x000
#define IO_DISPSTAT 0x004
#define IO_VCOUNT 0x006
#define IO_DMA3SAD 0x0D4
#define IO_DMA3DAD 0x0D8
#define IO_DMA3CNT 0x0DC
#define IO_KEYINPUT 0x130
#define IO_IE 0x200
#define IO_IF 0x202
#define IO_WAITCNT 0x204
#define IO_IME 0x208

/* The BIOS's words at the top of IWRAM: the handler its interrupt code
 * calls, and the interrupt flags that VBlankIntrWait waits on. */
#define BIOS_IRQ_HANDLER_ADDRESS 0x03007FFC
#define BIOS_IRQ_FLAGS_ADDRESS 0x03007FF8

#define DISPSTAT_VBLANK_IRQ 0x0008
#define IRQ_VBLANK 0x0001

#ifndef __ASSEMBLER__
#include <stdint.h>

#define REG16(offset) (*(volatile uint16_t *)(IO_BASE + (offset)))
#define REG32(offset) (*(volatile uint32_t *)(IO_BASE + (offset)))

#define REG_DISPCNT REG16(IO_DISPCNT)
#define REG_DISPSTAT REG16(IO_DISPSTAT)
#define REG_VCOUNT REG16(IO_VCOUNT)
#define REG_KEYINPUT REG16(IO_KEYINPUT)
#define REG_WAITCNT REG16(IO_WAITCNT)
#define REG_IE REG16(IO_IE)
#define REG_IME REG16(IO_IME)
#define BIOS_IRQ_HANDLER (*(void (*volatile *)(void))BIOS_IRQ_HANDLER_ADDRESS)

#define REG_DMA3SAD REG32(IO_DMA3SAD)
#define REG_DMA3DAD REG32(IO_DMA3DAD)
#define REG_DMA3CNT REG32(IO_DMA3CNT)
#define DMA_ENABLE 0x80000000u
#define DMA_32BIT 0x04000000u
#define DMA_SOURCE_FIXED 0x01000000u

#define DISPCNT_MODE3 0x0003
#define DISPCNT_BG2 0x0400

/* Cartridge wait states 3 (first access) and 1 (sequential) for ROM area 0,
 * the fastest that every cartridge handles, with the prefetch buffer on. */
#define WAITCNT_FAST_ROM 0x4317

#define VRAM ((uint16_t *)0x06000000)
#define ROM ((const uint8_t *)0x08000000)

#define RGB15(r, g, b) ((uint16_t)((r) | (g) << 5 | (b) << 10))

/* Halts until the next vertical blank (the BIOS's VBlankIntrWait, on the
 * interrupt input_init enables): a halted CPU saves the batteries. */
static inline void wait_for_vblank(void) { __asm__ volatile("swi 0x05" ::: "r0", "r1", "r2", "r3", "memory"); }
#endif

#endif
