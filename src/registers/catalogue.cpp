/*
 * Holds the register lists of two chips as one compile-time table and hands out the list for a
 * named device. Each row describes the QMT4472 and notes where the QMT4471 differs; Build resolves
 * those differences into a plain list, which CatalogueFor makes on first request and keeps. The
 * static assertions check the table while compiling, so a mistyped row that breaks their rules
 * stops the build instead of surfacing at run time.
 */
#include <string_view>
#include <vector>

#include "registers/reg_map.h"

namespace qmt {

namespace {

// One register of the QMT4472; the QMT4471 has the same register unless it is marked as
// absent there or carries its own name or labels.
struct Row {
  int32_t address;
  const char* name;
  // Eight labels separated by colons, highest bit first.
  const char* bits;
  // Wider than a byte and signed, so WellFormed can detect an entry outside 0 to 255.
  int16_t default_value;
  bool on4471 = true;
  // Null here or in bits4471 means the QMT4471 shares the QMT4472's text. These three fields have
  // defaults, so a row without differences ends after its power-on value.
  const char* name4471 = nullptr;
  const char* bits4471 = nullptr;
};

// Stands in the on4471 position of a row, where a bare false would say little.
constexpr bool k4472Only = false;
constexpr const char* kByte = "7:6:5:4:3:2:1:0";
// Numbered from 15 down because the register is the upper half of a 16-bit pair.
constexpr const char* kHighByte = "15:14:13:12:11:10:9:8";
// The two temperature strings number one 13-bit value: the high register carries bits 12 to 5, the
// low one bits 4 to 0 in its upper five places.
constexpr const char* kTempLow = "4:3:2:1:0:-:-:-";
constexpr const char* kTempHigh = "12:11:10:9:8:7:6:5";

// clang-format off
constexpr Row kRows[] = {
  {0x00, "#Bytes/BlockRead", kByte, 0x20},
  {0x01, "Configuration1", "TBL/SW:LCK:SDA:SCL:ALRT:TMR:AVG:MON/SB", 0x01},
  {0x02, "Configuration2", "-:-:-:LUT:-:-:BD:RST", 0x84},
  {0x03, "Configuration3", "#FP2:#FP2:#FP2:#FP2:#FP1:#FP1:#FP1:#FP1", 0x44, true, nullptr, "#FP1:#FP1:#FP1:#FP1:-:-:-:-"},
  {0x04, "Configuration4", "FF/RF:%T2:%T1:%T0:XOR:R2TM:R1TM:LTM", 0x00, true, nullptr, "FF/RF:-:%T1:%T0:XOR:-:R1TM:LTM"},
  {0x05, "Conversion Rate", "-:-:-:-:CNV3:CNV2:CNV1:CNV0", 0x0A},
  {0x06, "Fault Queue", "-:-:-:-:FQ3:FQ2:FQ1:FQ0", 0x01},
  {0x07, "Fan Behaviour", "-:-:-:-:D2B:D2B:D1B:D1B", 0x09, true, "Fan Behavior", "-:-:-:-:-:-:D1B:D1B"},
  {0x08, "Mask1", "LH:LL:R1H:R1L:R1D:R2H:R2L:R2D", 0x52, true, nullptr, "LH:LL:R1H:R1L:R1D:-:-:-"},
  {0x09, "Mask2", "-:-:-:%T:TA:TS:-:-", 0x10},
  {0x0A, "Mask3", "F1S:F1A:F2S:F2A:-:-:-:-", 0x00, true, nullptr, "F1S:F1A:-:-:-:-:-:-"},
  {0x0B, "Local High Limit", kByte, 0x8B},
  {0x0C, "Local Low Limit", kByte, 0x54},
  {0x0D, "Local Therm Limit", kByte, 0x95},
  {0x0E, "Remote1 High Limit", kByte, 0x8B},
  {0x0F, "Remote1 Low Limit", kByte, 0x54},
  {0x10, "Remote1 Therm Limit", kByte, 0x95},
  {0x11, "Remote2 High Limit", kByte, 0x8B, k4472Only},
  {0x12, "Remote2 Low Limit", kByte, 0x54, k4472Only},
  {0x13, "Remote2 Therm Limit", kByte, 0x95, k4472Only},
  {0x16, "Local Offset", kByte, 0x00},
  {0x17, "Remote1 Offset", kByte, 0x00},
  {0x18, "Remote2 Offset", kByte, 0x00, k4472Only},
  {0x19, "Therm % Limit", kByte, 0xFF},
  {0x1A, "Therm Hysteresis", "-:-:-:-:HYS:HYS:HYS:HYS", 0x05},
  {0x22, "T1", kByte, 0xFF},
  {0x23, "T2", kByte, 0xFF},
  {0x24, "T3", kByte, 0xFF},
  {0x25, "T4", kByte, 0xFF},
  {0x26, "T5", kByte, 0xFF},
  {0x27, "T6", kByte, 0xFF},
  {0x28, "T7", kByte, 0xFF},
  {0x29, "T8", kByte, 0xFF},
  {0x2A, "RPM1", kByte, 0xFF},
  {0x2B, "RPM1(MSB)", kHighByte, 0xFF},
  {0x2C, "RPM2", kByte, 0xFF},
  {0x2D, "RPM2(MSB)", kHighByte, 0xFF},
  {0x2E, "RPM3", kByte, 0xFF},
  {0x2F, "RPM3(MSB)", kHighByte, 0xFF},
  {0x30, "RPM4", kByte, 0xFF},
  {0x31, "RPM4(MSB)", kHighByte, 0xFF},
  {0x32, "RPM5", kByte, 0xFF},
  {0x33, "RPM5(MSB)", kHighByte, 0xFF},
  {0x34, "RPM6", kByte, 0xFF},
  {0x35, "RPM6(MSB)", kHighByte, 0xFF},
  {0x36, "RPM7", kByte, 0xFF},
  {0x37, "RPM7(MSB)", kHighByte, 0xFF},
  {0x38, "RPM8", kByte, 0xFF},
  {0x39, "RPM8(MSB)", kHighByte, 0xFF},
  {0x3A, "Lookup Hysteresis", kByte, 0x05},
  {0x3B, "Enhance Acoustics", kByte, 0x00},
  {0x3C, "Fan Response", "-:F2:F2:F2:-:F1:F1:F1", 0x11, true, nullptr, "-:-:-:-:-:F1:F1:F1"},
  // The power-on value is the QMT4472's on both chips; a QMT4471 itself reports 0x71.
  {0x3D, "Device ID", kByte, 0x72},
  {0x3E, "Company ID", kByte, 0x6B},
  {0x3F, "Revision", kByte, 0x00},
  {0x40, "Local Temperature", kTempLow, 0x00},
  {0x41, "Local Temperature(MSB)", kTempHigh, 0x00},
  {0x42, "Remote1 Temperature", kTempLow, 0x00},
  {0x43, "Remote1 Temperature(MSB)", kTempHigh, 0x00},
  {0x44, "Remote2 Temperature", kTempLow, 0x00, k4472Only},
  {0x45, "Remote2 Temperature(MSB)", kTempHigh, 0x00, k4472Only},
  {0x4A, "Tach1 Low", kByte, 0xFF},
  {0x4B, "Tach1 High", kHighByte, 0xFF},
  {0x4C, "Tach2 Low", kByte, 0xFF, k4472Only},
  {0x4D, "Tach2 High", kHighByte, 0xFF, k4472Only},
  {0x4E, "Therm % Ontime", kByte, 0x00},
  {0x4F, "Status1", "LH:LL:R1H:R1L:R1D:R2H:R2L:R2D", 0x00, true, nullptr, "LH:LL:R1H:R1L:R1D:-:-:-"},
  {0x50, "Status2", "LT:R1T:R2T:%T:TA:-:-:TS", 0x00, true, nullptr, "LT:R1T:-:%T:TA:-:-:TS"},
  {0x51, "Status3", "F1S:F1A:F2S:F2A:-:-:-:ALRT", 0x00, true, nullptr, "F1S:F1A:-:-:-:-:-:ALRT"},
};
// clang-format on

constexpr int Count(bool is4471) {
  int n = 0;
  // A row counts unless the QMT4471 is asked for and lacks it, the same test by which Build skips
  // rows.
  for (const Row& r : kRows) n += (!is4471 || r.on4471) ? 1 : 0;
  return n;
}

constexpr bool EightLabels(const char* bits) {
  // Null passes, since it marks a row without its own QMT4471 labels.
  if (bits == nullptr) return true;
  int colons = 0;
  for (std::string_view s = bits; !s.empty(); s.remove_prefix(1)) colons += s.front() == ':' ? 1 : 0;
  // Seven separators make eight fields. The text within a field is not checked, so "-" and
  // repeated labels pass.
  return colons == 7;
}

constexpr bool WellFormed() {
  // Starts below zero so that address 0x00 is accepted as the first row.
  int32_t previous = -1;
  for (const Row& r : kRows) {
    // Demanding a strictly higher address also rules out duplicates.
    if (r.address <= previous || r.default_value < 0 || r.default_value > 255) return false;
    if (!EightLabels(r.bits) || !EightLabels(r.bits4471)) return false;
    previous = r.address;
  }
  return true;
}

// Eight rows are marked k4472Only, hence 69 - 8 = 61. Adding or removing a row means updating
// these totals.
static_assert(Count(false) == 69 && Count(true) == 61);
// Checking the QMT4472 is enough, as the QMT4471's list is a subset of its rows.
static_assert(Count(false) <= kRegMapSlots);
static_assert(WellFormed(), "addresses ascending, eight labels, power-on values a byte");

// Keeps the table's order, so the result is ascending by address too. For 0x07 the QMT4471 gets
// "Fan Behavior" and its own labels, while the QMT4472 gets "Fan Behaviour".
std::vector<RegEntry> Build(bool is4471) {
  std::vector<RegEntry> list;
  for (const Row& r : kRows) {
    if (is4471 && !r.on4471) continue;
    const char* name = is4471 && r.name4471 != nullptr ? r.name4471 : r.name;
    const char* bits = is4471 && r.bits4471 != nullptr ? r.bits4471 : r.bits;
    // The same name fills two consecutive fields of the entry.
    list.push_back(RegEntry{r.address, name, name, bits, r.default_value});
  }
  return list;
}

}  // namespace

// The device type must match exactly, including case; any other text yields an empty span, not an
// error.
std::span<const RegEntry> CatalogueFor(std::string_view device_type) {
  if (device_type == "QMT4472") {
    // Static, so the returned span stays valid after the call. Its initialisation runs once, even
    // with several threads calling, and the list is const from then on.
    static const std::vector<RegEntry> list = Build(false);
    return list;
  }
  if (device_type == "QMT4471") {
    static const std::vector<RegEntry> list = Build(true);
    return list;
  }
  return {};
}

}  // namespace qmt
