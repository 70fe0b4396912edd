/*
 * Checks the register catalogue of the two chips and the slot table that SetUpRegMap fills from
 * it. One parameterised suite walks the list from CatalogueFor for order, labels and ranges, then
 * compares it slot by slot with a filled RegMapStuff. The other tests compare the two lists with
 * each other, look up slots by address and by name, and pass device types that match no chip. The
 * last one reads the catalogued registers back from a simulated board, which ties the default
 * values to the simulator.
 */
#include "registers/reg_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/test_run.h"

namespace {

using qmt::CatalogueFor;
using qmt::RegEntry;
using qmt::RegMapStuff;

// Cuts at each colon and keeps empty pieces, so the result has one element more than there are
// colons: "BD:RST" gives two labels, "BD:" gives "BD" and "", and an empty string gives one empty
// label.
std::vector<std::string> Labels(const std::string& bits) {
  std::vector<std::string> out(1);
  for (char c : bits) {
    if (c == ':')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The result points into the entries behind the span, so it lasts as long as they do; nullptr
// means that the list has no such address.
const RegEntry* AtAddress(std::span<const RegEntry> list, int32_t address) {
  auto it = std::find_if(list.begin(), list.end(), [&](const RegEntry& e) { return e.Address == address; });
  return it == list.end() ? nullptr : &*it;
}

class CatalogueOfChip : public testing::TestWithParam<std::pair<const char*, size_t>> {};

TEST_P(CatalogueOfChip, HoldsTheChipsRegistersInAscendingOrderWithEightLabelsEach) {
  const auto [chip, count] = GetParam();
  const std::span<const RegEntry> list = CatalogueFor(chip);
  ASSERT_EQ(list.size(), count);
  std::set<std::string> names;
  std::set<int32_t> addresses;
  // Starts below zero so that address 0x00 passes the strict comparison. Being strict, it also
  // rejects an address that occurs twice in a row.
  int32_t previous = -1;
  for (const RegEntry& e : list) {
    SCOPED_TRACE(e.Name);
    EXPECT_GT(e.Address, previous);
    EXPECT_LE(e.Address, 0x51);
    previous = e.Address;
    EXPECT_EQ(e.Description, e.Name);
    EXPECT_FALSE(e.Name.empty());
    const std::vector<std::string> labels = Labels(e.BitNames);
    EXPECT_EQ(labels.size(), 8u);
    // A bit without a function has to be written as "-"; an empty label would mean a stray or
    // doubled colon.
    for (const std::string& l : labels) EXPECT_FALSE(l.empty());
    EXPECT_GE(e.DefaultValue, 0);
    EXPECT_LE(e.DefaultValue, 255);
    names.insert(e.Name);
    addresses.insert(e.Address);
  }
  // A set drops duplicates, so a repeated name would leave it smaller than the list. Lookup by
  // name needs them unique to have one answer.
  EXPECT_EQ(names.size(), count);
  EXPECT_EQ(addresses.size(), count);
  // Neither chip has these.
  for (int32_t gap : {0x14, 0x15, 0x1B, 0x21, 0x46, 0x49}) EXPECT_EQ(AtAddress(list, gap), nullptr) << gap;
}

TEST_P(CatalogueOfChip, SetUpFillsTheFirstSlotsAndLeavesTheRestEmpty) {
  const auto [chip, count] = GetParam();
  RegMapStuff regs;
  regs.SetUpRegMap(chip);
  const std::span<const RegEntry> list = CatalogueFor(chip);
  for (size_t i = 0; i < qmt::kRegMapSlots; ++i) {
    SCOPED_TRACE(i);
    const RegEntry& slot = regs.RegMap[i];
    if (i < count) {
      EXPECT_EQ(slot.Address, list[i].Address);
      EXPECT_EQ(slot.Name, list[i].Name);
      EXPECT_EQ(slot.Description, list[i].Name);
      EXPECT_EQ(slot.BitNames, list[i].BitNames);
      EXPECT_EQ(slot.DefaultValue, list[i].DefaultValue);
    } else {
      // An unused slot has address 0, which is also the address of the first real register. The
      // address alone therefore can't tell an empty slot from slot 0; the empty name can.
      EXPECT_EQ(slot.Address, 0);
      EXPECT_TRUE(slot.Name.empty() && slot.Description.empty() && slot.BitNames.empty());
      EXPECT_EQ(slot.DefaultValue, 0);
    }
  }
}

// The counts differ by eight, the number of addresses in the missing set of the next test.
INSTANTIATE_TEST_SUITE_P(BothChips, CatalogueOfChip,
                         testing::Values(std::pair<const char*, size_t>{"QMT4472", 69},
                                         std::pair<const char*, size_t>{"QMT4471", 61}));

TEST(Catalogue, TheQMT4471IsTheQMT4472WithoutRemote2AndFan2) {
  const std::span<const RegEntry> big = CatalogueFor("QMT4472");
  const std::span<const RegEntry> small = CatalogueFor("QMT4471");
  const std::set<int32_t> missing = {0x11, 0x12, 0x13, 0x18, 0x44, 0x45, 0x4C, 0x4D};
  const std::set<int32_t> relabelled = {0x03, 0x04, 0x07, 0x08, 0x0A, 0x3C, 0x4F, 0x50, 0x51};

  std::vector<int32_t> expected_addresses;
  for (const RegEntry& e : big)
    if (!missing.count(e.Address)) expected_addresses.push_back(e.Address);
  std::vector<int32_t> addresses;
  for (const RegEntry& e : small) addresses.push_back(e.Address);
  EXPECT_EQ(addresses, expected_addresses);

  for (const RegEntry& e : small) {
    const RegEntry* other = AtAddress(big, e.Address);
    ASSERT_NE(other, nullptr);
    SCOPED_TRACE(e.Name);
    EXPECT_EQ(e.DefaultValue, other->DefaultValue);
    // Compares two truth values: the names must agree at each address except 0x07, and there they
    // must differ.
    EXPECT_EQ(e.Name == other->Name, e.Address != 0x07);
    EXPECT_EQ(e.BitNames == other->BitNames, !relabelled.count(e.Address));
    // Only labels of the missing channel and fan go; the rest stay where they were.
    const std::vector<std::string> mine = Labels(e.BitNames), theirs = Labels(other->BitNames);
    for (size_t b = 0; b < 8; ++b) {
      // A label that differs has to have become "-". Address 0x03 is exempt because its first four
      // labels become "#FP1" instead; its whole string is checked after the loop.
      if (mine[b] == theirs[b] || e.Address == 0x03) continue;
      EXPECT_EQ(mine[b], "-") << "label " << b;
    }
  }
  EXPECT_EQ(AtAddress(small, 0x03)->BitNames, "#FP1:#FP1:#FP1:#FP1:-:-:-:-");
  EXPECT_EQ(AtAddress(small, 0x07)->Name, "Fan Behavior");
  EXPECT_EQ(AtAddress(big, 0x07)->Name, "Fan Behaviour");
}

TEST(Catalogue, LooksUpByAddressAndByExactName) {
  struct Case {
    const char* chip;
    // Slots count entries, not addresses. On the QMT4472, 0x16 (22) is slot 20 because 0x14 and
    // 0x15 don't exist; the QMT4471 also lacks 0x11 to 0x13, which makes it slot 17. The wide type
    // lets 0x13D through whole: cut to a byte it would wrongly match 0x3D.
    int64_t address;
    std::optional<int> slot;
  } by_address[] = {
      {"QMT4472", 0x00, 0},  {"QMT4471", 0x00, 0},  {"QMT4472", 0x11, 17}, {"QMT4471", 0x11, {}},
      {"QMT4472", 0x16, 20}, {"QMT4471", 0x16, 17}, {"QMT4472", 0x51, 68}, {"QMT4471", 0x51, 60},
      {"QMT4472", 0x14, {}}, {"QMT4472", 0x52, {}}, {"QMT4472", -1, {}},   {"QMT4472", 0x13D, {}},
  };
  for (const Case& c : by_address) {
    RegMapStuff regs;
    regs.SetUpRegMap(c.chip);
    EXPECT_EQ(regs.FindByAddress(c.address), c.slot) << c.chip << " address " << c.address;
  }

  struct NameCase {
    const char* chip;
    // Case, spelling and trailing spaces all count, and each chip knows just its own spelling of
    // the fan register at slot 7.
    const char* name;
    std::optional<int> slot;
  } by_name[] = {
      {"QMT4472", "#Bytes/BlockRead", 0}, {"QMT4472", "Fan Behaviour", 7},   {"QMT4471", "Fan Behavior", 7},
      {"QMT4471", "Fan Behaviour", {}},  {"QMT4472", "Fan Behavior", {}},    {"QMT4472", "configuration1", {}},
      {"QMT4471", "configuration1", {}}, {"QMT4472", "Configuration1 ", {}}, {"QMT4472", "Tach2 High", 64},
      {"QMT4471", "Tach2 High", {}},     {"QMT4471", "Tach1 High", 56},      {"QMT4471", "Status3", 60},
  };
  for (const NameCase& c : by_name) {
    RegMapStuff regs;
    regs.SetUpRegMap(c.chip);
    EXPECT_EQ(regs.FindByName(c.name), c.slot) << c.chip << " \"" << c.name << '"';
  }

  RegMapStuff regs;
  regs.SetUpRegMap("QMT4472");
  const RegEntry& tach = regs.RegMap[static_cast<size_t>(*regs.FindByName("Tach1 High"))];
  EXPECT_EQ(tach.Address, 0x4B);
  EXPECT_EQ(tach.BitNames, "15:14:13:12:11:10:9:8");
  EXPECT_EQ(tach.DefaultValue, 0xFF);
  const RegEntry& config2 = regs.RegMap[2];
  EXPECT_EQ(config2.BitNames, "-:-:-:LUT:-:-:BD:RST");
  EXPECT_EQ(config2.DefaultValue, 0x84);
}

TEST(Catalogue, AnotherDeviceTypeLeavesEverySlotEmpty) {
  for (const char* other : {"", "qmt4472", "QMT4473", "QMT4472 "}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(CatalogueFor(other).empty());
    RegMapStuff regs;
    regs.SetUpRegMap(other);
    for (const RegEntry& slot : regs.RegMap) {
      EXPECT_EQ(slot.Address, 0);
      EXPECT_TRUE(slot.Name.empty());
    }
    EXPECT_EQ(regs.FindByName("Configuration1"), std::nullopt);
    // Asks for address 1 because the empty slots hold address 0.
    EXPECT_EQ(regs.FindByAddress(1), std::nullopt);
  }
}

TEST(Catalogue, AFreshSimulatedChipReadsItsPowerOnValues) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    SCOPED_TRACE(chip);
    testing_support::TestRun t(testing_support::TestRun::StaticBoard(chip));
    t.OverUSB();
    for (const RegEntry& e : CatalogueFor(chip)) {
      // The catalogue gives both chips the same default at 0x3D, but the simulated QMT4471 answers
      // there with its own device ID, 0x71.
      const int expected = e.Address == 0x3D && std::string(chip) == "QMT4471" ? 0x71 : e.DefaultValue;
      EXPECT_EQ(t.run->link.ReadRegister(e.Address), expected) << e.Name;
    }
  }
}

}  // namespace
