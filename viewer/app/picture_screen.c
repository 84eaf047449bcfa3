/* The picture view: one picture at a time, fitted or at full size with
 * panning, previous and next, and the slideshow. */
#include "album.h"
#include "input.h"
#include "picture_buffer.h"
#include "picture_counter.h"
#include "picture_scale.h"
#include "screens.h"
#include "shared_decoder.h"
#include "video.h"

#define BUFFER_PIXELS PICTURE_BUFFER_PIXELS
#define PAN_STEP 4
#define SLIDESHOW_FRAMES 180  /* three seconds a picture */

typedef struct view {
  int index;
  album_stream stream;
  int large;      /* larger than the screen: fitted or full size */
  int full_size;  /* shown 1:1 (from picture_buffer) rather than fitted */
  int width, height;
  int pan_x, pan_y;
} view;

static const char *failure_text(jd_status status) {
  return status == JD_UNSUPPORTED ? "Unsupported JPEG kind" : "Picture data damaged";
}

static void fail(view *v, const char *reason) {
  v->large = 0;
  video_message("Cannot show this picture", reason);
}

/* A fresh parse of the stream's header, which decoding consumes. */
static jd_status open_stream(const view *v) {
  return jd_read_header(&viewer_decoder, 0, 0, v->stream.data, v->stream.size);
}

/* The window of a full-size picture under the pan position; a side shorter
 * than the screen is centred. */
static void window_of(const view *v, const uint16_t **pixels, int *x, int *y, int *w, int *h) {
  *w = v->width < CARTFOLIO_SCREEN_WIDTH ? v->width : CARTFOLIO_SCREEN_WIDTH;
  *h = v->height < CARTFOLIO_SCREEN_HEIGHT ? v->height : CARTFOLIO_SCREEN_HEIGHT;
  *x = (CARTFOLIO_SCREEN_WIDTH - *w) / 2;
  *y = (CARTFOLIO_SCREEN_HEIGHT - *h) / 2;
  *pixels = picture_buffer + v->pan_y * v->width + v->pan_x;
}

/* Panning copies right after the frame wait, in the vertical blank. */
static void copy_window(const view *v) {
  const uint16_t *pixels;
  int x, y, w, h;
  window_of(v, &pixels, &x, &y, &w, &h);
  video_copy(pixels, v->width, x, y, w, h);
}

/* A finished picture onto the screen at once, black around it. The copy
 * starts in a vertical blank, so that it runs ahead of the display all the
 * way down; the one under way serves when enough of it is left (the black
 * fill must be done before the display starts again), else the next. */
static void present(const uint16_t *pixels, int stride, int x, int y, int w, int h) {
  int fill = w < CARTFOLIO_SCREEN_WIDTH || h < CARTFOLIO_SCREEN_HEIGHT;
  if (!video_in_vblank(fill ? VIDEO_FILL_LINES : 1)) wait_for_vblank();
  if (fill) video_fill(COLOR_BLACK);
  video_copy(pixels, stride, x, y, w, h);
}

/* Every picture is decoded (and fitted) off screen in picture_buffer and
 * then presented: the old picture stays whole until the new one is. The two
 * views of a large picture below start where open_stream left the decoder:
 * show reads the header once for the picture's size and goes on from there,
 * and only a switch between the views reads it again. */

static void show_full_size(view *v) {
  jd_status status = jd_decode_rgb555(&viewer_decoder, picture_buffer, v->width);
  if (status != JD_OK) {
    fail(v, failure_text(status));
    return;
  }
  const uint16_t *pixels;
  int x, y, w, h;
  window_of(v, &pixels, &x, &y, &w, &h);
  present(pixels, v->width, x, y, w, h);
}

/* Fitted inside 240x160 with the aspect ratio kept. A picture at least
 * about twice the fitted size (the 432x288 frame) is decoded at half size,
 * four times less work, and brought to the fitted size from there. */
static void show_fitted(view *v) {
  int w = CARTFOLIO_SCREEN_WIDTH, h = v->height * CARTFOLIO_SCREEN_WIDTH / v->width;
  if (h > CARTFOLIO_SCREEN_HEIGHT) {
    h = CARTFOLIO_SCREEN_HEIGHT;
    w = v->width * CARTFOLIO_SCREEN_HEIGHT / v->height;
  }
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  int half_w = (v->width + 1) / 2, half_h = (v->height + 1) / 2;
  /* Half size must shrink, or enlarge a little, on both axes at once. */
  int half = (half_w >= w && half_h >= h) ||
             (half_w <= w && half_h <= h && half_w >= w * 7 / 8 && half_h >= h * 7 / 8);
  int source_w = half ? half_w : v->width, source_h = half ? half_h : v->height;

  jd_status status = half ? jd_decode_half_rgb555(&viewer_decoder, picture_buffer, source_w)
                          : jd_decode_rgb555(&viewer_decoder, picture_buffer, source_w);
  if (status != JD_OK) {
    fail(v, failure_text(status));
    return;
  }
  int x = (CARTFOLIO_SCREEN_WIDTH - w) / 2, y = (CARTFOLIO_SCREEN_HEIGHT - h) / 2;
  if (source_w == w && source_h == h) {
    present(picture_buffer, source_w, x, y, w, h);
    return;
  }
  /* The fitted picture goes to the end of the buffer, past the decoded one
   * (the half-size decode of the 432x288 frame leaves room to spare). */
  uint16_t *fitted = picture_buffer + BUFFER_PIXELS - w * h;
  int room = source_w * source_h <= BUFFER_PIXELS - w * h;
  uint16_t *dest = room ? fitted : VRAM + y * CARTFOLIO_SCREEN_WIDTH + x;
  int dest_stride = room ? w : CARTFOLIO_SCREEN_WIDTH;
  if (!room) video_fill(COLOR_BLACK);  /* drawn on screen as it goes, then */
  if (source_w >= w && source_h >= h) shrink_picture(picture_buffer, source_w, source_h, dest, dest_stride, w, h);
  else enlarge_picture(picture_buffer, source_w, source_h, dest, dest_stride, w, h);
  if (room) present(fitted, w, x, y, w, h);
}

static void draw_picture(view *v, int index);

/* The new place in the album shows at once, over the old picture, as the
 * answer to the key; then the picture, then the place again over it for a
 * moment. */
static void show(view *v, int index) {
  int count = album_count();
  counter_forget();
  counter_show(index, count);
  draw_picture(v, index);
  counter_forget();
  counter_show(index, count);
}

static void draw_picture(view *v, int index) {
  v->index = index;
  v->large = v->full_size = 0;
  if (!album_picture(index, &v->stream)) {
    fail(v, "Picture data damaged");
    return;
  }
  jd_status status = open_stream(v);
  if (status != JD_OK) {
    fail(v, failure_text(status));
    return;
  }
  v->width = viewer_decoder.width;
  v->height = viewer_decoder.height;
  if (v->width <= CARTFOLIO_SCREEN_WIDTH && v->height <= CARTFOLIO_SCREEN_HEIGHT) {
    /* Fits: decoded as it is, then centred. Rows start on words (an even
     * stride), so that the decoder can write pixels in pairs. */
    int stride = (v->width + 1) & ~1;
    status = jd_decode_rgb555(&viewer_decoder, picture_buffer, stride);
    if (status != JD_OK) {
      fail(v, failure_text(status));
      return;
    }
    present(picture_buffer, stride, (CARTFOLIO_SCREEN_WIDTH - v->width) / 2, (CARTFOLIO_SCREEN_HEIGHT - v->height) / 2, v->width,
            v->height);
    return;
  }
  if ((uint32_t)v->width * (uint32_t)v->height > BUFFER_PIXELS) {
    fail(v, "Picture too large");
    return;
  }
  v->large = 1;
  v->pan_x = v->width > CARTFOLIO_SCREEN_WIDTH ? (v->width - CARTFOLIO_SCREEN_WIDTH) / 2 : 0;
  v->pan_y = v->height > CARTFOLIO_SCREEN_HEIGHT ? (v->height - CARTFOLIO_SCREEN_HEIGHT) / 2 : 0;
  show_fitted(v);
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
  if (held & CARTFOLIO_KEY_LEFT) x -= PAN_STEP;
  if (held & CARTFOLIO_KEY_RIGHT) x += PAN_STEP;
  if (held & CARTFOLIO_KEY_UP) y -= PAN_STEP;
  if (held & CARTFOLIO_KEY_DOWN) y += PAN_STEP;
  x = clamp(x, 0, v->width > CARTFOLIO_SCREEN_WIDTH ? v->width - CARTFOLIO_SCREEN_WIDTH : 0);
  y = clamp(y, 0, v->height > CARTFOLIO_SCREEN_HEIGHT ? v->height - CARTFOLIO_SCREEN_HEIGHT : 0);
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
      counter_tick();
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
    counter_tick();
    uint16_t pressed = input_pressed();
    int panning = v.large && v.full_size;
    if (pressed & CARTFOLIO_KEY_B) {
      counter_forget();
      return v.index;
    }
    if (pressed & CARTFOLIO_KEY_START) {
      slideshow(&v, count);
      input_reset();
      continue;
    }
    if (pressed & CARTFOLIO_KEY_SELECT && v.large) {
      counter_forget();
      v.full_size = !v.full_size;
      jd_status status = open_stream(&v);
      if (status != JD_OK) fail(&v, failure_text(status));
      else if (v.full_size) show_full_size(&v);
      else show_fitted(&v);
      input_reset();
      continue;
    }
    uint16_t previous = CARTFOLIO_KEY_L | (panning ? 0 : CARTFOLIO_KEY_LEFT);
    uint16_t next = CARTFOLIO_KEY_R | (panning ? 0 : CARTFOLIO_KEY_RIGHT);
    if (input_repeated() & previous) {
      show(&v, wrap(v.index - 1, count));
      input_reset();
    } else if (input_repeated() & next) {
      show(&v, wrap(v.index + 1, count));
      input_reset();
    } else if (panning && pan(&v, input_held())) {
      counter_forget();
      copy_window(&v);
    }
  }
}

void halt_with_message(const char *line1, const char *line2) {
  video_message(line1, line2);
  for (;;) input_next_frame();
}
