#include "convert/decode/tiff_library.h"

#include <dlfcn.h>

namespace cartfolio::decode {

namespace {

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

TiffLibrary Load() {
  TiffLibrary tiff;
  // The version the headers describe, and no other.
  void* handle = ::dlopen(CARTFOLIO_TIFF_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    tiff.error = "TIFF files need " CARTFOLIO_TIFF_SONAME ", which cannot be loaded";
    return tiff;
  }
  const bool found =
      Find(handle, "TIFFOpenOptionsAlloc", tiff.openOptionsAlloc) &&
      Find(handle, "TIFFOpenOptionsFree", tiff.openOptionsFree) &&
      Find(handle, "TIFFOpenOptionsSetErrorHandlerExtR", tiff.setErrorHandler) &&
      Find(handle, "TIFFOpenOptionsSetWarningHandlerExtR", tiff.setWarningHandler) &&
      Find(handle, "TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.setMaxSingleMemAlloc) &&
      Find(handle, "TIFFClientOpenExt", tiff.clientOpen) && Find(handle, "TIFFClose", tiff.close) &&
      Find(handle, "TIFFGetField", tiff.getField) && Find(handle, "TIFFGetFieldDefaulted", tiff.getFieldDefaulted) &&
      Find(handle, "TIFFSetField", tiff.setField) && Find(handle, "TIFFIsTiled", tiff.isTiled) &&
      Find(handle, "TIFFRGBAImageBegin", tiff.rgbaImageBegin) && Find(handle, "TIFFRGBAImageGet", tiff.rgbaImageGet) &&
      Find(handle, "TIFFRGBAImageEnd", tiff.rgbaImageEnd);
  if (!found) tiff.error = "TIFF files need " CARTFOLIO_TIFF_SONAME ", which lacks a function they use";
  return tiff;
}

}  // namespace

const TiffLibrary& Tiff() {
  static const TiffLibrary tiff = Load();
  return tiff;
}

}  // namespace cartfolio::decode
