#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "registers/reg_tree.h"

class QColor;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// The tree control over a QTreeWidget. Keeps nothing itself: each item carries its key and
// its position in the order of adding, so an adapter can be made whenever one is needed.
class TreeView final : public qmt::TreeControl {
 public:
  explicit TreeView(QTreeWidget& tree) : tree_(tree) {}

  void RemoveAll() override;
  void SetIndentation(int twips) override;
  void AddNode(std::string_view parent_key, std::string_view key, std::string_view text) override;
  void SetNodeColor(int position, uint32_t bgr) override;
  int NodeCount() const override;

  // The node at a position (1 = first added), null when there is none.
  QTreeWidgetItem* Node(int position) const;
  QTreeWidgetItem* NodeByKey(std::string_view key) const;
  void Expand(int position);

 private:
  QTreeWidget& tree_;
};

// The texts of a node and its ancestors from the top-level node down, joined by "\".
QString FullPath(const QTreeWidgetItem& node);

// The colour of 0xBBGGRR.
uint32_t ToBgr(const QColor& color);

}  // namespace platform
