/*
 * Exercises the main window's register browser: choosing a register in the tree, reading a typed
 * hexadecimal address, writing from either of two mirrored value boxes, and flipping a bit by
 * clicking its cell. Browser::Open builds a new run and window, the test acts through widget
 * events or direct handler calls, and the labels, messages and board trace are then compared.
 * Trace checks expect exact lists, so tests clear the trace after set-up that sends requests.
 * Reads accept loosely typed addresses, while writes demand a complete one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "main_window/frmMain.h"
#include "platform/ui/tree_view.h"
#include "support/test_run.h"

namespace {

using testing_support::TestRun;

// Sends each character straight to the widget as a key press with text and no key code. This needs
// neither focus nor a visible window, and it carries characters outside ASCII, which the refused
// address cases rely on.
void Type(QWidget* box, const QString& chars) {
  for (QChar c : chars) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
  }
}

void PressEnter(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// The point is in the widget's own coordinates. The release reports no button held, because Qt
// gives the state after the event there.
void LeftPress(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// A main window on a static board, catalogue and tree built as the hand-over builds them.
struct Browser : ::testing::Test {
  // May be called repeatedly in one test: the new TestRun brings a new board and an empty message
  // list, so a loop can expect exactly one message per case. The trace is cleared last, so
  // building the window leaves nothing in it.
  void Open(const std::string& chip = "QMT4472") {
    t = std::make_unique<TestRun>(TestRun::StaticBoard(chip));
    qmt::Run& run = *t->run;
    t->OverUSB(chip);
    run.regs.SetUpRegMap(chip);
    w = new qmt::frmMain(run, false);
    w->LayoutBitLabels();
    w->SetUpRegTree();
    t->board->ClearTrace();
  }

  // A missing key records a failure that names the key; the null is still returned.
  QTreeWidgetItem* Node(const char* key) const {
    QTreeWidgetItem* node = platform::TreeView(*w->TreeView1).NodeByKey(key);
    EXPECT_NE(node, nullptr) << key;
    return node;
  }
  // Labels come in lblInfo order, which runs from bit 7 down to bit 0, the reverse of how lblBit
  // is indexed.
  QStringList BitLabels() const {
    QStringList out;
    for (QLabel* l : w->lblInfo) out << l->text();
    return out;
  }
  // lblBit is indexed by bit number, so the loop counts down to give the usual binary notation: a
  // register holding 08h reads "00001000".
  QString Bits() const {
    QString out;
    for (int i = 7; i >= 0; --i) out += w->lblBit[static_cast<size_t>(i)]->text();
    return out;
  }
  // Select-all and type, as a user replacing a box's text does.
  void Retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    Type(box, text);
  }
  // Looks at reads and writes together but at register requests only, so other traffic with the
  // board does not count.
  bool NoRegisterAccess() const { return t->Requests(qmt::kRegisterRequest).empty(); }
  // The Register Access tab on screen with the keyboard in the box, as a user clicking into it
  // leaves it.
  void FocusOn(QLineEdit* box) {
    w->show();
    w->SSTab1->setCurrentIndex(1);
    // A widget gets the keyboard focus only in an active window, so the wait must come before
    // setFocus.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
  }

  std::unique_ptr<TestRun> t;
  qmt::frmMain* w = nullptr;
};

TEST_F(Browser, TreeOfEachChipInTheWindow) {
  for (auto [chip, count] : {std::pair{"QMT4472", 82}, std::pair{"QMT4471", 73}}) {
    SCOPED_TRACE(chip);
    Open(chip);
    EXPECT_EQ(platform::TreeView(*w->TreeView1).NodeCount(), count);
    EXPECT_EQ(w->TreeView1->topLevelItemCount(), 3);
    EXPECT_EQ(w->TreeView1->topLevelItem(0)->text(0), "General");
  }
}

TEST_F(Browser, OnlyAUsersClickOnALeafShowsARegister) {
  Open();
  t->board->SetRegister(0x01, 0x81);
  w->show();
  w->SSTab1->setCurrentIndex(1);
  // Switching to the register tab reads the current register again, so the trace is cleared after
  // the switch and not before it.
  t->board->ClearTrace();
  // Building, expanding and moving the current item from code read nothing.
  w->SetUpRegTree();
  platform::TreeView(*w->TreeView1).Expand(1);
  // The leaf is clicked by its position further down, and a tree item has a usable rectangle only
  // while its parents are open.
  Node("Configuration")->setExpanded(true);
  w->TreeView1->setCurrentItem(Node("Configuration1"));
  EXPECT_TRUE(NoRegisterAccess());
  EXPECT_EQ(t->run->main.CurrentReg, 0);

  // Group nodes do nothing when clicked.
  for (const char* group : {"General", "Configuration"}) {
    QTreeWidgetItem* node = Node(group);
    LeftPress(w->TreeView1->viewport(), w->TreeView1->visualItemRect(node).center());
    EXPECT_TRUE(NoRegisterAccess()) << group;
  }
  EXPECT_EQ(t->run->main.CurrentReg, 0);

  QTreeWidgetItem* leaf = Node("Configuration1");
  LeftPress(w->TreeView1->viewport(), w->TreeView1->visualItemRect(leaf).center());
  EXPECT_EQ(t->run->main.CurrentReg, 1);
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{1});
  EXPECT_EQ(w->lblRegDescription->text(), "Configuration1");
  EXPECT_EQ(w->lblCurrentAddr->text(), "1h");
  EXPECT_EQ(w->txtReadAddr->text(), "1H");
  EXPECT_EQ(w->lblHexVal->text(), "81");
  EXPECT_EQ(w->lblDecVal->text(), "129");
  EXPECT_EQ(Bits(), "10000001");
  EXPECT_EQ(BitLabels().join(":"), "TBL/SW:LCK:SDA:SCL:ALRT:TMR:AVG:MON/SB");
}

TEST_F(Browser, ANodeClickLetsAnEndingProgramEnd) {
  Open();
  // With zero requests left to succeed, the very first read fails. The handler is called directly
  // so that the exception reaches EXPECT_THROW; Qt does not support throwing through its event
  // delivery.
  t->board->options().fail_after = 0;
  EXPECT_THROW(w->TreeView1_NodeClick(Node("Device ID")), platform::ProgramEnded);
}

TEST_F(Browser, ReadShowsTheTypedAddress) {
  // Reading is lenient: an empty box means 00h, a trailing h is accepted, and "ff zz" reads FFh
  // from the digits before the blank. Address 11h has an entry for the QMT4472 and none for the
  // QMT4471, so the same text gives a name on one chip and Unknown on the other.
  struct Case {
    const char* chip;
    const char* typed;
    const char* description;
    const char* address;   // lblCurrentAddr
    const char* box;       // txtReadAddr afterwards
    int32_t read;
  } cases[] = {
      {"QMT4472", "", "#Bytes/BlockRead", "0h", "0H", 0x00},
      {"QMT4472", "3dh", "Device ID", "3Dh", "3DH", 0x3D},
      {"QMT4472", "14", "Unknown", "14h", "14H", 0x14},
      {"QMT4471", "14", "Unknown", "14h", "14H", 0x14},
      {"QMT4471", "11", "Unknown", "11h", "11H", 0x11},
      {"QMT4472", "11", "Remote2 High Limit", "11h", "11H", 0x11},
      {"QMT4472", "ff zz", "Unknown", "FFh", "FFH", 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chip) + " '" + c.typed + "'");
    Open(c.chip);
    t->board->SetRegister(c.read, 0xA5);
    Type(w->txtReadAddr, c.typed);
    w->cmdRead->click();
    EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{c.read});
    EXPECT_EQ(w->lblRegDescription->text(), c.description);
    EXPECT_EQ(w->lblCurrentAddr->text(), c.address);
    EXPECT_EQ(w->txtReadAddr->text(), c.box);
    EXPECT_EQ(w->lblHexVal->text(), "A5");
    EXPECT_EQ(w->lblDecVal->text(), "165");
    EXPECT_EQ(Bits(), "10100101");
    // Without a catalogue entry the bits are labelled with their own numbers, and the tooltip
    // follows the label.
    if (std::string(c.description) == "Unknown") {
      EXPECT_EQ(BitLabels().join(","), "7,6,5,4,3,2,1,0");
      w->lblBit_MouseMove(6);
      EXPECT_EQ(w->lblBit[6]->toolTip(), "6");
    }
    // A read by typed address leaves the tree's choice alone; the tab change test depends on that
    // to get back to it.
    EXPECT_EQ(t->run->main.CurrentReg, 0);
  }
}

TEST_F(Browser, AddressBoxIsUpperCasedWhereTheUserTypes) {
  Open();
  Type(w->txtReadAddr, "3d");
  EXPECT_EQ(w->txtReadAddr->text(), "3D");
  EXPECT_EQ(w->txtReadAddr->cursorPosition(), 2);
  // Typing inside the text checks that upper-casing restores the caret. QLineEdit's setText moves
  // it to the end, so "3D" with an a typed at position 1 would otherwise leave the caret at 3
  // instead of 2.
  w->txtReadAddr->setCursorPosition(1);
  Type(w->txtReadAddr, "a");
  EXPECT_EQ(w->txtReadAddr->text(), "3AD");
  EXPECT_EQ(w->txtReadAddr->cursorPosition(), 2);
  Type(w->txtReadAddr, "h");
  EXPECT_EQ(w->txtReadAddr->text(), "3AHD");
  EXPECT_EQ(w->txtReadAddr->cursorPosition(), 3);
}

TEST_F(Browser, KeysTypedOneByOneIntoAValueBoxWriteTheNumberMeant) {
  // Every key updates the other box, and a changed result is written back into the typed one.
  // Typing 1.5 moves the hexadecimal box from 1 to 2, so the decimal box becomes 2; typing 2.5
  // rounds to the 2 already there, so the text stays 2.5. Hexadecimal FABF is 64191 - 65536 =
  // -1345, which fits 16 bits and shows in four digits, while -40000 does not fit and keeps eight.
  struct Case {
    const char* what;
    bool in_hex;
    bool emptied;  // select all and Backspace first; otherwise the keys type over the selection
    const char* keys;  // '\b' is Backspace, '^' Home, '>' Right
    const char* hex;
    const char* dec;
    int written;  // -1: the value is refused
    int caret = -1;  // in the box typed in; -1: at the end
  } cases[] = {
      {"emptied, then 5", false, true, "5", "5", "5", 5},
      {"emptied hexadecimal box, then A", true, true, "A", "A", "10", 10},
      {"emptied hexadecimal box, then 1 and 0", true, true, "10", "10", "16", 16},
      {"ff settles as FF and 255", true, false, "ff", "FF", "255", 255},
      {"1.5 rounds to 2, which comes back", false, false, "1.5", "2", "2", 2},
      {"2.5 rounds to 2, already shown", false, false, "2.5", "2", "2.5", 2},
      {"255, two Backspaces, then 7", false, false, "255\b\b7", "1B", "27", 27},
      {"no number reads 0, which comes back", false, false, "x", "0", "0", 0},
      // Upper-casing alone keeps the caret where the user put it.
      {"7f, Home, Right, a, b", true, false, "7f^>ab", "7ABF", "31423", -1, 3},
      // Four digits from 8 up read as a 16-bit negative number, shown back in four.
      {"ff, Home, Right, a, b", true, false, "ff^>ab", "FABF", "-1345", -1, 3},
      {"FFFF settles as -1", true, false, "FFFF", "FFFF", "-1", -1},
      {"eight digits of a 16-bit number shrink to four", true, false, "FFFFFABF", "FABF", "-1345", -1},
      {"below 16 bits, eight digits stay", true, false, "FFFF63C0", "FFFF63C0", "-40000", -1},
      {"ff, Home, Right, a, Backspace", true, false, "ff^>a\b", "FF", "255", 255, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    QLineEdit* box = c.in_hex ? w->txtHex : w->txtDec;
    FocusOn(box);
    w->txtReadAddr->setText("22");
    // The boxes as the 2.5 case needs them: 2 in both.
    w->txtDec->setText("2");
    ASSERT_EQ(w->txtHex->text(), "2");
    // Selects the whole text, so the first key replaces the 2 instead of being added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (c.emptied) {
      QTest::keyClick(box, Qt::Key_Backspace);
      // The mirroring puts 0 back at once, with the caret after it.
      EXPECT_EQ(box->text().toStdString(), "0");
      EXPECT_EQ(box->cursorPosition(), 1);
    }
    for (const char* k = c.keys; *k != '\0'; ++k) {
      if (*k == '\b') QTest::keyClick(box, Qt::Key_Backspace);
      else if (*k == '^') QTest::keyClick(box, Qt::Key_Home);
      else if (*k == '>') QTest::keyClick(box, Qt::Key_Right);
      else QTest::keyClicks(box, QString(QChar(*k)));
    }
    EXPECT_EQ(w->txtHex->text().toStdString(), c.hex);
    EXPECT_EQ(w->txtDec->text().toStdString(), c.dec);
    EXPECT_EQ(box->cursorPosition(), c.caret < 0 ? box->text().size() : c.caret);
    t->board->ClearTrace();
    w->cmdWrite->click();
    // Values outside 0 to 255 can stand in the boxes, as 31423 does for 7ABF. The limit is applied
    // when writing, and then nothing reaches the board.
    if (c.written < 0) {
      EXPECT_TRUE(NoRegisterAccess());
      ASSERT_EQ(t->ui.messages.size(), 1u);
      EXPECT_EQ(t->ui.messages[0].text, "Value must be between 0 and 255");
      continue;
    }
    EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x22, c.written}}));
    // A write is followed by a read of the same address, and the labels show what that read
    // returned.
    EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{0x22});
    EXPECT_EQ(w->lblDecVal->text(), QString::number(c.written));
  }
}

// An empty box reads 00h, but a write needs an address that was really typed. Blanks are ignored
// and one closing h is allowed, so " 2 2" names 22h and "1F h " names 1Fh, while "1Fhh" and "1F
// h2" are refused. Signs, prefixes and full-width digits are refused too.
TEST_F(Browser, WritesGoOnlyToAnAddressTheBoxNames) {
  const std::string refused = "Type the register's address in hexadecimal, 00h to FFh";
  enum Action { kWriteButton, kEnter, kBitClick };
  struct Case {
    QString typed;
    int written_to;  // -1: refused
  } cases[] = {
      {"", -1}, {"-1", -1}, {"&HFF", -1}, {"+5", -1}, {QString::fromUtf8("\u00B0"), -1},
      {QString::fromUtf8("\uFF11\uFF12"), -1},  // full-width 1 and 2
      {"h", -1}, {"  ", -1},
      // Only the whole text as one number names an address: these would write 00h and 1Fh.
      {"0x1F", -1}, {"1FZ", -1}, {"&H1F", -1}, {"1F h2", -1}, {"1Fhh", -1},
      {"0", 0x00}, {" 2 2", 0x22}, {"3dh", 0x3D},
      {"1fh", 0x1F}, {" 2A", 0x2A}, {"ff", 0xFF}, {"3DH", 0x3D}, {"1F h ", 0x1F},
  };
  // The button, Enter in a value box and a click on a bit cell are three ways into a write, so
  // each has to apply the same address rule.
  for (Action action : {kWriteButton, kEnter, kBitClick}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QString("action %1, '%2'").arg(action).arg(c.typed).toStdString());
      Open();
      t->board->SetRegister(c.written_to < 0 ? 0 : c.written_to, 0);
      // 8 is also what a click on bit 3 gives when no other cell is set, so the three actions
      // share one expected write.
      w->txtDec->setText("8");
      w->txtReadAddr->clear();
      Type(w->txtReadAddr, c.typed);  // QTest's key clicks take ASCII only
      ASSERT_EQ(w->txtReadAddr->text(), c.typed.toUpper());
      // Kept to show that a refused bit click does not leave its cell flipped.
      const QString bits = Bits();
      t->board->ClearTrace();
      switch (action) {
        case kWriteButton: w->cmdWrite->click(); break;
        case kEnter: QTest::keyClick(w->txtDec, Qt::Key_Return); break;
        case kBitClick: LeftPress(w->lblBit[3], QPoint(2, 2)); break;
      }
      if (c.written_to < 0) {
        EXPECT_TRUE(NoRegisterAccess());
        ASSERT_EQ(t->ui.messages.size(), 1u);
        EXPECT_EQ(t->ui.messages[0].text, refused);
        EXPECT_EQ(t->ui.messages[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(Bits(), bits) << "the cells still show the chip";
      } else {
        EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{c.written_to, 8}}));
        EXPECT_TRUE(t->ui.messages.empty());
      }
    }
  }
}

// Mirroring works on signed 32-bit numbers. 4294967295 would fit an unsigned one but lies above
// 2147483647, so it is treated like the others: the typed text stays and the hexadecimal box keeps
// its last value.
TEST_F(Browser, DecimalBeyond32BitsKeepsWhatWasTyped) {
  for (const char* typed : {"3000000000", "4294967295", "-3000000000", "1E20"}) {
    SCOPED_TRACE(typed);
    Open();
    // Gives the hexadecimal box a known 7, so that a box left alone can be told from one that was
    // cleared.
    w->txtDec->setText("7");
    w->txtDec->setText(typed);
    EXPECT_EQ(w->txtDec->text(), typed);
    EXPECT_EQ(w->txtHex->text(), "7");
  }
  // The largest 32-bit numbers still mirror and settle.
  for (auto [typed, hex] :
       {std::pair{"2147483647", "7FFFFFFF"}, std::pair{"-2147483648", "80000000"}}) {
    SCOPED_TRACE(typed);
    w->txtDec->setText(typed);
    EXPECT_EQ(w->txtHex->text(), hex);
    EXPECT_EQ(w->txtDec->text(), typed);
  }
}

TEST_F(Browser, EnterReadsOrWrites) {
  Open();
  w->txtReadAddr->setText("22");
  w->txtDec->setText("7");
  // Enter writes from either value box and from the Write button. The trace is cleared on each
  // pass, so each widget has to produce exactly one write of 7 to 22h.
  for (QWidget* box : {static_cast<QWidget*>(w->txtDec), static_cast<QWidget*>(w->txtHex),
                       static_cast<QWidget*>(w->cmdWrite)}) {
    t->board->ClearTrace();
    PressEnter(box);
    EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x22, 7}}));
  }
  t->board->ClearTrace();
  PressEnter(w->cmdRead);
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{0x22});
  EXPECT_TRUE(t->RegisterWrites().empty());
  t->board->ClearTrace();
  // Enter in the address box starts neither a read nor a write.
  PressEnter(w->txtReadAddr);
  EXPECT_TRUE(NoRegisterAccess());
}

TEST_F(Browser, ContinuousReadDisablesTheButtonsButNotEnter) {
  Open();
  w->txtReadAddr->setText("22");
  w->txtDec->setText("9");
  w->chkContRead->click();
  EXPECT_FALSE(w->cmdRead->isEnabled());
  EXPECT_FALSE(w->cmdWrite->isEnabled());
  // Qt ignores click() on a disabled button, so nothing is sent. Enter in the value box does not
  // depend on the button's state and still writes.
  w->cmdWrite->click();
  EXPECT_TRUE(NoRegisterAccess());
  PressEnter(w->txtDec);
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x22, 9}}));
  w->chkContRead->click();
  EXPECT_TRUE(w->cmdRead->isEnabled());
  EXPECT_TRUE(w->cmdWrite->isEnabled());
}

TEST_F(Browser, BitClickWritesWhatTheCellsShow) {
  Open();
  t->board->SetRegister(0x22, 0);
  w->txtReadAddr->setText("22");
  // Loads the cells from the chip first, because a bit click builds its value from what they show.
  w->cmdRead->click();
  ASSERT_EQ(Bits(), "00000000");
  t->board->ClearTrace();
  LeftPress(w->lblBit[3], QPoint(2, 2));
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x22, 8}}));
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{0x22});
  EXPECT_EQ(t->board->Register(0x22), 8);
  EXPECT_EQ(Bits(), "00001000");

  // The cells, not a fresh read, give the other bits.
  t->board->SetRegister(0x22, 0xF0);
  t->board->ClearTrace();
  // The cells still show 08h, so setting bit 0 writes 09h. A click that read the chip again would
  // have found F0h and written F1h.
  w->lblBit_Click(0);
  EXPECT_EQ(t->RegisterWrites(), (std::vector<std::pair<int, int>>{{0x22, 9}}));
}

TEST_F(Browser, BitTooltipNamesTheBit) {
  Open();
  w->DisplayRegister(1);  // Configuration1: TBL/SW ... MON/SB
  w->lblBit_MouseMove(0);
  EXPECT_EQ(w->lblBit[0]->toolTip(), "MON/SB");
  // The call above tests the handler alone; this event also checks that a move over cell 7 reaches
  // it with that cell's number.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->lblBit[7]->mapToGlobal(QPointF(2, 2)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->lblBit[7], &move);
  EXPECT_EQ(w->lblBit[7]->toolTip(), "TBL/SW");
}

TEST_F(Browser, TabChangeShowsTheTreesRegisterAgain) {
  Open();
  w->TreeView1_NodeClick(Node("Configuration2"));
  ASSERT_EQ(t->run->main.CurrentReg, 2);
  // Puts another register on show than the one chosen in the tree, so that the return to the tab
  // has something to undo.
  w->txtReadAddr->setText("3D");
  w->cmdRead->click();
  ASSERT_EQ(w->lblRegDescription->text(), "Device ID");
  t->board->ClearTrace();

  w->SSTab1->setCurrentIndex(0);
  w->SSTab1->setCurrentIndex(3);
  EXPECT_TRUE(NoRegisterAccess());
  // Only the register tab reads on being opened, and it goes back to the tree's Configuration2
  // rather than to the 3Dh last typed.
  w->SSTab1->setCurrentIndex(1);
  EXPECT_EQ(t->RegisterReads(), std::vector<int32_t>{2});
  EXPECT_EQ(w->lblRegDescription->text(), "Configuration2");
  EXPECT_EQ(w->txtReadAddr->text(), "2H");
}

TEST_F(Browser, OutOfRangeAddressOrValueIsRefused) {
  const std::string address = "Address must be between 00h and FFh";
  const std::string value = "Value must be between 0 and 255";
  enum Action { kRead, kWrite, kBit };
  // Limits apply to the number after conversion: 255.5 rounds to 256 and is refused, and
  // hexadecimal FFFF counts as -1, so it falls below the range instead of above it.
  struct Case {
    const char* what;
    Action action;
    const char* addr;
    const char* dec;
    const char* hex;  // typed into txtHex instead of txtDec when set
    // Refers to one of the two strings declared above, which outlive the table.
    const std::string& message;
  } cases[] = {
      {"read 100h", kRead, "100", "", nullptr, address},
      {"read FFFF (-1)", kRead, "FFFF", "", nullptr, address},
      {"write to 100h", kWrite, "100", "5", nullptr, address},
      {"write to FFFF", kWrite, "FFFF", "5", nullptr, address},
      {"write 256", kWrite, "22", "256", nullptr, value},
      {"write 255.5 (rounds to 256)", kWrite, "22", "255.5", nullptr, value},
      {"write 40000", kWrite, "22", "40000", nullptr, value},
      {"write -1", kWrite, "22", "-1", nullptr, value},
      {"write 1E20", kWrite, "22", "1E20", nullptr, value},
      {"write hex FFFF (-1)", kWrite, "22", nullptr, "FFFF", value},
      {"write hex 100", kWrite, "22", nullptr, "100", value},
      {"bit click at 100h", kBit, "100", "", nullptr, address},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open();
    w->txtReadAddr->setText(c.addr);
    // Rows that give hex leave dec null, so hex has to be tested first and just one box is filled.
    if (c.hex != nullptr) w->txtHex->setText(c.hex);
    else w->txtDec->setText(c.dec);
    const QString bits = Bits();
    switch (c.action) {
      case kRead: w->cmdRead->click(); break;
      case kWrite: w->cmdWrite->click(); break;
      case kBit: w->lblBit_Click(2); break;
    }
    EXPECT_TRUE(NoRegisterAccess());
    ASSERT_EQ(t->ui.messages.size(), 1u);
    EXPECT_EQ(t->ui.messages[0].text, c.message);
    EXPECT_EQ(t->ui.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(t->ui.messages[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(Bits(), bits);
  }
}

TEST_F(Browser, ARefusedContinuousReadStops) {
  Open();
  w->txtReadAddr->setText("100");
  w->chkContRead->click();
  // The Read button is disabled during continuous reading and click() would do nothing, hence the
  // direct call.
  w->cmdRead_Click();  // as the main timer runs it
  EXPECT_TRUE(NoRegisterAccess());
  ASSERT_EQ(t->ui.messages.size(), 1u);
  // The refusal clears the check box, which also enables both buttons again. Left checked, the
  // timer would repeat the refused read.
  EXPECT_FALSE(w->chkContRead->isChecked());
  EXPECT_TRUE(w->cmdRead->isEnabled());
  EXPECT_TRUE(w->cmdWrite->isEnabled());
}

TEST_F(Browser, BitLabelsSitOverTheirCells) {
  Open();
  // The extra width makes the second layout differ from the one made in Open, so positions must
  // follow the frame's present width.
  w->fraBits->setFixedWidth(w->fraBits->width() + 40);
  w->LayoutBitLabels();
  const int width = w->fraBits->width();
  const QLabel* bit0 = w->lblBit[0];
  // Qt's right() is x + width - 1, hence the + 1. A margin of 7 pixels on both sides leaves width
  // - 14 for eight cells: a frame 214 wide gives cells of 25, with bit 0 from 182 to 207 and bit 1
  // ending at 182.
  EXPECT_EQ(bit0->geometry().right() + 1, width - 7);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const QLabel* cell = w->lblBit[i];
    if (i > 0) {
      EXPECT_EQ(cell->geometry().right() + 1, w->lblBit[i - 1]->x());
    }
    EXPECT_EQ(cell->width(), (width - 14) / 8);
    const QLabel* label = w->lblInfo[7 - i];
    // One pixel of tolerance, since the centre of an even width is rounded to a whole pixel.
    EXPECT_LE(std::abs(label->geometry().center().x() - cell->geometry().center().x()), 1);
  }
}

}  // namespace
