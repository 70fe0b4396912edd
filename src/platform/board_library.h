#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The evaluation board's USB access library: two C entry points.
//   int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index,
//                           uint16_t direction, uint16_t length, uint8_t* buffer);
//   int16_t LoadFirmWare(const char* path);
// Direction 1 moves length bytes from the board into the buffer. Status 0 is success.
class BoardLibrary {
 public:
  virtual ~BoardLibrary() = default;
  virtual int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                                  uint16_t length, uint8_t* buffer) = 0;
  // Negative is failure.
  virtual int16_t LoadFirmWare(const char* path) = 0;
};

using VendorIORequestFn = int16_t (*)(uint16_t, int32_t, int32_t, uint16_t, uint16_t, uint8_t*);
using LoadFirmWareFn = int16_t (*)(const char*);

// Loads the library by name when first called, from the given folders first and then from the
// system's search path. A library that is missing or lacks an entry point fails every call:
// a negative firmware result and a non-zero transfer status.
class DynamicBoardLibrary final : public BoardLibrary {
 public:
  DynamicBoardLibrary(std::string file_name, std::vector<std::string> folders);
  ~DynamicBoardLibrary() override;
  DynamicBoardLibrary(const DynamicBoardLibrary&) = delete;
  DynamicBoardLibrary& operator=(const DynamicBoardLibrary&) = delete;

  int16_t VendorIORequest(uint16_t request, int32_t value, int32_t index, uint16_t direction,
                          uint16_t length, uint8_t* buffer) override;
  int16_t LoadFirmWare(const char* path) override;

  bool loaded();
  const std::string& error() const { return error_; }

 private:
  void EnsureLoaded();

  std::string file_name_;
  std::vector<std::string> folders_;
  bool tried_ = false;
  void* handle_ = nullptr;
  VendorIORequestFn vendor_io_ = nullptr;
  LoadFirmWareFn load_firmware_ = nullptr;
  std::string error_;
};

// The file name under which the board library is looked for.
inline constexpr const char* kBoardLibraryName = "libUSBFunctions.so";

}  // namespace platform
