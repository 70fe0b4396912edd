/*
 * Binds the board library at run time and forwards calls to its two entry points. Each public call
 * first goes through EnsureLoaded, which does its work once; after a failure the calls return an
 * error status and error() holds the reason.
 */
#include "platform/board_library.h"

#include <dlfcn.h>

namespace platform {

namespace {
constexpr int16_t kNotLoadedStatus = -1;
}

DynamicBoardLibrary::DynamicBoardLibrary(std::string file_name, std::vector<std::string> folders)
    : file_name_(std::move(file_name)), folders_(std::move(folders)) {}

DynamicBoardLibrary::~DynamicBoardLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void DynamicBoardLibrary::EnsureLoaded() {
  if (tried_) return;
  // Set before the attempt, so a failed load is never retried by this object.
  tried_ = true;
  for (const std::string& folder : folders_) {
    const std::string path = folder + "/" + file_name_;
    // RTLD_NOW resolves symbols at load time, so an unresolved one fails here and not in a later
    // call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) break;
  }
  if (handle_ == nullptr) handle_ = dlopen(file_name_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = why != nullptr ? why : "cannot load " + file_name_;
    return;
  }
  vendor_io_ = reinterpret_cast<VendorIORequestFn>(dlsym(handle_, "VendorIORequest"));
  load_firmware_ = reinterpret_cast<LoadFirmWareFn>(dlsym(handle_, "LoadFirmWare"));
  // Both pointers are kept or both cleared, which lets loaded() test just one. The handle stays
  // open for the destructor.
  if (vendor_io_ == nullptr || load_firmware_ == nullptr) {
    error_ = file_name_ + " lacks an entry point";
    vendor_io_ = nullptr;
    load_firmware_ = nullptr;
  }
}

bool DynamicBoardLibrary::loaded() {
  EnsureLoaded();
  return vendor_io_ != nullptr;
}

int16_t DynamicBoardLibrary::VendorIORequest(uint16_t request, int32_t value, int32_t index,
                                             uint16_t direction, uint16_t length, uint8_t* buffer) {
  EnsureLoaded();
  if (vendor_io_ == nullptr) return kNotLoadedStatus;
  return vendor_io_(request, value, index, direction, length, buffer);
}

int16_t DynamicBoardLibrary::LoadFirmWare(const char* path) {
  EnsureLoaded();
  if (load_firmware_ == nullptr) return kNotLoadedStatus;
  return load_firmware_(path);
}

}  // namespace platform
