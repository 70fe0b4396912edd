#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "main_window/frmMain.h"
#include "platform/convert.h"
#include "platform/ui/tree_view.h"
#include "registers/reg_tree.h"
#include "run.h"

namespace qmt {

namespace {

constexpr int kEnterKey = 13;
constexpr const char* kAddressRangeText = "Address must be between 00h and FFh";
constexpr const char* kNoAddressText = "Type the register's address in hexadecimal, 00h to FFh";
constexpr const char* kValueRangeText = "Value must be between 0 and 255";

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

std::string TextOf(const QLineEdit* box) { return box->text().toStdString(); }

// Sets a box's text from the program. The same text changes nothing, so the boxes' change
// handlers settle; the caret stays where the user left it.
void SetBoxText(QLineEdit* box, const QString& text) {
  if (box->text() == text) return;
  const int caret = box->cursorPosition();
  box->setText(text);
  box->setCursorPosition(std::min<int>(caret, static_cast<int>(text.size())));
}

// The value boxes' mirroring. In the box being typed in, a rewritten number of another length
// puts the caret at its end, so the next key extends it: emptied to "0", then 5 gives "5", not
// "50". Upper-casing alone keeps the length, and the caret stays where the user put it.
void MirrorInto(QLineEdit* box, const QString& text) {
  if (box->text() == text) return;
  const bool same_length = box->text().size() == text.size();
  SetBoxText(box, text);
  if (box->hasFocus() && !same_length) box->setCursorPosition(static_cast<int>(text.size()));
}

// The address box read as hexadecimal; nullopt when the number fits no 32-bit field.
std::optional<int32_t> TypedAddress(const QLineEdit* box) {
  return platform::RoundToWhole<int32_t>(platform::LeadingHex(TextOf(box)));
}

// True when the box holds one hexadecimal number and nothing else, blanks aside, with at most
// an "h" after it. The reading stops at any other character, so "0x1F" would name address 0
// and "1FZ" 1Fh, neither of which the user meant to write to.
bool IsOneHexNumber(const QLineEdit* box) {
  bool digits = false;
  bool suffix = false;
  for (const QChar c : box->text()) {
    const char16_t u = c.unicode();
    if (u == ' ' || u == '\t' || u == '\n') continue;
    const bool digit = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    if (digit && !suffix) {
      digits = true;
    } else if ((u == 'H' || u == 'h') && digits && !suffix) {
      suffix = true;
    } else {
      return false;
    }
  }
  return digits;
}

// A register address or value outside 0..255 would reach another register through the
// link's index arithmetic, so it never goes to the chip.
bool FitsRegister(std::optional<int32_t> number) {
  return number.has_value() && *number >= 0 && *number <= 0xFF;
}

void Refuse(platform::UserInterface& ui, const char* text) {
  ui.MessageBox(text, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "");
}

// Shows a register, known or not, and reads its value: description, "3Dh" in the caption and
// the address box, one label a bit, then the value in both bases and in the cells.
void ShowRegister(frmMain& window, Link& link, const QString& description, int32_t address,
                  const QStringList& labels) {
  window.lblRegDescription->setText(description);
  const QString text = ToQ(platform::HexText(address) + "h");
  window.lblCurrentAddr->setText(text);
  SetBoxText(window.txtReadAddr, text);
  for (size_t j = 0; j < window.lblInfo.size(); ++j) {
    const auto at = static_cast<qsizetype>(j);
    window.lblInfo[j]->setText(at < labels.size() ? labels[at] : QString());
  }
  const int32_t value = link.ReadRegister(address);
  window.lblDecVal->setText(ToQ(platform::DecimalText(static_cast<double>(value))));
  window.lblHexVal->setText(ToQ(platform::HexText(value)));
  window.ShowBits(value);
}

}  // namespace

void frmMain::SetUpRegTree() {
  platform::TreeView tree(*TreeView1);
  qmt::SetUpRegTree(tree, run_.link.DeviceType, run_.regs);
}

void frmMain::DisplayRegister(int16_t slot) {
  const RegEntry& entry = run_.regs.RegMap.at(static_cast<size_t>(slot));
  ShowRegister(*this, run_.link, ToQ(entry.Description), entry.Address,
               ToQ(entry.BitNames).split(':'));
}

void frmMain::ShowBits(int32_t value) {
  for (int i = 7; i >= 0; --i)
    lblBit[static_cast<size_t>(i)]->setText((value & (1 << i)) == (1 << i) ? "1" : "0");
}

void frmMain::cmdRead_Click() {
  const std::optional<int32_t> address = TypedAddress(txtReadAddr);
  if (!FitsRegister(address)) {
    // Stop the continuous read first, or its next tick would bring the message straight back.
    if (chkContRead->isChecked()) {
      chkContRead->setChecked(false);
      chkContRead_Click();
    }
    Refuse(run_.platform.ui, kAddressRangeText);
    return;
  }
  if (const std::optional<int> slot = run_.regs.FindByAddress(*address)) {
    DisplayRegister(static_cast<int16_t>(*slot));
    return;
  }
  // An address the catalogue does not hold: its bits are named by their numbers.
  ShowRegister(*this, run_.link, "Unknown", *address, {"7", "6", "5", "4", "3", "2", "1", "0"});
}

void frmMain::cmdWrite_Click() {
  const std::optional<int32_t> value =
      platform::RoundToWhole<int32_t>(platform::LeadingNumber(TextOf(txtDec)));
  if (!IsOneHexNumber(txtReadAddr)) {
    Refuse(run_.platform.ui, kNoAddressText);
    return;
  }
  const std::optional<int32_t> address = TypedAddress(txtReadAddr);
  if (!FitsRegister(address)) {
    Refuse(run_.platform.ui, kAddressRangeText);
    return;
  }
  if (!FitsRegister(value)) {
    Refuse(run_.platform.ui, kValueRangeText);
    return;
  }
  run_.link.WriteRegister(*address, *value);
  cmdRead_Click();
}

void frmMain::cmdRead_KeyDown(int key_code) {
  if (key_code == kEnterKey) cmdRead_Click();
}

void frmMain::cmdWrite_KeyDown(int key_code) {
  if (key_code == kEnterKey) cmdWrite_Click();
}

void frmMain::txtDec_KeyDown(int key_code) {
  if (key_code == kEnterKey) cmdWrite_Click();
}

void frmMain::txtHex_KeyDown(int key_code) {
  if (key_code == kEnterKey) cmdWrite_Click();
}

void frmMain::txtDec_Change() {
  // A number beyond 32 bits leaves the hexadecimal box as it is: its hexadecimal text would
  // read back as another number and replace what was typed.
  const std::optional<int32_t> value =
      platform::RoundToWhole<int32_t>(platform::LeadingNumber(TextOf(txtDec)));
  if (!value) return;
  // The hexadecimal box reads four digits as 16 bits, so a negative number that 16 bits hold
  // shows in four: "FABF" typed stays "FABF" rather than growing to "FFFFFABF".
  const int64_t shown = *value < 0 && *value >= INT16_MIN ? *value & 0xFFFF : *value;
  MirrorInto(txtHex, ToQ(platform::HexText(shown)));
}

void frmMain::txtHex_Change() {
  MirrorInto(txtDec, ToQ(platform::DecimalText(platform::LeadingHex(TextOf(txtHex)))));
}

void frmMain::txtReadAddr_Change() { SetBoxText(txtReadAddr, txtReadAddr->text().toUpper()); }

void frmMain::chkContRead_Click() {
  const bool on = chkContRead->checkState() == Qt::Checked;
  cmdRead->setEnabled(!on);
  cmdWrite->setEnabled(!on);
}

void frmMain::lblBit_Click(int index) {
  // Checked before the cell flips, so the cells keep showing what the chip holds.
  if (!IsOneHexNumber(txtReadAddr)) {
    Refuse(run_.platform.ui, kNoAddressText);
    return;
  }
  const std::optional<int32_t> address = TypedAddress(txtReadAddr);
  if (!FitsRegister(address)) {
    Refuse(run_.platform.ui, kAddressRangeText);
    return;
  }
  QLabel* cell = lblBit.at(static_cast<size_t>(index));
  cell->setText(cell->text() == "0" ? "1" : "0");
  int32_t value = 0;
  for (int i = 7; i >= 0; --i)
    if (lblBit[static_cast<size_t>(i)]->text() != "0") value += 1 << i;
  run_.link.WriteRegister(*address, value);
  cmdRead_Click();
}

void frmMain::lblBit_MouseMove(int index) {
  lblBit.at(static_cast<size_t>(index))
      ->setToolTip(lblInfo.at(static_cast<size_t>(7 - index))->text());
}

void frmMain::TreeView1_NodeClick(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  // Any error ends the click quietly, keeping what it did; an ending program still ends it.
  try {
    if (platform::FullPath(*node).split('\\').size() < 3) return;
    if (const std::optional<int> slot = run_.regs.FindByName(node->text(0).toStdString())) {
      run_.main.CurrentReg = static_cast<int16_t>(*slot);
      DisplayRegister(run_.main.CurrentReg);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace qmt
