// The colours of the handheld console the program draws as its emblem, in
// the icons and in the About picture: an indigo body, a dark screen bezel,
// and a summer landscape on the screen. One palette keeps both drawings the
// same console.
#pragma once

#include <QColor>

namespace cartfolio::icons {

inline const QColor kBodyLight(0x74, 0x68, 0xe0);
inline const QColor kBody(0x56, 0x48, 0xc8);
inline const QColor kBodyDark(0x40, 0x33, 0xa8);
inline const QColor kOutline(0x22, 0x1a, 0x5c);
inline const QColor kBezel(0x34, 0x33, 0x42);
inline const QColor kControls(0x26, 0x24, 0x33);
inline const QColor kShoulder(0xb4, 0xb0, 0xc8);
// Light buttons stand apart from the dark bezel and outline even where a
// small size leaves no pixel of body between them.
inline const QColor kButtons(0xe2, 0xde, 0xf2);
inline const QColor kSkyTop(0x5c, 0xb0, 0xf0);
inline const QColor kSkyLow(0xc4, 0xe8, 0xff);
inline const QColor kSun(0xff, 0xcc, 0x2a);
inline const QColor kMountain(0x2f, 0x80, 0x5a);
inline const QColor kSnow(0xf4, 0xf8, 0xff);
inline const QColor kHill(0x5c, 0xbf, 0x3c);
inline const QColor kCloud(0xff, 0xff, 0xff);

}  // namespace cartfolio::icons
