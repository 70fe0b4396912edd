/*
 * Builds and queries a tree of keyed nodes held entirely in the Qt widget. AddNode stores a key
 * and a one-based position in data roles of column 0, and the lookups walk the items comparing
 * those roles. SetNodeColor and Expand find their item by position first and throw when there is
 * none. FullPath and ToBgr work on a node or colour alone.
 */
#include "platform/ui/tree_view.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <stdexcept>
#include <string>

#include "platform/ui/twips.h"

namespace platform {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPositionRole = Qt::UserRole + 1;

// The length is passed along because a string_view need not end in a null character.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Positions start again at 1 afterwards, since AddNode derives them from the node count.
void TreeView::RemoveAll() { tree_.clear(); }

// Whole pixels, rounded toward zero: 570 twips give 38 pixels, and so do 584.
void TreeView::SetIndentation(int twips) { tree_.setIndentation(twips / kTwipsPerPixel); }

QTreeWidgetItem* TreeView::NodeByKey(std::string_view key) const {
  const QString wanted = ToQString(key);
  for (QTreeWidgetItemIterator it(&tree_); *it != nullptr; ++it)
    if ((*it)->data(0, kKeyRole).toString() == wanted) return *it;
  return nullptr;
}

// The iterator goes depth first, parents before children, which differs from the order of adding
// once a child is added to an earlier branch. Hence the stored position is compared instead of
// counting steps.
QTreeWidgetItem* TreeView::Node(int position) const {
  for (QTreeWidgetItemIterator it(&tree_); *it != nullptr; ++it)
    if ((*it)->data(0, kPositionRole).toInt() == position) return *it;
  return nullptr;
}

int TreeView::NodeCount() const {
  int count = 0;
  for (QTreeWidgetItemIterator it(&tree_); *it != nullptr; ++it) ++count;
  return count;
}

void TreeView::AddNode(std::string_view parent_key, std::string_view key, std::string_view text) {
  // Both key checks come before the item is allocated, so a rejected call leaves the tree
  // unchanged and leaks nothing.
  if (NodeByKey(key) != nullptr)
    throw std::invalid_argument("key is not unique: " + std::string(key));
  QTreeWidgetItem* parent = nullptr;
  if (!parent_key.empty()) {
    parent = NodeByKey(parent_key);
    if (parent == nullptr) throw std::invalid_argument("no node with key " + std::string(parent_key));
  }
  // Counted before the insertion: with three nodes present the new one gets position 4.
  const int position = NodeCount() + 1;
  auto* item = new QTreeWidgetItem(QStringList{ToQString(text)});
  item->setData(0, kKeyRole, ToQString(key));
  item->setData(0, kPositionRole, position);
  // Either call hands the item to the tree, which deletes it later.
  if (parent != nullptr) parent->addChild(item);
  else tree_.addTopLevelItem(item);
}

void TreeView::SetNodeColor(int position, uint32_t bgr) {
  QTreeWidgetItem* item = Node(position);
  if (item == nullptr) throw std::out_of_range("no node at position " + std::to_string(position));
  // Red sits in the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
  item->setForeground(0, QBrush(QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                       static_cast<int>((bgr >> 16) & 0xFF))));
}

void TreeView::Expand(int position) {
  QTreeWidgetItem* item = Node(position);
  if (item == nullptr) throw std::out_of_range("no node at position " + std::to_string(position));
  item->setExpanded(true);
}

QString FullPath(const QTreeWidgetItem& node) {
  QStringList parts;
  for (const QTreeWidgetItem* n = &node; n != nullptr; n = n->parent()) parts.prepend(n->text(0));
  return parts.join('\\');
}

// Inverse of the unpacking in SetNodeColor; alpha is dropped.
uint32_t ToBgr(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace platform
