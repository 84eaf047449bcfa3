// The picture as the console's screen will show it. The album stores each
// picture as a JPEG stream, and the screen has 5 bits a channel: a preview
// that shows the converted picture itself hides what a low JPEG quality
// and the screen's colours do to it.
#pragma once

#include <QImage>

#include <cstdint>

#include "convert/picture.h"

namespace cartfolio::app {

// The 240x160 screen showing `decoded` (a stored stream as the viewer
// decodes it, at most the screen's size) as the viewer shows it: centred on
// black, each channel cut to the screen's 5 bits c and lit as the screen
// lights them, (c << 3) | (c >> 2).
QImage ScreenImage(const Picture& decoded);

// The same for a converted picture in the screen frame, through the stream
// the album stores for it: encoded by the album's encoder at the stored
// `quality`, then decoded. The converted picture itself stands in when the
// encoder refuses it (it does not for a converted picture).
QImage StoredScreenImage(const Picture& converted, uint32_t quality);

// A channel of 8 bits as the screen shows it.
constexpr uint8_t ScreenChannel(uint8_t c) {
  const int five = c >> 3;
  return static_cast<uint8_t>((five << 3) | (five >> 2));
}

}  // namespace cartfolio::app
