/* The viewer's start: fast cartridge access, the screen, the password when
 * the album has one, then the grid and the picture view in turn. */
#include "album.h"
#include "hardware.h"
#include "input.h"
#include "screens.h"
#include "shared_decoder.h"
#include "video.h"

jd_decoder viewer_decoder;

int main(void) {
  REG_WAITCNT = WAITCNT_FAST_ROM;
  video_init();
  jd_init(&viewer_decoder);
  input_init();
  input_reset();

  if (album_has_password()) password_screen();

  int count = album_count();
  if (count < 0) halt_with_message("Album data damaged", 0);
  if (count == 0) halt_with_message("No pictures in this album", 0);

  int index = 0;
  for (;;) {
    index = grid_screen(index);
    index = picture_screen(index);
  }
}
