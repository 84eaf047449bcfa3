/* The picture view: one picture at a time, fitted or at full size with
 * panning, previous and next, and the slideshow. */
#include "album.h"
#include "input.h"
#include "jpeg_decoder.h"
#include "picture_scale.h"
#include "screens.h"
#include "video.h"

/* Room for the largest picture the album build makes (432x288) at 15 bits;
 * smaller pictures go straight to the screen. */
#define BUFFER_PIXELS (432 * 288)
#define PAN_STEP 4
#define SLIDESHOW_FRAMES 180  /* three seconds a picture */

static uint16_t picture_buffer[BUFFER_PIXELS] __attribute__((section(".bss.ewram")));

/* Decoder state lives in IWRAM, next to the code that uses it most. */
jd_decoder viewer_decoder;

typedef struct view {
  int index;
  int shown;      /* a picture is on screen (not a message) */
  int buffered;   /* larger than the screen: kept in picture_buffer */
  int full_size;  /* buffered picture shown 1:1 rather than fitted */
  int width, height;
  int pan_x, pan_y;
} view;

static const char *failure_text(jd_status status) {
  return status == JD_UNSUPPORTED ? "Unsupported JPEG kind" : "Picture data damaged";
}

static void fail(view *v, const char *reason) {
  v->shown = 0;
  video_message("Cannot show this picture", reason);
}

/* The window of a full-size picture under the pan position; a side shorter
 * than the screen is centred. */
static void copy_window(const view *v) {
  int w = v->width < SCREEN_WIDTH ? v->width : SCREEN_WIDTH;
  int h = v->height < SCREEN_HEIGHT ? v->height : SCREEN_HEIGHT;
  video_copy(picture_buffer + v->pan_y * v->width + v->pan_x, v->width,
             (SCREEN_WIDTH - w) / 2, (SCREEN_HEIGHT - h) / 2, w, h);
}

static void present_buffered(view *v) {
  video_fill(COLOR_BLACK);
  if (v->full_size) {
    copy_window(v);
    return;
  }
  /* Fit inside 240x160 keeping the aspect ratio. */
  int w = SCREEN_WIDTH, h = v->height * SCREEN_WIDTH / v->width;
  if (h > SCREEN_HEIGHT) {
    h = SCREEN_HEIGHT;
    w = v->width * SCREEN_HEIGHT / v->height;
  }
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  uint16_t *dest = VRAM + (SCREEN_HEIGHT - h) / 2 * SCREEN_WIDTH + (SCREEN_WIDTH - w) / 2;
  scale_picture(picture_buffer, v->width, v->height, dest, SCREEN_WIDTH, w, h);
}

static void show(view *v, int index) {
  jd_decoder *d = &viewer_decoder;
  album_stream s;
  v->index = index;
  v->shown = v->buffered = v->full_size = 0;
  if (!album_picture(index, &s)) {
    fail(v, "Picture data damaged");
    return;
  }
  jd_status status = jd_read_header(d, 0, 0, s.data, s.size);
  if (status != JD_OK) {
    fail(v, failure_text(status));
    return;
  }
  v->width = d->width;
  v->height = d->height;
  /* Black at once, so the key press shows even while a large picture decodes. */
  video_fill(COLOR_BLACK);
  if (v->width <= SCREEN_WIDTH && v->height <= SCREEN_HEIGHT) {
    /* Fits: decode straight onto the screen, centred. */
    int x = (SCREEN_WIDTH - v->width) / 2, y = (SCREEN_HEIGHT - v->height) / 2;
    status = jd_decode_rgb555(d, VRAM + y * SCREEN_WIDTH + x, SCREEN_WIDTH);
    if (status != JD_OK) fail(v, failure_text(status));
    else v->shown = 1;
    return;
  }
  if ((uint32_t)v->width * (uint32_t)v->height > BUFFER_PIXELS) {
    fail(v, "Picture too large");
    return;
  }
  status = jd_decode_rgb555(d, picture_buffer, v->width);
  if (status != JD_OK) {
    fail(v, failure_text(status));
    return;
  }
  v->shown = v->buffered = 1;
  v->pan_x = v->width > SCREEN_WIDTH ? (v->width - SCREEN_WIDTH) / 2 : 0;
  v->pan_y = v->height > SCREEN_HEIGHT ? (v->height - SCREEN_HEIGHT) / 2 : 0;
  present_buffered(v);
}

static int wrap(int index, int count) {
  return index < 0 ? count - 1 : index >= count ? 0 : index;
}

static int clamp(int value, int low, int high) {
  return value < low ? low : value > high ? high : value;
}

/* D-pad panning of a full-size picture; true when the view moved. */
static int pan(view *v, uint16_t held) {
  int x = v->pan_x, y = v->pan_y;
  if (held & KEY_LEFT) x -= PAN_STEP;
  if (held & KEY_RIGHT) x += PAN_STEP;
  if (held & KEY_UP) y -= PAN_STEP;
  if (held & KEY_DOWN) y += PAN_STEP;
  x = clamp(x, 0, v->width > SCREEN_WIDTH ? v->width - SCREEN_WIDTH : 0);
  y = clamp(y, 0, v->height > SCREEN_HEIGHT ? v->height - SCREEN_HEIGHT : 0);
  if (x == v->pan_x && y == v->pan_y) return 0;
  v->pan_x = x;
  v->pan_y = y;
  return 1;
}

/* Next picture every few seconds until a key is pressed. */
static void slideshow(view *v, int count) {
  for (;;) {
    for (int frame = 0; frame < SLIDESHOW_FRAMES; frame++) {
      input_next_frame();
      if (input_pressed()) return;
    }
    show(v, wrap(v->index + 1, count));
  }
}

int picture_screen(int index) {
  int count = album_count();
  view v;
  show(&v, index);
  input_reset();

  for (;;) {
    input_next_frame();
    uint16_t pressed = input_pressed();
    int panning = v.buffered && v.full_size;
    if (pressed & KEY_B) return v.index;
    if (pressed & KEY_START) {
      slideshow(&v, count);
      input_reset();
      continue;
    }
    if (pressed & KEY_SELECT && v.buffered) {
      v.full_size = !v.full_size;
      present_buffered(&v);
      continue;
    }
    uint16_t previous = KEY_L | (panning ? 0 : KEY_LEFT);
    uint16_t next = KEY_R | (panning ? 0 : KEY_RIGHT);
    if (input_repeated() & previous) {
      show(&v, wrap(v.index - 1, count));
      input_reset();
    } else if (input_repeated() & next) {
      show(&v, wrap(v.index + 1, count));
      input_reset();
    } else if (panning && pan(&v, input_held())) {
      copy_window(&v);
    }
  }
}

void halt_with_message(const char *line1, const char *line2) {
  video_message(line1, line2);
  for (;;) input_next_frame();
}
