/*
 * Copies a chip's constant catalogue into fixed slots and finds slots by linear scan, returning
 * the index of the lowest match.
 */
#include "registers/reg_map.h"

namespace qmt {

void RegMapStuff::SetUpRegMap(std::string_view device_type) {
  size_t slot = 0;
  // The 61-entry catalogue leaves slots 61 to 69 as they were.
  for (const RegEntry& e : CatalogueFor(device_type)) RegMap[slot++] = e;
}

std::optional<int> RegMapStuff::FindByAddress(int64_t address) const {
  for (int i = 0; i < kRegMapSlots; ++i)
    if (RegMap[static_cast<size_t>(i)].Address == address) return i;
  return std::nullopt;
}

std::optional<int> RegMapStuff::FindByName(std::string_view name) const {
  for (int i = 0; i < kRegMapSlots; ++i)
    if (RegMap[static_cast<size_t>(i)].Name == name) return i;
  return std::nullopt;
}

}  // namespace qmt
