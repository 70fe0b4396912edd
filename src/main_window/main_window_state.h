#pragma once

#include <cstdint>
#include <string>

namespace qmt {

// Program-wide state of the wizard and the main window.
struct MainWindowState {
  // Catalogue slot of the register last chosen in the tree.
  int16_t CurrentReg = 0;
  // The model the USB search found, empty when none.
  std::string USBDeviceType;
};

}  // namespace qmt
