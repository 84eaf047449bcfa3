// Probing a picture file before it joins the list. Pure work: it touches no
// list and may run on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "convert/picture_loader.h"
#include "convert/small_picture.h"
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

// What adding a picture learns from its one decode: the probe, and when
// asked for, its bytes in the ROM and a small picture of it for the list.
struct AddedPicture {
  PictureProbe probe;
  // The settings the ROM size was measured with; none when it was not.
  std::optional<PictureSettings> measuredWith;
  int64_t romSize = 0;
  SmallPicture thumbnail;
};

// The settings a picture being added will have, from what its headers say
// (its size, format and file size; storeUnchanged is not known yet);
// none when it is not to be measured.
using SettingsForProbe = std::function<std::optional<PictureSettings>(const PictureProbe&)>;

// Probes the file as ProbePicture does (decoding it whole), and from the
// same decode measures its ROM size with the settings `settingsFor` gives
// (as MeasurePicture would for the row) and makes a small picture that
// fits the thumbnail box (none when the box is 0). Pure work, any thread.
Result<AddedPicture> ProbeAndMeasure(const std::string& path, const SettingsForProbe& settingsFor,
                                     int thumbnailWidth = 0, int thumbnailHeight = 0);

// Marks `entry` measured when the added picture was measured with the
// settings the entry has; true when it did.
bool TakeMeasurement(PictureEntry& entry, const AddedPicture& added);

}  // namespace cartfolio
