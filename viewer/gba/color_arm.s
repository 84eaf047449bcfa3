@ Colour conversion of a whole MCU of the 2x2 sampling (16x16 pixels) as ARM
@ code for the console: the same table arithmetic as convert_2x2_aligned in
@ decoder/jpeg_color.c, with every pointer and the three channel tables of a
@ chroma sample in registers, two pixels written per store.
@
@ void jd_convert_2x2_full(const uint8_t *luma, const uint8_t *cb,
@                          uint16_t *dest, int32_t stride_bytes,
@                          const jd_color_tables *tables)
@   luma: 16x16 samples, stride 16; cb: 8x8 samples, Cr follows at cb + 64;
@   dest word aligned; tables: Cb terms, Cr terms (256 words each), then the
@   768-byte 5-bit clamp table whose middle (index 256) is value 0.

    .section .iwram_code, "ax", %progbits
    .arm
    .align 2
    .global jd_convert_2x2_full
    .type jd_convert_2x2_full, %function

@ Two luma samples (low byte left) in r9 through the channel tables in r6
@ (red), r8 (green), r7 (blue): two 15-bit pixels in r11.
.macro PAIR
    and     r10, r9, #255
    ldrb    r11, [r6, r10]
    ldrb    r12, [r8, r10]
    ldrb    r10, [r7, r10]
    orr     r11, r11, r12, lsl #5
    orr     r11, r11, r10, lsl #10
    mov     r9, r9, lsr #8
    ldrb    r10, [r6, r9]
    ldrb    r12, [r8, r9]
    ldrb    r9, [r7, r9]
    orr     r10, r10, r12, lsl #5
    orr     r10, r10, r9, lsl #10
    orr     r11, r11, r10, lsl #16
.endm

jd_convert_2x2_full:
    ldr     ip, [sp]            @ tables, the fifth argument
    push    {r4-r11, lr}
    mov     r4, ip
    add     r5, r4, #2304       @ clamp table, at value 0
    add     ip, r1, #64
    push    {ip}                @ past the last Cb sample

1:  mov     lr, #8              @ chroma samples in this row
2:  ldrb    r6, [r1, #64]       @ Cr
    ldrb    r7, [r1], #1        @ Cb
    add     r6, r4, r6, lsl #2
    ldr     r6, [r6, #1024]     @ red term, green part
    ldr     r7, [r4, r7, lsl #2] @ blue term, green part
    mov     r8, r7, lsl #16
    mov     r8, r8, asr #16
    mov     r9, r6, lsl #16
    add     r8, r8, r9, asr #16
    add     r8, r5, r8, asr #8  @ green table
    add     r6, r5, r6, asr #16 @ red table
    add     r7, r5, r7, asr #16 @ blue table
    ldrh    r9, [r0], #2        @ upper luma pair
    PAIR
    str     r11, [r2]
    ldrh    r9, [r0, #14]       @ lower luma pair, a row further
    PAIR
    str     r11, [r2, r3]
    add     r2, r2, #4
    subs    lr, lr, #1
    bne     2b

    add     r0, r0, #16         @ past the lower row
    add     r2, r2, r3, lsl #1
    sub     r2, r2, #32         @ two rows down, back to the left
    ldr     ip, [sp]
    cmp     r1, ip
    bne     1b

    add     sp, sp, #4
    pop     {r4-r11, lr}
    bx      lr
    .size jd_convert_2x2_full, . - jd_convert_2x2_full
