/* The header bytes shared by every thumbnail stream, which the ROM stores
 * without them; the viewer puts them back in front of each thumbnail. */
#ifndef CARTFOLIO_VIEWER_THUMBNAIL_PREFIX_H
#define CARTFOLIO_VIEWER_THUMBNAIL_PREFIX_H

#define THUMBNAIL_PREFIX_SIZE 611

#ifdef __cplusplus
extern "C" {
#endif

extern const unsigned char thumbnail_prefix[THUMBNAIL_PREFIX_SIZE];

#ifdef __cplusplus
}
#endif

#endif
