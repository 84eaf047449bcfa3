// libtiff, opened the first time a TIFF is read rather than at every start:
// it brings seven libraries with it (WebP, Zstandard, LZMA, LERC, JBIG,
// libdeflate), whose loading was a fifth of the command-line program's start
// for pictures that are never TIFFs.
#pragma once

#include <tiffio.h>

#include <string>

namespace cartfolio::decode {

struct TiffLibrary {
  decltype(&TIFFOpenOptionsAlloc) openOptionsAlloc = nullptr;
  decltype(&TIFFOpenOptionsFree) openOptionsFree = nullptr;
  decltype(&TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler = nullptr;
  decltype(&TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler = nullptr;
  decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) setMaxSingleMemAlloc = nullptr;
  decltype(&TIFFClientOpenExt) clientOpen = nullptr;
  decltype(&TIFFClose) close = nullptr;
  decltype(&TIFFGetField) getField = nullptr;
  decltype(&TIFFGetFieldDefaulted) getFieldDefaulted = nullptr;
  decltype(&TIFFSetField) setField = nullptr;
  decltype(&TIFFIsTiled) isTiled = nullptr;
  decltype(&TIFFRGBAImageBegin) rgbaImageBegin = nullptr;
  decltype(&TIFFRGBAImageGet) rgbaImageGet = nullptr;
  decltype(&TIFFRGBAImageEnd) rgbaImageEnd = nullptr;
  std::string error;  // why the library could not be used; empty when it can
};

// The library, loaded once; check `error` before using it.
const TiffLibrary& Tiff();

}  // namespace cartfolio::decode
