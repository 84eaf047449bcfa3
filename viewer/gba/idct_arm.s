@ The inverse DCT of every block that is not flat, as ARM code for the
@ console: the same arithmetic as the C version in decoder/jpeg_idct.c (AAN
@ factorisation, 10-bit constants, coefficients with 5 fraction bits),
@ written by hand so that the eight values of a pass stay in registers,
@ columns and rows load with one LDM each and the block clears with STMs.
@ Only the columns up to the last one holding coefficients are transformed:
@ one, four or all eight. With four, the row transform knows its inputs
@ 4..7 are zero; with one, every row is flat. The C version stays for the
@ host and for flat blocks.
@
@ void jd_idct_arm(int32_t *block, uint8_t *out, int32_t stride,
@                  int32_t last_column)
@   block: 64 coefficients column by column (see jd_decode_block),
@   followed by 64 words of work space, rows in natural order; left all
@   zero. out: 8x8 samples, word aligned, stride in bytes.
@   last_column: 0..7, the highest column holding a coefficient.

    .section .iwram_code, "ax", %progbits
    .arm
    .align 2
    .global jd_idct_arm
    .type jd_idct_arm, %function

@ Stack frame while the block is transformed.
    .equ STRIDE, 0
    .equ WORK_END, 4     @ past the last work row
    .equ OUT, 8
    .equ BLOCK, 12
    .equ LAST_COLUMN, 16
    .equ FRAME, 20

@ The AAN butterfly on r1..r8 (inputs 0..7), constants in r10 (sqrt 2),
@ r11 (2 cos pi/8) and r12 (2 (cos pi/8 + cos 3pi/8)); the fourth,
@ 2 (cos pi/8 - cos 3pi/8) = 1108 / 1024, is 277 / 256, three additions.
@ Leaves e0 r7, e1 r5, e2 r1, e3 r9 and o7 r4, o6 r6, o5 r3, o4 r2; r8 free.
.macro BUTTERFLY
    add     r9, r1, r5          @ t10 = i0 + i4
    sub     r1, r1, r5          @ t11 = i0 - i4
    add     r5, r3, r7          @ t13 = i2 + i6
    sub     r3, r3, r7
    mul     r3, r10, r3
    rsb     r3, r5, r3, asr #10 @ t12 = (i2 - i6) sqrt 2 - t13
    add     r7, r9, r5          @ e0 = t10 + t13
    sub     r9, r9, r5          @ e3 = t10 - t13
    add     r5, r1, r3          @ e1 = t11 + t12
    sub     r1, r1, r3          @ e2 = t11 - t12
    add     r3, r6, r4          @ z13 = i5 + i3
    sub     r6, r6, r4          @ z10 = i5 - i3
    add     r4, r2, r8          @ z11 = i1 + i7
    sub     r2, r2, r8          @ z12 = i1 - i7
    add     r8, r2, r2, lsl #2
    add     r8, r8, r2, lsl #4
    add     r8, r8, r2, lsl #8  @ 277 z12
    add     r4, r4, r3          @ o7 = z11 + z13
    sub     r3, r4, r3, lsl #1
    mul     r3, r10, r3
    mov     r3, r3, asr #10     @ o11 = (z11 - z13) sqrt 2
    add     r2, r6, r2
    mul     r2, r11, r2
    mov     r2, r2, asr #10     @ z5 = (z10 + z12) 2 cos pi/8
    rsb     r8, r2, r8, asr #8  @ o10 = z12 c - z5
    mul     r6, r12, r6
    sub     r6, r2, r6, asr #10 @ o12 = z5 - z10 c
    sub     r6, r6, r4          @ o6 = o12 - o7
    sub     r3, r3, r6          @ o5 = o11 - o6
    add     r2, r8, r3          @ o4 = o10 + o5
.endm

@ The same with inputs 4..7 zero, from r1..r4; the same outputs.
.macro HALF_BUTTERFLY
    mul     r5, r10, r3
    rsb     r5, r3, r5, asr #10 @ t12 = i2 sqrt 2 - t13, t13 = i2
    add     r7, r1, r3          @ e0 = t10 + t13, t10 = t11 = i0
    sub     r9, r1, r3          @ e3 = t10 - t13
    add     r8, r1, r5
    sub     r1, r1, r5          @ e2 = t11 - t12
    mov     r5, r8              @ e1 = t11 + t12
    sub     r3, r2, r4          @ z11 - z13 = z10 + z12, z11 = z12 = i1, z13 = i3
    add     r4, r2, r4          @ o7 = z11 + z13
    sub     r6, r3, r2          @ z10 = -i3
    add     r8, r2, r2, lsl #2
    add     r8, r8, r2, lsl #4
    add     r8, r8, r2, lsl #8  @ 277 z12
    mul     r2, r10, r3         @ o11, before its shift
    mul     r3, r11, r3
    mov     r3, r3, asr #10     @ z5
    rsb     r8, r3, r8, asr #8  @ o10 = z12 c - z5
    mul     r6, r12, r6
    sub     r6, r3, r6, asr #10 @ o12 = z5 - z10 c
    sub     r6, r6, r4          @ o6 = o12 - o7
    rsb     r3, r6, r2, asr #10 @ o5 = o11 - o6
    add     r2, r8, r3          @ o4 = o10 + o5
.endm

@ Clamp to 0..255 after the output shift (5 fraction bits and the factor 8
@ of the two passes; the rounding bias and the level shift are already in).
.macro CLAMP reg
    cmp     \reg, #0
    movlt   \reg, #0
    cmp     \reg, #255
    movgt   \reg, #255
.endm

@ The next block must start from zero: clears the first `count` columns of
@ this one, those that held coefficients, eight words an STM. Unrolled, since
@ a loop's test and branch would cost about as much as the stores.
.macro CLEAR_COLUMNS count
    ldr     r0, [sp, #BLOCK]
    mov     r1, #0
    mov     r2, #0
    mov     r3, #0
    mov     r4, #0
    mov     r5, #0
    mov     r6, #0
    mov     r7, #0
    mov     r8, #0
    .rept   \count
    stmia   r0!, {r1-r8}
    .endr
.endm

@ A row's eight samples from the butterfly's outputs, stored at lr, which
@ moves on by a row; the flags tell whether the work rows are done.
.macro ROW_OUT
    add     r8, r7, r4          @ v0
    sub     r7, r7, r4          @ v7
    add     r4, r5, r6          @ v1
    sub     r5, r5, r6          @ v6
    add     r6, r1, r3          @ v2
    sub     r1, r1, r3          @ v5
    add     r3, r9, r2          @ v4
    sub     r9, r9, r2          @ v3
    mov     r8, r8, asr #8
    mov     r4, r4, asr #8
    mov     r6, r6, asr #8
    mov     r9, r9, asr #8
    mov     r3, r3, asr #8
    mov     r1, r1, asr #8
    mov     r5, r5, asr #8
    mov     r7, r7, asr #8
    @ Samples outside 0..255 are rare: one test for the row.
    orr     r2, r8, r4
    orr     r2, r2, r6
    orr     r2, r2, r9
    orr     r2, r2, r3
    orr     r2, r2, r1
    orr     r2, r2, r5
    orr     r2, r2, r7
    bics    r2, r2, #255
    beq     1f
    CLAMP   r8
    CLAMP   r4
    CLAMP   r6
    CLAMP   r9
    CLAMP   r3
    CLAMP   r1
    CLAMP   r5
    CLAMP   r7
1:
    orr     r2, r8, r4, lsl #8
    orr     r2, r2, r6, lsl #16
    orr     r2, r2, r9, lsl #24
    orr     r3, r3, r1, lsl #8
    orr     r3, r3, r5, lsl #16
    orr     r3, r3, r7, lsl #24
    ldmia   sp, {r5, r6}        @ stride, work end
    stmia   lr, {r2, r3}
    add     lr, lr, r5
    cmp     r0, r6
.endm

jd_idct_arm:
    push    {r4-r11, lr}
    sub     sp, sp, #FRAME
    str     r1, [sp, #OUT]
    str     r2, [sp, #STRIDE]
    add     r9, r0, #512
    str     r9, [sp, #WORK_END]
    str     r0, [sp, #BLOCK]
    str     r3, [sp, #LAST_COLUMN]
    @ Every output contains the DC term once, unscaled: adding the rounding
    @ half and the level shift of 128 there adds them to all 64 samples.
    ldr     r9, [r0]
    add     r9, r9, #0x8000
    add     r9, r9, #0x80
    str     r9, [r0]

    ldr     r10, =1448
    ldr     r11, =1892
    ldr     r12, =2676

    @ Columns to transform: 1, 4 or 8. Those past the last one holding
    @ coefficients are zero; a transform of four inputs reads four. They are
    @ taken from the last down, r0 past the column in the block, lr past it
    @ in the first work row; column 0 is done when lr - r0 is 256.
    cmp     r3, #4
    movge   r9, #8
    movlt   r9, #4
    cmp     r3, #0
    moveq   r9, #1
    add     r0, r0, r9, lsl #5
    add     lr, r0, #256
    sub     lr, lr, r9, lsl #5
    add     lr, lr, r9, lsl #2

1:  ldmdb   r0!, {r1-r8}
    sub     lr, lr, #4
    orr     r9, r2, r3
    orr     r9, r9, r4
    orr     r9, r9, r5
    orr     r9, r9, r6
    orr     r9, r9, r7
    orrs    r9, r9, r8
    beq     2f
    BUTTERFLY
    add     r8, r7, r4
    str     r8, [lr]            @ row 0: e0 + o7
    sub     r8, r7, r4
    str     r8, [lr, #224]      @ row 7: e0 - o7
    add     r8, r5, r6
    str     r8, [lr, #32]       @ row 1: e1 + o6
    sub     r8, r5, r6
    str     r8, [lr, #192]      @ row 6: e1 - o6
    add     r8, r1, r3
    str     r8, [lr, #64]       @ row 2: e2 + o5
    sub     r8, r1, r3
    str     r8, [lr, #160]      @ row 5: e2 - o5
    add     r8, r9, r2
    str     r8, [lr, #128]      @ row 4: e3 + o4
    sub     r8, r9, r2
    str     r8, [lr, #96]       @ row 3: e3 - o4
    sub     r9, lr, r0
    cmp     r9, #256
    bne     1b
    b       3f
2:  str     r1, [lr]            @ DC only: the column is flat
    str     r1, [lr, #32]
    str     r1, [lr, #64]
    str     r1, [lr, #96]
    str     r1, [lr, #128]
    str     r1, [lr, #160]
    str     r1, [lr, #192]
    str     r1, [lr, #224]
    sub     r9, lr, r0
    cmp     r9, #256
    bne     1b
3:
    @ Rows: r0 walks the work rows, lr the output.
    ldr     r0, [sp, #BLOCK]
    add     r0, r0, #256
    ldr     lr, [sp, #OUT]
    ldr     r3, [sp, #LAST_COLUMN]
    cmp     r3, #4
    blt     5f

4:  ldmia   r0!, {r1-r8}
    BUTTERFLY
    ROW_OUT
    bne     4b

    CLEAR_COLUMNS 8
    b       9f

5:  cmp     r3, #0
    beq     7f
6:  ldmia   r0, {r1-r4}
    add     r0, r0, #32
    HALF_BUTTERFLY
    ROW_OUT
    bne     6b

    CLEAR_COLUMNS 4             @ coefficients lie in columns 0..3 only
    b       9f

    @ Only column 0 holds coefficients: every row is flat.
7:  ldmia   sp, {r5, r6}        @ stride, work end
8:  ldr     r1, [r0], #32
    mov     r1, r1, asr #8
    CLAMP   r1
    orr     r1, r1, r1, lsl #8
    orr     r1, r1, r1, lsl #16
    str     r1, [lr]
    str     r1, [lr, #4]
    add     lr, lr, r5
    cmp     r0, r6
    bne     8b
    CLEAR_COLUMNS 1

9:  add     sp, sp, #FRAME
    pop     {r4-r11, lr}
    bx      lr
    .pool
    .size jd_idct_arm, . - jd_idct_arm
