@ Start of the cartridge: the header the console reads, then the start-up
@ code, which sets the stacks, copies the IWRAM code and data out of ROM,
@ clears the zero-initialised memory and calls main (Thumb).

    .section .crt0, "ax"
    .arm
    .align 2
    .global _start
_start:
    b       start_up

    @ 0x04..0xBF: logo (left zero), title, game code, maker code and the
    @ remaining header fields; fix_rom_header fills them after linking.
    .fill   0xC0 - 4, 1, 0

start_up:
    mov     r0, #0x12               @ IRQ mode
    msr     cpsr_c, r0
    ldr     sp, =__sp_irq
    mov     r0, #0x1F               @ system mode, where main runs
    msr     cpsr_c, r0
    ldr     sp, =__sp_usr

    ldr     r0, =__iwram_load
    ldr     r1, =__iwram_start
    ldr     r2, =__iwram_end
    bl      copy_words

    mov     r0, #0
    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
    bl      fill_words
    mov     r0, #0
    ldr     r1, =__ewram_bss_start
    ldr     r2, =__ewram_bss_end
    bl      fill_words

    ldr     r0, =main
    mov     lr, pc
    bx      r0
hang:
    b       hang

@ r0 source, r1 destination, r2 destination end (all word aligned)
copy_words:
    cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     copy_words
    bx      lr

@ r0 value, r1 destination, r2 destination end (all word aligned)
fill_words:
    cmp     r1, r2
    strlo   r0, [r1], #4
    blo     fill_words
    bx      lr

    .pool
