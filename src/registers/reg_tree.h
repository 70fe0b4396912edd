#pragma once

#include <cstdint>
#include <string_view>

#include "registers/reg_map.h"

namespace qmt {

// What the register tree needs of a tree control. Positions count from 1 in the order the
// nodes were added.
class TreeControl {
 public:
  virtual ~TreeControl() = default;
  virtual void RemoveAll() = 0;
  virtual void SetIndentation(int twips) = 0;
  // Adds a node as the last child of the node keyed parent_key, or as the last top-level node
  // when parent_key is empty. Throws when the parent does not exist or the key is taken.
  virtual void AddNode(std::string_view parent_key, std::string_view key,
                       std::string_view text) = 0;
  // Colour packed as 0xBBGGRR. Throws when no node has that position.
  virtual void SetNodeColor(int position, uint32_t bgr) = 0;
  virtual int NodeCount() const = 0;
};

inline constexpr uint32_t kGroupColor = 0x8000;       // top groups, dark green
inline constexpr uint32_t kSubGroupColor = 0xC0;      // second-level groups, dark red
inline constexpr uint32_t kRegisterColor = 0xC00000;  // register leaves, dark blue
inline constexpr int kRegTreeIndentation = 200;       // twips per level

// Rebuilds the tree of the chip's registers from the catalogue: groups, sub-groups and one
// leaf per catalogue entry but slot 0. Any device type but "QMT4471" and "QMT4472" leaves the
// tree empty. An error of the tree control stops the build at that node.
void SetUpRegTree(TreeControl& tree, std::string_view device_type, const RegMapStuff& regs);

}  // namespace qmt
