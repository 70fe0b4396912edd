#include "registers/reg_tree.h"

#include <array>
#include <string>

namespace qmt {

namespace {

constexpr int kNoNode = -1;  // the node does not exist on that chip
constexpr int kGroup = 0;    // a group node; slot 0 never has a leaf

// One node of the outline. A group carries its text; a leaf carries the catalogue slot whose
// Name is its key and text, per chip. A node's parent is the nearest node above it one level up.
struct OutlineNode {
  int level;
  const char* group;  // null for a register leaf
  int slot4472;
  int slot4471;
};

// clang-format off
constexpr std::array<OutlineNode, 82> kOutline{{
    {0, "General", kGroup, kGroup},
    {1, "Configuration", kGroup, kGroup},
    {2, nullptr, 1, 1},     // Configuration1
    {2, nullptr, 2, 2},     // Configuration2
    {2, nullptr, 3, 3},     // Configuration3
    {2, nullptr, 4, 4},     // Configuration4
    {2, nullptr, 5, 5},     // Conversion Rate
    {1, "Interrupt", kGroup, kGroup},
    {2, nullptr, 8, 8},     // Mask1
    {2, nullptr, 9, 9},     // Mask2
    {2, nullptr, 10, 10},   // Mask3
    {2, nullptr, 66, 58},   // Status1
    {2, nullptr, 67, 59},   // Status2
    {2, nullptr, 68, 60},   // Status3
    {2, nullptr, 6, 6},     // Fault Queue
    {1, "ID/Revision", kGroup, kGroup},
    {2, nullptr, 52, 48},   // Device ID
    {2, nullptr, 53, 49},   // Company ID
    {2, nullptr, 54, 50},   // Revision
    {1, "THERM", kGroup, kGroup},
    {2, nullptr, 23, 19},   // Therm % Limit
    {2, nullptr, 24, 20},   // Therm Hysteresis
    {2, nullptr, 65, 57},   // Therm % Ontime
    {0, "Temperature", kGroup, kGroup},
    {1, "Local", kGroup, kGroup},
    {2, nullptr, 11, 11},   // Local High Limit
    {2, nullptr, 12, 12},   // Local Low Limit
    {2, nullptr, 13, 13},   // Local Therm Limit
    {2, nullptr, 20, 17},   // Local Offset
    {2, nullptr, 56, 52},   // Local Temperature(MSB)
    {2, nullptr, 55, 51},   // Local Temperature
    {1, "Remote1", kGroup, kGroup},
    {2, nullptr, 14, 14},   // Remote1 High Limit
    {2, nullptr, 15, 15},   // Remote1 Low Limit
    {2, nullptr, 16, 16},   // Remote1 Therm Limit
    {2, nullptr, 21, 18},   // Remote1 Offset
    {2, nullptr, 58, 54},   // Remote1 Temperature(MSB)
    {2, nullptr, 57, 53},   // Remote1 Temperature
    {1, "Remote2", kGroup, kNoNode},
    {2, nullptr, 17, kNoNode},  // Remote2 High Limit
    {2, nullptr, 18, kNoNode},  // Remote2 Low Limit
    {2, nullptr, 19, kNoNode},  // Remote2 Therm Limit
    {2, nullptr, 22, kNoNode},  // Remote2 Offset
    {2, nullptr, 60, kNoNode},  // Remote2 Temperature(MSB)
    {2, nullptr, 59, kNoNode},  // Remote2 Temperature
    {0, "Fans", kGroup, kGroup},
    {1, "Control", kGroup, kGroup},
    {2, nullptr, 50, 46},   // Enhance Acoustics
    {2, nullptr, 51, 47},   // Fan Response
    {2, nullptr, 7, 7},     // Fan Behaviour (QMT4471: Fan Behavior)
    {2, nullptr, 49, 45},   // Lookup Hysteresis
    {1, "Tach", kGroup, kGroup},
    {2, nullptr, 61, 55},   // Tach1 Low
    {2, nullptr, 62, 56},   // Tach1 High
    {2, nullptr, 63, kNoNode},  // Tach2 Low
    {2, nullptr, 64, kNoNode},  // Tach2 High
    {1, "Temp Lookup Tables", kGroup, kGroup},
    {2, nullptr, 25, 21},   // T1
    {2, nullptr, 26, 22},   // T2
    {2, nullptr, 27, 23},   // T3
    {2, nullptr, 28, 24},   // T4
    {2, nullptr, 29, 25},   // T5
    {2, nullptr, 30, 26},   // T6
    {2, nullptr, 31, 27},   // T7
    {2, nullptr, 32, 28},   // T8
    {1, "RPM Lookup Tables", kGroup, kGroup},
    {2, nullptr, 33, 29},   // RPM1
    {2, nullptr, 34, 30},   // RPM1(MSB)
    {2, nullptr, 35, 31},   // RPM2
    {2, nullptr, 36, 32},   // RPM2(MSB)
    {2, nullptr, 37, 33},   // RPM3
    {2, nullptr, 38, 34},   // RPM3(MSB)
    {2, nullptr, 39, 35},   // RPM4
    {2, nullptr, 40, 36},   // RPM4(MSB)
    {2, nullptr, 41, 37},   // RPM5
    {2, nullptr, 42, 38},   // RPM5(MSB)
    {2, nullptr, 43, 39},   // RPM6
    {2, nullptr, 44, 40},   // RPM6(MSB)
    {2, nullptr, 45, 41},   // RPM7
    {2, nullptr, 46, 42},   // RPM7(MSB)
    {2, nullptr, 47, 43},   // RPM8
    {2, nullptr, 48, 44},   // RPM8(MSB)
}};
// clang-format on

constexpr std::array<uint32_t, 3> kLevelColors{kGroupColor, kSubGroupColor, kRegisterColor};

}  // namespace

void SetUpRegTree(TreeControl& tree, std::string_view device_type, const RegMapStuff& regs) {
  tree.RemoveAll();
  tree.SetIndentation(kRegTreeIndentation);

  const bool qmt4472 = device_type == "QMT4472";
  if (!qmt4472 && device_type != "QMT4471") return;

  // Keys of the nearest group above, by level: the parent of a level-n node is parents[n - 1].
  std::array<std::string, 2> parents;
  int added = 0;
  for (const OutlineNode& node : kOutline) {
    const int slot = qmt4472 ? node.slot4472 : node.slot4471;
    if (slot == kNoNode) continue;
    const std::string text =
        node.group != nullptr ? std::string(node.group)
                              : regs.RegMap.at(static_cast<size_t>(slot)).Name;
    tree.AddNode(node.level == 0 ? std::string_view() : parents[static_cast<size_t>(node.level - 1)],
                 text, text);
    ++added;
    tree.SetNodeColor(added, kLevelColors[static_cast<size_t>(node.level)]);
    if (node.level < 2) parents[static_cast<size_t>(node.level)] = text;
  }
}

}  // namespace qmt
