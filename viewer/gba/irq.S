@ Interrupt handler for the frame wait: the BIOS calls it (ARM state, IRQ
@ mode) through the pointer at BIOS_IRQ_HANDLER_ADDRESS. It only
@ acknowledges the interrupts, in the hardware and in the BIOS flags that
@ VBlankIntrWait watches.
#include "hardware.h"

    .text
    .arm
    .align 2
    .global irq_handler
    .type irq_handler, %function
irq_handler:
    mov     r0, #IO_BASE
    add     r0, r0, #IO_IE
    ldr     r1, [r0]                @ IE in the low half, IF in the high half
    and     r1, r1, r1, lsr #16     @ raised and enabled
    strh    r1, [r0, #(IO_IF - IO_IE)]  @ writing 1s clears them in IF
    ldr     r0, =BIOS_IRQ_FLAGS_ADDRESS
    ldrh    r2, [r0]
    orr     r2, r2, r1
    strh    r2, [r0]
    bx      lr
    .pool
    .size irq_handler, . - irq_handler
