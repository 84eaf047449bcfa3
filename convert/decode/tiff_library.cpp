/*
 * Opens the libtiff shared object and looks up by name the functions that the TIFF code calls,
 * gathering them in one table. A failure at either step ends up as text in the table's error
 * rather than as an exception or an exit.
 */
#include "convert/decode/tiff_library.h"

#include <dlfcn.h>

#include "base/library_function.h"

namespace cartfolio::decode {

namespace {

TiffLibrary Load() {
  TiffLibrary tiff;
  // The version the headers describe, and no other.
  void* handle = ::dlopen(CARTFOLIO_TIFF_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    tiff.error = "TIFF files need " CARTFOLIO_TIFF_SONAME " (Debian package " CARTFOLIO_TIFF_PACKAGE
                 "), which cannot be loaded";
    return tiff;
  }
  // The chain stops at the first name that is not found, so the pointers after it stay null: one
  // missing function makes the whole table unusable.
  const bool found =
      FindFunction(handle, "TIFFOpenOptionsAlloc", tiff.openOptionsAlloc) &&
      FindFunction(handle, "TIFFOpenOptionsFree", tiff.openOptionsFree) &&
      FindFunction(handle, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.setErrorHandler) &&
      FindFunction(handle, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.setWarningHandler) &&
      FindFunction(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.setMaxSingleMemAlloc) &&
      FindFunction(handle, "TIFFClientOpenExt", tiff.clientOpen) && FindFunction(handle, "TIFFClose", tiff.close) &&
      FindFunction(handle, "TIFFGetField", tiff.getField) && FindFunction(handle, "TIFFGetFieldDefaulted", tiff.getFieldDefaulted) &&
      FindFunction(handle, "TIFFSetField", tiff.setField) && FindFunction(handle, "TIFFIsTiled", tiff.isTiled) &&
      FindFunction(handle, "TIFFRGBAImageBegin", tiff.rgbaImageBegin) && FindFunction(handle, "TIFFRGBAImageGet", tiff.rgbaImageGet) &&
      FindFunction(handle, "TIFFRGBAImageEnd", tiff.rgbaImageEnd);
  if (!found) tiff.error = "TIFF files need " CARTFOLIO_TIFF_SONAME ", which lacks a function they use";
  // The handle stays open, since the stored pointers are valid only while the library remains
  // loaded.
  return tiff;
}

}  // namespace

const TiffLibrary& Tiff() {
  // Initialised once even when several threads arrive together; a failed load is kept too and not
  // tried again.
  static const TiffLibrary tiff = Load();
  return tiff;
}

}  // namespace cartfolio::decode
