/*
 * Tests SetUpRegTree, which turns a filled register table into a coloured outline three levels
 * deep, with the registers as leaves. Most tests pass it a RecordingTree, which keeps the nodes in
 * memory and throws on a missing parent or a repeated key, so shape, colours and failures can be
 * checked without a widget. The last two use platform::TreeView on a real QTreeWidget, once
 * through the same builder and once by direct calls. Both controls address nodes by unique key and
 * by a position that starts at 1.
 */
#include "registers/reg_tree.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTreeWidget>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/tree_view.h"

namespace {

// Records what the builder asks of the tree control, and checks it as a tree control would.
class RecordingTree final : public qmt::TreeControl {
 public:
  struct Node {
    std::string parent;
    std::string key;
    std::string text;
    int level = 0;
    // Starts at a value that no level colour uses, so a node the builder forgot to colour fails
    // the colour check.
    uint32_t color = 0xFFFFFFFF;
  };

  void RemoveAll() override {
    nodes.clear();
    ++clears;
  }
  void SetIndentation(int twips) override { indentation = twips; }
  // Parents must be added before their children, since an unknown parent key throws. Every check
  // comes before the push_back, so a refused node leaves the list as it was.
  void AddNode(std::string_view parent_key, std::string_view key, std::string_view text) override {
    if (fail_at_add == static_cast<int>(nodes.size()) + 1) throw std::runtime_error("tree failed");
    int level = 0;
    if (!parent_key.empty()) {
      const Node* parent = Find(parent_key);
      if (parent == nullptr) throw std::invalid_argument("no parent " + std::string(parent_key));
      level = parent->level + 1;
    }
    if (Find(key) != nullptr) throw std::invalid_argument("duplicate key " + std::string(key));
    nodes.push_back({std::string(parent_key), std::string(key), std::string(text), level});
  }
  void SetNodeColor(int position, uint32_t bgr) override {
    // Positions start at 1. Position 0 turns into a huge index after the cast, so at() throws
    // out_of_range for it just as for a position past the end.
    nodes.at(static_cast<size_t>(position - 1)).color = bgr;
  }
  int NodeCount() const override { return static_cast<int>(nodes.size()); }

  // The pointer goes into the vector and is invalid after the next AddNode or RemoveAll.
  const Node* Find(std::string_view key) const {
    for (const Node& n : nodes)
      if (n.key == key) return &n;
    return nullptr;
  }
  // Matches on the parent's key but returns texts, in the order they were added. An empty key
  // gives the top-level nodes, which are stored with an empty parent.
  std::vector<std::string> ChildrenOf(const std::string& key) const {
    std::vector<std::string> out;
    for (const Node& n : nodes)
      if (n.parent == key) out.push_back(n.text);
    return out;
  }

  std::vector<Node> nodes;
  int indentation = 0;
  int clears = 0;
  // Number of the add that throws, counted from 1: with 10, nine nodes are stored and the tenth
  // fails. 0 never matches, because the count plus one is at least 1.
  int fail_at_add = 0;
};

qmt::RegMapStuff CatalogueOf(const std::string& chip) {
  qmt::RegMapStuff regs;
  regs.SetUpRegMap(chip);
  return regs;
}

struct ChipTree {
  const char* chip;
  // Groups and leaves together. The QMT4472 has 69 entries, less slot 0 makes 68 leaves, plus 14
  // groups is 82; the QMT4471 has 60 leaves and 13 groups, 73.
  int nodes;
  const char* only_here;     // a leaf the other chip lacks
  const char* not_here;      // a node only the other chip has
  std::vector<std::string> tach;
};

const ChipTree kChips[] = {
    {"QMT4472", 82, "Tach2 High", "Fan Behavior", {"Tach1 Low", "Tach1 High", "Tach2 Low", "Tach2 High"}},
    {"QMT4471", 73, "Fan Behavior", "Remote2", {"Tach1 Low", "Tach1 High"}},
};

TEST(RegTree, ShapeAndColoursPerChip) {
  for (const ChipTree& c : kChips) {
    SCOPED_TRACE(c.chip);
    const qmt::RegMapStuff regs = CatalogueOf(c.chip);
    RecordingTree tree;
    qmt::SetUpRegTree(tree, c.chip, regs);

    ASSERT_EQ(tree.NodeCount(), c.nodes);
    EXPECT_EQ(tree.indentation, 200);
    EXPECT_EQ(tree.nodes[0].text, "General");
    EXPECT_EQ(tree.ChildrenOf(""), (std::vector<std::string>{"General", "Temperature", "Fans"}));
    EXPECT_NE(tree.Find(c.only_here), nullptr);
    EXPECT_EQ(tree.Find(c.not_here), nullptr);
    EXPECT_EQ(tree.ChildrenOf("Tach"), c.tach);

    // Colours hold blue in the high byte and red in the low one: green for the top level, red for
    // the groups below it and blue for the registers.
    const uint32_t by_level[] = {0x8000, 0xC0, 0xC00000};
    for (const RecordingTree::Node& n : tree.nodes) {
      SCOPED_TRACE(n.text);
      EXPECT_EQ(n.key, n.text);
      EXPECT_EQ(n.color, by_level[n.level]);
    }

    // Every catalogue entry but slot 0 is exactly one leaf, and nothing else is a leaf.
    std::multiset<std::string> leaves;
    for (const RecordingTree::Node& n : tree.nodes)
      if (n.level == 2) leaves.insert(n.text);
    // Multisets, so that a register placed in the outline twice doesn't pass as one. The loop ends
    // at the catalogue's size because the slots after it are empty.
    std::multiset<std::string> catalogue;
    const size_t entries = qmt::CatalogueFor(c.chip).size();
    for (size_t slot = 1; slot < entries; ++slot) catalogue.insert(regs.RegMap[slot].Name);
    EXPECT_EQ(leaves, catalogue);
    EXPECT_EQ(tree.Find("#Bytes/BlockRead"), nullptr);
  }
}

TEST(RegTree, GroupsListTheirLeavesInOutlineOrder) {
  for (const ChipTree& c : kChips) {
    SCOPED_TRACE(c.chip);
    RecordingTree tree;
    qmt::SetUpRegTree(tree, c.chip, CatalogueOf(c.chip));
    EXPECT_EQ(tree.ChildrenOf("General"),
              (std::vector<std::string>{"Configuration", "Interrupt", "ID/Revision", "THERM"}));
    EXPECT_EQ(tree.ChildrenOf("Interrupt"),
              (std::vector<std::string>{"Mask1", "Mask2", "Mask3", "Status1", "Status2", "Status3",
                                        "Fault Queue"}));
    EXPECT_EQ(tree.ChildrenOf("Remote1"),
              (std::vector<std::string>{"Remote1 High Limit", "Remote1 Low Limit",
                                        "Remote1 Therm Limit", "Remote1 Offset",
                                        "Remote1 Temperature(MSB)", "Remote1 Temperature"}));
    // The std::string makes this compare the text of the chip name; two const char pointers would
    // compare addresses.
    EXPECT_EQ(tree.ChildrenOf("Control").at(2), c.chip == std::string("QMT4471") ? "Fan Behavior"
                                                                                  : "Fan Behaviour");
    EXPECT_EQ(tree.ChildrenOf("RPM Lookup Tables").size(), 16u);
  }
}

TEST(RegTree, AnotherDeviceTypeLeavesTheTreeEmpty) {
  for (const char* type : {"", "QMT4473", "qmt4472"}) {
    SCOPED_TRACE(type);
    RecordingTree tree;
    // A stale node shows that the tree is cleared even for an unknown type. The table passed in is
    // a full one, so it is the type argument that keeps the tree empty.
    tree.nodes.push_back({"", "Old", "Old"});
    qmt::SetUpRegTree(tree, type, CatalogueOf("QMT4472"));
    EXPECT_EQ(tree.clears, 1);
    EXPECT_EQ(tree.NodeCount(), 0);
  }
}

TEST(RegTree, AControlErrorStopsTheBuildAtThatNode) {
  RecordingTree tree;
  tree.fail_at_add = 10;
  EXPECT_THROW(qmt::SetUpRegTree(tree, "QMT4472", CatalogueOf("QMT4472")), std::runtime_error);
  // The exception passes through the builder, and the nodes added before it stay; nothing is
  // rolled back.
  EXPECT_EQ(tree.NodeCount(), 9);
}

TEST(TreeViewAdapter, BuildsTheRegisterTreeInAQTreeWidget) {
  QTreeWidget widget;
  // This item must be gone after the build, or the top level would have four items instead of
  // three.
  widget.addTopLevelItem(new QTreeWidgetItem(QStringList{"left over"}));
  platform::TreeView tree(widget);
  qmt::SetUpRegTree(tree, "QMT4471", CatalogueOf("QMT4471"));

  EXPECT_EQ(tree.NodeCount(), 73);
  EXPECT_EQ(widget.topLevelItemCount(), 3);
  // A twip is 1/1440 inch, so at 96 pixels per inch 200 twips are 13.3 pixels, cut to 13.
  EXPECT_EQ(widget.indentation(), 13);  // 200 twips
  ASSERT_EQ(tree.Node(1), widget.topLevelItem(0));
  EXPECT_EQ(tree.Node(1)->text(0), "General");
  EXPECT_EQ(platform::ToBgr(tree.Node(1)->foreground(0).color()), 0x8000u);

  QTreeWidgetItem* status1 = tree.NodeByKey("Status1");
  ASSERT_NE(status1, nullptr);
  EXPECT_EQ(tree.Node(12), status1);
  EXPECT_EQ(platform::FullPath(*status1), "General\\Interrupt\\Status1");
  EXPECT_EQ(status1->foreground(0).color(), QColor(0, 0, 192));
  EXPECT_EQ(status1->parent()->foreground(0).color(), QColor(192, 0, 0));
  EXPECT_EQ(tree.NodeByKey("Remote2"), nullptr);
  // One past the last of the 73 nodes: the lookup gives nullptr, whereas SetNodeColor throws for
  // such a position.
  EXPECT_EQ(tree.Node(74), nullptr);

  EXPECT_FALSE(tree.Node(1)->isExpanded());
  tree.Expand(1);
  EXPECT_TRUE(tree.Node(1)->isExpanded());
}

TEST(TreeViewAdapter, RefusesWhatATreeControlRefuses) {
  QTreeWidget widget;
  platform::TreeView tree(widget);
  tree.AddNode("", "A", "A");
  // Key and text differ on purpose: lookups go by the key "B", while the full path below is made
  // of texts and ends in "Bee".
  tree.AddNode("A", "B", "Bee");
  EXPECT_THROW(tree.AddNode("", "B", "again"), std::invalid_argument);
  EXPECT_THROW(tree.AddNode("missing", "C", "C"), std::invalid_argument);
  EXPECT_THROW(tree.SetNodeColor(3, 0xC0), std::out_of_range);
  EXPECT_EQ(tree.NodeCount(), 2);
  EXPECT_EQ(platform::FullPath(*tree.NodeByKey("B")), "A\\Bee");

  tree.RemoveAll();
  EXPECT_EQ(tree.NodeCount(), 0);
  // The key "A" is free again after RemoveAll and positions restart at 1, so the adapter has to
  // drop its own records along with the widget's items.
  tree.AddNode("", "A", "A");
  EXPECT_EQ(tree.Node(1), widget.topLevelItem(0));
}

}  // namespace
