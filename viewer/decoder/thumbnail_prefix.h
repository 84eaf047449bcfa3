/* The header bytes shared by every thumbnail stream, which the ROM stores
 * without them; the viewer puts them back in front of each thumbnail. */
#ifndef CARTFOLIO_VIEWER_THUMBNAIL_PREFIX_H
#define CARTFOLIO_VIEWER_THUMBNAIL_PREFIX_H

#include "rom/album_layout.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const unsigned char thumbnail_prefix[CARTFOLIO_THUMBNAIL_PREFIX_BYTES];

#ifdef __cplusplus
}
#endif

#endif
