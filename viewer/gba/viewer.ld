/* Memory map of the viewer: code and constants in the cartridge ROM (which
 * the picture table follows at 48 KiB), the hot loops and small data in the
 * 32 KiB IWRAM below the stacks, the picture buffer and the heap in the
 * 256 KiB EWRAM. */
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
  rom   (rx)  : ORIGIN = 0x08000000, LENGTH = 48K
  iwram (rwx) : ORIGIN = 0x03000000, LENGTH = 0x7000
  ewram (rw)  : ORIGIN = 0x02000000, LENGTH = 256K
}

/* The system-mode stack grows down from here into the last 3.75 KiB of
 * IWRAM; the top 256 bytes belong to the BIOS and the IRQ stack. */
__sp_usr = 0x03007F00;
__sp_irq = 0x03007FA0;
__ewram_end = 0x02040000;

SECTIONS {
  .text : {
    KEEP(*(.crt0))
    *(.text .text.*)
    *(.glue_7 .glue_7t .vfp11_veneer .v4_bx)
    *(.rodata .rodata.*)
    . = ALIGN(4);
  } > rom

  .ARM.exidx : { *(.ARM.exidx* .gnu.linkonce.armexidx.*) } > rom

  .iwram : {
    __iwram_start = .;
    *(.iwram_code .iwram_code.*)
    *(.iwram_rodata .iwram_rodata.*)
    *(.data .data.*)
    . = ALIGN(4);
    __iwram_end = .;
  } > iwram AT > rom
  __iwram_load = LOADADDR(.iwram);

  /* Large buffers marked for EWRAM, before the IWRAM .bss rule would take
   * them: zeroed ones, then ones that start-up leaves uncleared. */
  .ewram_bss (NOLOAD) : {
    __ewram_bss_start = .;
    *(.bss.ewram .bss.ewram.*)
    . = ALIGN(4);
    __ewram_bss_end = .;
    *(.noinit.ewram .noinit.ewram.*)
    . = ALIGN(4);
    end = .;  /* the heap starts here */
  } > ewram

  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  } > iwram

  /DISCARD/ : { *(.comment .note.* .ARM.attributes) }
}
