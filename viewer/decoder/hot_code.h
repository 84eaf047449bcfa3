/* Placement of the decoder's inner loops. On the console they run as ARM
 * code from IWRAM (32-bit bus, no wait states), which is several times faster
 * than Thumb code fetched from the cartridge; ROM code reaches them through
 * long calls because IWRAM lies outside the reach of a BL instruction.
 * Zero-initialised data is in IWRAM anyway; HOT_CONST moves constant tables
 * there from ROM. On the host the markers vanish so the same source builds
 * for the unit tests. */
#ifndef CARTFOLIO_VIEWER_HOT_CODE_H
#define CARTFOLIO_VIEWER_HOT_CODE_H

#if defined(__arm__) && !defined(__linux__)
#define HOT_CODE __attribute__((section(".iwram_code"), target("arm"), noinline))
#define HOT_CALL __attribute__((long_call))
#define HOT_CONST __attribute__((section(".iwram_rodata")))
#else
#define HOT_CODE
#define HOT_CALL
#define HOT_CONST
#endif

/* Helpers of the hot loops are inlined into them, so they run from IWRAM too. */
#define ALWAYS_INLINE static inline __attribute__((always_inline))

#endif
