// Probing a picture file before it joins the list. Pure work: it touches no
// list and may run on any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "convert/picture_loader.h"
#include "convert/result.h"
#include "lists/picture_list.h"

namespace cartfolio {

// Whether the viewer decodes this JPEG and shows it right: baseline
// Huffman, 8-bit samples and quantisation tables, one interleaved scan of
// grey or YCbCr (not RGB), luma sampled 1x1, 2x1, 1x2 or 2x2 and chroma 1x1.
bool ViewerDecodes(const JpegTraits& jpeg);
// Whether the viewer's own decoder (the console's code, built for this
// machine) decodes the stream to its last block, as the picture view does
// for a picture that fits the screen.
bool ViewerDecodesStream(std::span<const uint8_t> stream);
// Whether a picture goes into the ROM unchanged: a JPEG the viewer decodes,
// upright as stored (no Exif orientation to apply), at most 240x160, both
// sides multiples of 16; and its stream, `file`, one that the viewer's
// decoder decodes whole and libjpeg decodes without a warning. Damage that
// libjpeg mends or passes over (a missing Huffman table, coded data where
// none belongs) would show on the console as a picture it cannot show.
bool StoresUnchanged(PictureFormat format, const JpegTraits& jpeg, uint32_t width, uint32_t height,
                     std::span<const uint8_t> file);

enum class ProbeDepth {
  Decode,      // decode the whole picture: a file that does not decode is refused
  HeaderOnly,  // read JPEG and PNG headers only; the conversion finds damage later
};

// The file's length, size (of the picture turned upright) and format. An
// error (NotFound, Unreadable, Undecodable) when it is no picture we can add. Header-only probing is for
// callers that convert every picture anyway (sizing and building from the
// command line): each picture is then decoded once, not twice.
Result<PictureProbe> ProbePicture(const std::string& path, ProbeDepth depth = ProbeDepth::Decode);

}  // namespace cartfolio
