#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qmt {

// One catalogue record.
struct RegEntry {
  int32_t Address = 0;
  std::string Name;
  std::string Description;  // equal to Name
  std::string BitNames;     // eight labels, bit 7 first, joined by ":"
  int16_t DefaultValue = 0;
};

inline constexpr int kRegMapSlots = 70;

// The chip's registers in ascending address order, as constant data: 69 for "QMT4472", 61 for
// "QMT4471", none for any other text.
std::span<const RegEntry> CatalogueFor(std::string_view device_type);

// The register catalogue of the chip in use.
class RegMapStuff {
 public:
  // Fills the slots for DeviceType; another text leaves them as they are.
  void SetUpRegMap(std::string_view device_type);
  // First slot whose Address equals the number (empty slots hold 0, so 0 finds slot 0).
  std::optional<int> FindByAddress(int64_t address) const;
  // First slot whose Name equals the text exactly.
  std::optional<int> FindByName(std::string_view name) const;

  std::array<RegEntry, kRegMapSlots> RegMap{};
};

}  // namespace qmt
