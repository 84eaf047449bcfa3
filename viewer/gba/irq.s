@ Interrupt handler for the frame wait: the BIOS calls it (ARM state, IRQ
@ mode) through the pointer at 0x03007FFC. It only acknowledges the
@ interrupts, in the hardware and in the BIOS flags at 0x03007FF8 that
@ VBlankIntrWait watches.

    .text
    .arm
    .align 2
    .global irq_handler
    .type irq_handler, %function
irq_handler:
    mov     r0, #0x04000000
    add     r0, r0, #0x200
    ldr     r1, [r0]                @ IE in the low half, IF in the high half
    and     r1, r1, r1, lsr #16     @ raised and enabled
    strh    r1, [r0, #2]            @ writing 1s clears them in IF
    ldr     r0, =0x03007FF8
    ldrh    r2, [r0]
    orr     r2, r2, r1
    strh    r2, [r0]
    bx      lr
    .pool
    .size irq_handler, . - irq_handler
