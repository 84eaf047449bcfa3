/* The thumbnail grid: three rows of three, the title and the page number. */
#include "album.h"
#include "input.h"
#include "picture_scale.h"
#include "screens.h"
#include "shared_decoder.h"
#include "text_format.h"
#include "thumbnail_prefix.h"
#include "video.h"

#define GRID_COLUMNS 3
#define GRID_ROWS 3
#define PER_PAGE (GRID_COLUMNS * GRID_ROWS)
#define GRID_X 12
#define GRID_Y 18
#define PITCH_X 76
#define PITCH_Y 46
#define CURSOR_MARGIN 3
/* A thumbnail to be fitted decodes into spare video memory: no wait
 * states, unlike EWRAM. */
#define THUMBNAIL_SCRATCH VIDEO_SPARE
_Static_assert(CARTFOLIO_THUMBNAIL_WIDTH * CARTFOLIO_THUMBNAIL_HEIGHT <= VIDEO_SPARE_PIXELS, "room for a thumbnail");

static int cell_x(int slot) { return GRID_X + (slot % GRID_COLUMNS) * PITCH_X; }
static int cell_y(int slot) { return GRID_Y + (slot / GRID_COLUMNS) * PITCH_Y; }

static void draw_placeholder(int x, int y) {
  video_fill_rect(x, y, CARTFOLIO_THUMBNAIL_WIDTH, CARTFOLIO_THUMBNAIL_HEIGHT, COLOR_PANEL);
  video_text(x + CARTFOLIO_THUMBNAIL_WIDTH / 2 - 2, y + CARTFOLIO_THUMBNAIL_HEIGHT / 2 - 3, "?", COLOR_DIM, 1);
}

/* The w x h box with the proportions of a pw x ph picture that fits
 * inside max_w x max_h, touching two of its sides. */
static void fit_inside(int32_t pw, int32_t ph, int max_w, int max_h, int *w, int *h) {
  if (pw * max_h >= ph * max_w) {
    *w = max_w;
    *h = (int)((ph * max_w + pw / 2) / pw);
  } else {
    *h = max_h;
    *w = (int)((pw * max_h + ph / 2) / ph);
  }
  if (*w < 1) *w = 1;
  if (*h < 1) *h = 1;
}

/* The album keeps every thumbnail squeezed to 64x40, whatever the shape of
 * its picture; the picture's own frame header says what that shape was, and
 * the thumbnail is brought back to it inside its cell. A picture whose
 * header cannot be read keeps the thumbnail as stored. */
static void draw_thumbnail(int index, int slot) {
  int x = cell_x(slot), y = cell_y(slot);
  album_stream thumbnail, picture;
  jd_decoder *d = &viewer_decoder;
  if (!album_thumbnail(index, &thumbnail) ||
      jd_read_header(d, thumbnail_prefix, CARTFOLIO_THUMBNAIL_PREFIX_BYTES, thumbnail.data, thumbnail.size) != JD_OK ||
      d->width > CARTFOLIO_THUMBNAIL_WIDTH || d->height > CARTFOLIO_THUMBNAIL_HEIGHT) {
    draw_placeholder(x, y);
    return;
  }
  int32_t stored_w = d->width, stored_h = d->height;
  int32_t picture_w = stored_w, picture_h = stored_h;
  if (album_picture(index, &picture) &&
      jd_frame_size(picture.data, picture.size, &picture_w, &picture_h) != JD_OK) {
    picture_w = stored_w;
    picture_h = stored_h;
  }
  int w, h;
  fit_inside(picture_w, picture_h, stored_w, stored_h, &w, &h);
  if (w == stored_w && h == stored_h) {
    x += (CARTFOLIO_THUMBNAIL_WIDTH - w) / 2;
    y += (CARTFOLIO_THUMBNAIL_HEIGHT - h) / 2;
    if (jd_decode_rgb555(d, VRAM + y * CARTFOLIO_SCREEN_WIDTH + x, CARTFOLIO_SCREEN_WIDTH) != JD_OK)
      draw_placeholder(cell_x(slot), cell_y(slot));
    return;
  }
  if (jd_decode_rgb555(d, THUMBNAIL_SCRATCH, stored_w) != JD_OK) {
    draw_placeholder(x, y);
    return;
  }
  int left = (CARTFOLIO_THUMBNAIL_WIDTH - w) / 2, top = (CARTFOLIO_THUMBNAIL_HEIGHT - h) / 2;
  if (!average_picture(THUMBNAIL_SCRATCH, stored_w, stored_h, VRAM + (y + top) * CARTFOLIO_SCREEN_WIDTH + x + left,
                       CARTFOLIO_SCREEN_WIDTH, w, h)) {
    video_copy(THUMBNAIL_SCRATCH, stored_w, x, y, stored_w, stored_h);
    return;
  }
  /* The cell's background beside the picture. */
  video_fill_rect(x, y, CARTFOLIO_THUMBNAIL_WIDTH, top, COLOR_PANEL);
  video_fill_rect(x, y + top + h, CARTFOLIO_THUMBNAIL_WIDTH, CARTFOLIO_THUMBNAIL_HEIGHT - top - h, COLOR_PANEL);
  video_fill_rect(x, y + top, left, h, COLOR_PANEL);
  video_fill_rect(x + left + w, y + top, CARTFOLIO_THUMBNAIL_WIDTH - left - w, h, COLOR_PANEL);
}

static void draw_cursor(int slot, uint16_t color) {
  video_frame_rect(cell_x(slot) - CURSOR_MARGIN, cell_y(slot) - CURSOR_MARGIN,
                   CARTFOLIO_THUMBNAIL_WIDTH + 2 * CURSOR_MARGIN, CARTFOLIO_THUMBNAIL_HEIGHT + 2 * CURSOR_MARGIN, 2, color);
}

static void draw_page(int page, int count) {
  int pages = (count + PER_PAGE - 1) / PER_PAGE;
  char title[CARTFOLIO_TITLE_BYTES + 1];
  album_title(title);
  video_fill(COLOR_BACKGROUND);
  video_text(4, 4, title[0] ? title : "Cartfolio", COLOR_WHITE, 1);
  char label[24];
  char *end = append_text(label, "Page ");
  end = append_number(end, (unsigned)page + 1);
  end = append_text(end, "/");
  append_number(end, (unsigned)pages);
  video_text(CARTFOLIO_SCREEN_WIDTH - 4 - video_text_width(label, 1), 4, label, COLOR_DIM, 1);
  for (int slot = 0; slot < PER_PAGE && page * PER_PAGE + slot < count; slot++)
    draw_thumbnail(page * PER_PAGE + slot, slot);
}

static int clamp_index(int index, int count) {
  return index < 0 ? 0 : index >= count ? count - 1 : index;
}

int grid_screen(int index) {
  int count = album_count();
  index = clamp_index(index, count);
  int page = index / PER_PAGE;
  int pages = (count + PER_PAGE - 1) / PER_PAGE;
  draw_page(page, count);
  draw_cursor(index % PER_PAGE, COLOR_HIGHLIGHT);
  input_reset();

  for (;;) {
    input_next_frame();
    uint16_t keys = input_repeated();
    int next = index;
    if (keys & CARTFOLIO_KEY_LEFT) next -= 1;
    if (keys & CARTFOLIO_KEY_RIGHT) next += 1;
    if (keys & CARTFOLIO_KEY_UP) next -= GRID_COLUMNS;
    if (keys & CARTFOLIO_KEY_DOWN) next += GRID_COLUMNS;
    /* L/R repeat while held, like the D-pad, and wrap around the album as
     * the picture view does; the cursor keeps its slot where the page has
     * one. */
    if (keys & (CARTFOLIO_KEY_L | CARTFOLIO_KEY_R) && pages > 1) {
      int turned = page + ((keys & CARTFOLIO_KEY_R) ? 1 : pages - 1);
      if (turned >= pages) turned -= pages;
      next = clamp_index(turned * PER_PAGE + index % PER_PAGE, count);
    }
    /* A move off the grid's edge stays put rather than wrapping. */
    if (next < 0 || next >= count) next = index;
    if (next != index) {
      if (next / PER_PAGE != page) {
        page = next / PER_PAGE;
        draw_page(page, count);
      } else {
        draw_cursor(index % PER_PAGE, COLOR_BACKGROUND);
      }
      index = next;
      draw_cursor(index % PER_PAGE, COLOR_HIGHLIGHT);
    }
    if (input_pressed() & CARTFOLIO_KEY_A) return index;
  }
}
