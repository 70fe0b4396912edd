/*
 * Checks drawing, mouse reports, pointers and placement in twips, at 15 twips to the pixel. The
 * fixture's box takes drawing calls in twips, and the tests look at the result twice: in the
 * record from Drawn() and in the pixels of Picture(). Mouse events go in as pixel positions and
 * come back through the box's signals into one list of reports. The last two tests leave the
 * fixture and try the pointer and placement functions on plain widgets too.
 */
#include "platform/ui/picture_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/widget_test_support.h"

namespace {

using platform::DrawOp;
using platform::MousePointer;
using platform::PictureBox;

// One mouse signal as received; move tells MouseMove from MouseDown, since both land in the same
// list.
struct Report {
  int button, shift;
  float x, y;
  bool move;
};

class PictureBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(100, 60);  // 1500 by 900 twips
    box.SetBackColor(Qt::white);
    QObject::connect(&box, &PictureBox::MouseDown,
                     [this](int b, int s, float x, float y) { reports.push_back({b, s, x, y, false}); });
    QObject::connect(&box, &PictureBox::MouseMove,
                     [this](int b, int s, float x, float y) { reports.push_back({b, s, x, y, true}); });
  }
  // Takes pixels, not the twips of the drawing calls: a line at y = 300 twips is found at row 20.
  // Building the QColor from the pixel value drops its alpha, so the result compares equal to an
  // opaque colour.
  QColor At(int x, int y) const { return QColor(box.Picture().pixel(x, y)); }

  PictureBox box;
  std::vector<Report> reports;
};

TEST_F(PictureBoxTest, SizeIsReportedInTwips) {
  EXPECT_EQ(box.ScaleWidth(), 1500);
  EXPECT_EQ(box.ScaleHeight(), 900);
}

TEST_F(PictureBoxTest, LinesAndCirclesAreDrawnAtTwipsPositionsAndRecorded) {
  box.SetForeColor(QColor(10, 20, 30));
  box.Line(0, 300, 1500, 300);  // row 20, 1 pixel
  // The width is taken when a line is drawn, so the line already recorded keeps 1 and the next one
  // gets 3.
  box.SetDrawWidth(3);
  box.Line(600, 0, 600, 900, Qt::red);  // column 40, 3 pixels
  box.Circle(1200, 450, 150, Qt::blue);
  const std::vector<DrawOp>& ops = box.Drawn();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::Line);
  EXPECT_EQ(ops[0].color, QColor(10, 20, 30));
  EXPECT_EQ(ops[0].width, 1);
  EXPECT_EQ(ops[1].color, QColor(Qt::red));
  EXPECT_EQ(ops[1].width, 3);
  EXPECT_EQ(ops[2].kind, DrawOp::Kind::Circle);
  EXPECT_DOUBLE_EQ(ops[2].x1, 1200);
  EXPECT_DOUBLE_EQ(ops[2].r, 150);

  EXPECT_EQ(At(5, 20), QColor(10, 20, 30));
  EXPECT_EQ(At(5, 19), QColor(Qt::white));
  EXPECT_EQ(At(5, 21), QColor(Qt::white));
  // 600 / 15 = 40, and 3 pixels centred there cover columns 39 to 41. Row 5 is used because the
  // horizontal line on row 20 is well away from it.
  for (int x : {39, 40, 41}) EXPECT_EQ(At(x, 5), QColor(Qt::red)) << x;
  EXPECT_EQ(At(37, 5), QColor(Qt::white));
  EXPECT_EQ(At(43, 5), QColor(Qt::white));
  // The circle's rim, 10 pixels right of its centre (80, 30); its inside stays clear.
  EXPECT_GT(widget_test::CountColor(box.Picture(), Qt::blue, QRect(88, 28, 4, 4)), 0);
  EXPECT_EQ(At(80, 30), QColor(Qt::white));

  // Clearing empties both the picture and the record.
  box.Cls();
  EXPECT_TRUE(box.Drawn().empty());
  EXPECT_EQ(widget_test::CountColor(box.Picture(), Qt::white), 100 * 60);
}

TEST_F(PictureBoxTest, FarAwayAndNonNumberCoordinatesDrawWhatIsVisibleOrNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Wholly outside, or not numbers: nothing shows.
  box.Line(-1e30, -1e30, -1e29, -1e30, Qt::red);
  box.Line(nan, 0, 100, 100, Qt::red);
  box.Line(0, 0, inf, 0, Qt::red);
  box.Circle(1e12, 1e12, 40, Qt::red);
  box.Circle(750, 450, 1e30, Qt::red);  // encloses the surface
  box.Circle(nan, 450, 40, Qt::red);
  box.Circle(750, 450, inf, Qt::red);
  EXPECT_EQ(widget_test::CountColor(box.Picture(), Qt::red), 0);
  // Calls that show nothing are still recorded: three lines and four circles.
  EXPECT_EQ(box.Drawn().size(), 7u);
  // A line from far left to far right shows its visible row, whole.
  box.Line(-7e10, 150, 7e10, 150, Qt::blue);
  // 150 twips is row 10; steps of 11 run from column 0 to column 99, so both edges are tested.
  for (int x = 0; x < 100; x += 11) EXPECT_EQ(At(x, 10), QColor(Qt::blue)) << x;
  // A slanted line crossing the surface from far away: smoothed, so only its path is tinted.
  box.Line(-1e9, -1e9, 1e9, 1e9, Qt::green);
  // The line follows x = y. Starting at 20 keeps clear of the blue row 10, and 50 is the last step
  // inside the 60 rows. Smoothing may mix the green with white, so the path is tested for not
  // being white rather than for pure green.
  for (int d = 20; d < 60; d += 10) {
    EXPECT_NE(At(d, d), QColor(Qt::white)) << d;
    EXPECT_EQ(At(d + 10, d), QColor(Qt::white)) << d;
  }
}

TEST_F(PictureBoxTest, KeepsItsPictureBetweenRepaintsAndWhenGrown) {
  box.SetDrawWidth(2);
  box.Line(0, 450, 1500, 450, Qt::red);
  box.show();
  widget_test::Flush();
  const QImage shown = box.grab().toImage();
  // Two rows of 100 pixels make about 200 red ones, so more than 100 cannot come from a single
  // row.
  EXPECT_GT(widget_test::CountColor(shown, Qt::red), 100);
  box.resize(120, 80);
  EXPECT_EQ(box.Picture().size(), QSize(120, 80));
  // Row 30 is 450 / 15, drawn before the box grew, so the old picture must be carried over at its
  // old place. The point (110, 70) lies in the added part, which must take the back colour.
  EXPECT_EQ(At(50, 30), QColor(Qt::red));
  EXPECT_EQ(At(110, 70), QColor(Qt::white));
}

TEST_F(PictureBoxTest, MousePressesAndMovesReportTwipsButtonsAndShiftKeys) {
  struct Case {
    QEvent::Type type;
    QPointF at;  // pixels
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers mods;
    // Positions are multiplied by 15 without rounding to whole pixels first: 0.5 gives 7.5 and 1.2
    // gives 18. Left, right and middle count as 1, 2 and 4; Shift is 1 and Control with Alt is 6.
    // A move carries no button of its own, so its value adds up the held ones, 1 + 2 = 3.
    // Positions outside the box are reported as they are, even negative.
    Report expected;
  } cases[] = {
      {QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {1, 0, 150, 300, false}},
      {QEvent::MouseButtonPress, {0.5, 1.2}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, {2, 1, 7.5, 18, false}},
      {QEvent::MouseButtonPress, {99, 59}, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier,
       {4, 6, 1485, 885, false}},
      {QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton, Qt::NoModifier, {0, 0, 45, 60, true}},
      {QEvent::MouseMove, {-5, 70}, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier,
       {3, 1, -75, 1050, true}},
  };
  for (const Case& c : cases) {
    // The list grows over the whole test, so it is emptied to make reports[0] belong to this case.
    reports.clear();
    QMouseEvent event(c.type, c.at, box.mapToGlobal(c.at), c.button, c.held, c.mods);
    QCoreApplication::sendEvent(&box, &event);
    ASSERT_EQ(reports.size(), 1u);
    const Report& r = reports[0];
    EXPECT_EQ(r.button, c.expected.button);
    EXPECT_EQ(r.shift, c.expected.shift);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.move, c.expected.move);
  }
  // Moves are reported with no button held.
  EXPECT_TRUE(box.hasMouseTracking());
}

TEST(MousePointer, IsSetAndReadBackOnWindowsAndControls) {
  QWidget window;
  PictureBox* child = new PictureBox(&window);
  for (QWidget* w : {&window, static_cast<QWidget*>(child)}) {
    EXPECT_EQ(platform::GetMousePointer(*w), MousePointer::Default);
    // Default comes last, so the window is back to it before the child's first check.
    for (MousePointer p : {MousePointer::Crosshair, MousePointer::Hourglass, MousePointer::Arrow,
                           MousePointer::IBeam, MousePointer::Default}) {
      platform::SetMousePointer(*w, p);
      EXPECT_EQ(platform::GetMousePointer(*w), p);
    }
  }
  platform::SetMousePointer(window, MousePointer::Crosshair);
  // The child was last set to Default, which lets the window's crosshair show over it; a pointer
  // of its own then takes precedence.
  EXPECT_EQ(child->cursor().shape(), Qt::CrossCursor);  // shows over the controls too
  child->SetPointer(MousePointer::Hourglass);
  EXPECT_EQ(child->Pointer(), MousePointer::Hourglass);
  EXPECT_EQ(child->cursor().shape(), Qt::WaitCursor);
}

TEST(TwipsPlacement, KeepsExactTwipsAndSitsAtTheNearestPixel) {
  QWidget parent;
  QLabel label(&parent);
  platform::PlaceTwips(label, 3360, 240, 6135, 4695);
  EXPECT_EQ(label.geometry(), QRect(224, 16, 409, 313));
  platform::SetTwipsLeft(label, 875);  // 58.33 pixels
  platform::SetTwipsTop(label, 530);   // 35.33 pixels
  EXPECT_DOUBLE_EQ(platform::TwipsLeft(label), 875);
  EXPECT_DOUBLE_EQ(platform::TwipsTop(label), 530);
  EXPECT_EQ(label.pos(), QPoint(58, 35));
  // Reading back the pixel would lose the remainder: 58 * 15 + 50 = 920 lands on pixel 61, while
  // the kept 875 + 50 = 925 is 61.67 and lands on 62.
  platform::SetTwipsLeft(label, platform::TwipsLeft(label) + 50);
  EXPECT_DOUBLE_EQ(platform::TwipsLeft(label), 925);
  EXPECT_EQ(label.x(), 62);
  EXPECT_DOUBLE_EQ(platform::TwipsWidth(label), 6135);
  // A widget never placed in twips reads its pixels.
  QLabel plain(&parent);
  plain.setGeometry(10, 20, 30, 40);
  EXPECT_DOUBLE_EQ(platform::TwipsLeft(plain), 150);
  EXPECT_DOUBLE_EQ(platform::TwipsHeight(plain), 600);
}

}  // namespace
