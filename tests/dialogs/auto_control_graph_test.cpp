/*
 * Checks the dialog's graph through the list of drawing operations its surface records, not
 * through pixels. A table goes from registers through the load into a bank, and a redraw turns the
 * bank into 25 grid lines, the curves and the marker of the selected point, with a rubber band
 * after them while a point is carried. The tests find operations by position from either end of
 * the list, so they depend on that order. Mouse input is given in twips, and the dialog's
 * crosshair pointer is the state that tells a carry from plain hovering.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/auto_control_fixture.h"
#include "platform/ui/gslider.h"
#include "platform/ui/picture_box.h"
#include "platform/widget_test_support.h"

namespace {

using auto_control_test::AutoControlRun;
using platform::DrawOp;
using platform::MousePointer;

// Blue is the 8-point curve or the first 4-point curve, green the second one, red the markers and
// grey the rubber band. Counting by colour works because no two share one.
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 192, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);
constexpr double H = 3735;   // the surface's laid-out height
// 15 vertical lines, one for each 10 degrees, and 10 horizontal ones, one for each tenth of the
// range. The curves start at this index.
constexpr size_t kGridOps = 25;

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

// A mouse event at a position in twips, delivered to the surface as the window system would.
void Mouse(QWidget& w, QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton,
           Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The position stays fractional; rounding to whole pixels would blur the difference between 79
  // and 80 twips that the marker tests need.
  const QPointF at(x / platform::kTwipsPerPixel, y / platform::kTwipsPerPixel);
  // Qt reports no causing button for a move; buttons that are down appear only in the held set.
  QMouseEvent event(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
  QCoreApplication::sendEvent(&w, &event);
}
// A whole click. A carry lasts from one click to the next and not while the button is down, so the
// release can follow at once.
void Press(QWidget& w, double x, double y, Qt::MouseButton b = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, x, y, b, b);
  Mouse(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
}
void Move(QWidget& w, double x, double y, Qt::MouseButtons held = Qt::NoButton) {
  Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, held);
}

struct Line {
  double x1, y1, x2, y2;
};

// The tolerance leaves room for the dialog's single-precision coordinates against the double
// arithmetic used here.
void ExpectLine(const DrawOp& op, Line l, const QColor& color, int width) {
  EXPECT_EQ(op.kind, DrawOp::Kind::Line);
  EXPECT_NEAR(op.x1, l.x1, 1e-3);
  EXPECT_NEAR(op.y1, l.y1, 1e-3);
  EXPECT_NEAR(op.x2, l.x2, 1e-3);
  EXPECT_NEAR(op.y2, l.y2, 1e-3);
  EXPECT_EQ(op.color, color);
  EXPECT_EQ(op.width, width);
}

// A circle operation keeps its centre in x1 and y1, the fields that hold a line's start.
void ExpectCircle(const DrawOp& op, double x, double y, double r, const QColor& color, int width) {
  EXPECT_EQ(op.kind, DrawOp::Kind::Circle);
  EXPECT_NEAR(op.x1, x, 1e-3);
  EXPECT_NEAR(op.y1, y, 1e-3);
  EXPECT_NEAR(op.r, r, 1e-3);
  EXPECT_EQ(op.color, color);
  EXPECT_EQ(op.width, width);
}

size_t Count(const std::vector<DrawOp>& ops, const QColor& color) {
  size_t n = 0;
  for (const DrawOp& op : ops) n += op.color == color;
  return n;
}

// x and y of a temperature and a speed with the range 8000.
double X(double temp) { return temp * 4935 / 150; }
// 0 RPM lies on the bottom edge at 3735 and the full range 3600 twips higher at 135. With the
// range 8000, 1200 RPM is 540 twips up, at 3195.
double Y(double rpm, double range = 8000) { return H - rpm * 3600 / range; }

// Opening is left to each test because the points must be in the registers before the load reads
// them. The constructor takes Configuration2 so that a derived fixture can choose the other bank.
struct GraphFixture : ::testing::Test {
  explicit GraphFixture(int config2 = 0x8C) : r("QMT4472", config2) {}
  void Open(const std::vector<std::pair<int, int>>& points) {
    r.SetPoints(points);
    d = r.Open();
    r.t.board->ClearTrace();
  }
  // This refers to the surface's own list, so a test that compares before and after a redraw has
  // to copy the size first.
  const std::vector<DrawOp>& Ops() const { return d->pctGraph->Drawn(); }
  // The pointer is read from the dialog, not from the surface, since that is where the carry state
  // is kept.
  MousePointer Pointer() const { return platform::GetMousePointer(*d); }
  // The table as the chip reads it: counts 4915200 / RPM give these speeds back exactly.
  static std::vector<std::pair<int, int>> Table() {
    return {{20, 1200}, {30, 2400}, {40, 3200}, {50, 4800}, {60, 4800}, {70, 6400}, {80, 6400}, {90, 7680}};
  }

  AutoControlRun r;
  qmt::frmAutoControl* d = nullptr;
};

// 0x84 has bit 3 clear, which selects two 4-point tables and thus two curves.
struct TwoTableFixture : GraphFixture {
  TwoTableFixture() : GraphFixture(0x84) {}
};

TEST_F(GraphFixture, CoordinatesMapBothWays) {
  Open(Table());
  qmt::DialogsState& b = r.banks();
  // 150 degrees span 4935 twips, so a degree is 32.9 twips and 10 degrees are 329. Temperatures
  // below 0 map to the left of the surface and are not clamped.
  EXPECT_FLOAT_EQ(d->TempX(150), 4935);
  EXPECT_FLOAT_EQ(d->TempX(10), 329);
  EXPECT_FLOAT_EQ(d->TempX(0), 0);
  EXPECT_FLOAT_EQ(d->TempX(-10), -329);
  EXPECT_FLOAT_EQ(d->X2Temp(4935), 150);
  EXPECT_FLOAT_EQ(d->X2Temp(329), 10);
  EXPECT_FLOAT_EQ(d->RPMY(8000), 135);
  EXPECT_FLOAT_EQ(d->RPMY(0), 3735);
  EXPECT_FLOAT_EQ(d->Y2RPM(135), 8000);
  EXPECT_FLOAT_EQ(d->Y2RPM(3735), 0);
  // Wide products: no 16- or 32-bit overflow.
  EXPECT_FLOAT_EQ(d->TempX(2147483647.0), float(2147483647.0 * 4935 / 150));
  // The range is read on every call, so a change to the field counts at once: 8000 RPM moves from
  // 135 to 3735 - 1440 = 2295.
  b.RPMRange = 20000;
  EXPECT_FLOAT_EQ(d->RPMY(8000), 3735 - 8000 * 3600 / 20000.0);
  EXPECT_FLOAT_EQ(d->RPMY(20000), 135);
  EXPECT_FLOAT_EQ(d->Y2RPM(135), 20000);
  b.RPMRange = 1000;
  EXPECT_FLOAT_EQ(d->RPMY(32767), float(3735 - 32767 * 3.6));
}

TEST_F(GraphFixture, GridKeepsItsLinesWhateverTheRange) {
  Open(Table());
  for (const float range : {1000.0f, 8000.0f, 12345.0f, 20000.0f}) {
    SCOPED_TRACE(range);
    r.banks().RPMRange = range;
    // Writing the range field does not redraw by itself, so the test asks for it.
    d->PlotData();
    ASSERT_GT(Ops().size(), kGridOps);
    const QColor grid = d->pctGraph->ForeColor();
    for (int i = 1; i <= 15; ++i) ExpectLine(Ops()[i - 1], {329.0 * i, 0, 329.0 * i, H}, grid, 1);
    // Operations 15 to 24 are the horizontal lines from the bottom up, 360 twips apart. They stand
    // for tenths of the range, so the captions change with the range while the lines stay.
    for (int i = 1; i <= 10; ++i) ExpectLine(Ops()[14 + i], {0, H - 360.0 * i, 4935, H - 360.0 * i}, grid, 1);
    // The highest lies at full scale.
    EXPECT_NEAR(Ops()[24].y1, 135, 1e-3);
    // The operation after the grid is already a thick curve line, so the grid has exactly 25
    // lines.
    EXPECT_NE(Ops()[kGridOps].width, 1);
  }
}

TEST_F(GraphFixture, LinearCurveRunsFromZeroThroughThePointsToFullTemperature) {
  Open({{20, 1000}, {30, 2000}, {40, 3000}, {35, 4000}, {60, 5000}, {70, 6000}, {80, 6400}, {90, 7000}});
  ASSERT_TRUE(d->optLinear->isChecked());
  const std::vector<DrawOp>& ops = Ops();
  // After the grid come the baseline and the rise to the first point, 7 joining lines, the run out
  // to full temperature and the marker: 36 operations.
  ASSERT_EQ(ops.size(), kGridOps + 2 + 7 + 1 + 1);
  const auto& T = r.banks().LUTTemp8;
  const auto& R = r.banks().LUTRPM8;
  // The baseline runs 60 twips above the bottom edge. The first point, 20 degrees and 1000 RPM,
  // lies at 20 * 32.9 = 658 and 1000 * 3600 / 8000 = 450 twips up.
  ExpectLine(ops[kGridOps], {0, H - 60, 658, H - 60}, kBlue, 3);
  ExpectLine(ops[kGridOps + 1], {658, H - 60, 658, H - 450}, kBlue, 3);
  // Joined in index order: 40 then 35 degrees doubles back.
  for (size_t i = 1; i < 8; ++i)
    ExpectLine(ops[kGridOps + 1 + i], {X(T[i - 1]), Y(R[i - 1]), X(T[i]), Y(R[i])}, kBlue, 3);
  // After the last point the speed is held, so the line runs flat to 4935, which is 150 degrees.
  ExpectLine(ops[kGridOps + 9], {X(90), Y(R[7]), 4935, Y(R[7])}, kBlue, 3);
  ExpectCircle(ops.back(), 658, H - 450, 40, kRed, 3);
}

TEST_F(GraphFixture, DiscreteCurveStepsFlatThenUp) {
  Open({{20, 1000}, {30, 2000}, {40, 3000}, {50, 4000}, {60, 5000}, {70, 6000}, {80, 6400}, {90, 7000}});
  d->optDiscrete->click();
  const std::vector<DrawOp>& ops = Ops();
  // Each of the 7 joins becomes two lines, a flat one and a rise, so 14 take the place of 7.
  ASSERT_EQ(ops.size(), kGridOps + 2 + 14 + 1 + 1);
  const auto& R = r.banks().LUTRPM8;
  // From (30, 2000) to (40, 3000): flat at 2000 to 40 degrees, then up.
  ExpectLine(ops[kGridOps + 4], {X(30), Y(2000), X(40), Y(2000)}, kBlue, 3);
  // The rise ends at the bank's value because 3000 RPM does not survive the count exactly; the
  // flat part at 2000 does.
  ExpectLine(ops[kGridOps + 5], {X(40), Y(2000), X(40), Y(R[2])}, kBlue, 3);
  ExpectLine(ops[kGridOps + 16], {X(90), Y(R[7]), 4935, Y(R[7])}, kBlue, 3);
  // And back to straight lines.
  d->optLinear->click();
  EXPECT_EQ(Ops().size(), kGridOps + 2 + 7 + 1 + 1);
}

TEST_F(TwoTableFixture, TwoCurvesEachWithItsOwnBaselineAndEnd) {
  Open(Table());
  ASSERT_FALSE(r.t.run->link.LUT8Point);
  const std::vector<DrawOp>& ops = Ops();
  // Each curve has 6 lines of its own: baseline, rise, 3 joins and the run to the right edge. No
  // line joins index 3 to index 4, as they belong to different tables.
  ASSERT_EQ(ops.size(), kGridOps + 2 * (2 + 3 + 1) + 1);
  const auto& R = r.banks().LUTRPM2x4;
  ExpectLine(ops[kGridOps], {0, H - 60, X(20), H - 60}, kBlue, 3);
  ExpectLine(ops[kGridOps + 5], {X(50), Y(R[3]), 4935, Y(R[3])}, kBlue, 3);
  ExpectLine(ops[kGridOps + 6], {0, H - 60, X(60), H - 60}, kGreen, 3);
  ExpectLine(ops[kGridOps + 7], {X(60), H - 60, X(60), Y(R[4])}, kGreen, 3);
  ExpectLine(ops[kGridOps + 11], {X(90), Y(R[7]), 4935, Y(R[7])}, kGreen, 3);
  EXPECT_EQ(Count(ops, kBlue), 6u);
  EXPECT_EQ(Count(ops, kGreen), 6u);
  // The bank switched under the open dialog: the next redraw is one curve of the other bank.
  r.t.run->link.LUT8Point = true;
  d->PlotData();
  // Only the lines are counted (2 + 7 + 1), because the load filled the other bank and left this
  // one alone.
  EXPECT_EQ(Count(Ops(), kBlue), 10u);
  EXPECT_EQ(Count(Ops(), kGreen), 0u);
}

TEST_F(GraphFixture, MarkerFollowsTheSelectedPoint) {
  Open(Table());
  // The order ends on point 0, whose temperature is then typed over; it is the point that fixes
  // where the rise from the baseline stands.
  for (int16_t k : {3, 7, 0}) {
    d->optControl[static_cast<size_t>(k)]->click();
    const auto& T = r.banks().LUTTemp8;
    const auto& R = r.banks().LUTRPM8;
    ExpectCircle(Ops().back(), X(T[k]), Y(R[k]), 40, kRed, 3);
    // A redraw also refreshes SelTemp and SelRPM, the values a press is checked against when it
    // looks for the marker.
    EXPECT_FLOAT_EQ(d->SelTemp, float(T[k]));
    EXPECT_FLOAT_EQ(d->SelRPM, float(R[k]));
  }
  // A typed temperature below 0 puts the rise left of the surface.
  d->txtTLookUp->setText("-10");
  ExpectLine(Ops()[kGridOps + 1], {-329, H - 60, -329, Y(1200)}, kBlue, 3);
  EXPECT_FLOAT_EQ(d->SelTemp, -10);
}

TEST_F(GraphFixture, AxisLabelsAreMovedOnceFromTheirLaidOutPlaces) {
  Open(Table());
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d->lblTemp[i]->text(), QString::number(10 * i));
    // Labels up to "90" get 50 twips more than the three-digit ones: label 9 lies at 2961 + 825 +
    // 50 = 3836 and label 10 at 3290 + 825 = 4115.
    EXPECT_DOUBLE_EQ(platform::TwipsLeft(*d->lblTemp[i]), 329.0 * i + 825 + (i <= 9 ? 50 : 0));
    EXPECT_DOUBLE_EQ(platform::TwipsTop(*d->lblTemp[i]), 4320);
  }
  // The zero caption does not follow the formula, which would put it at 875.
  EXPECT_DOUBLE_EQ(platform::TwipsLeft(*d->lblTemp[0]), 960);
  // Indexed like lblRPM; the first two entries only fill the places that the loop leaves out.
  const double laid_out[12] = {0, 0, 480, 840, 1200, 1560, 1920, 2280, 2640, 3000, 3360, 3720};
  for (int i = 2; i <= 11; ++i) EXPECT_DOUBLE_EQ(platform::TwipsTop(*d->lblRPM[i]), laid_out[i] + 50) << i;
  EXPECT_DOUBLE_EQ(platform::TwipsTop(*d->lblRPM[12]), 4080);
  EXPECT_EQ(d->lblRPM[12]->text(), "0");

  // A reopened dialog starts again from the laid-out places.
  d->close();
  AutoControlRun::Flush();
  d = r.Open();
  // 480 + 50 again. If the shift were added to places that had already been moved, this would be
  // 580.
  EXPECT_DOUBLE_EQ(platform::TwipsTop(*d->lblRPM[2]), 530);
  EXPECT_DOUBLE_EQ(platform::TwipsLeft(*d->lblTemp[9]), 329.0 * 9 + 875);
}

TEST_F(GraphFixture, SpeedCaptionsAreTenthsOfTheRangeRoundedDown) {
  Open(Table());
  // The 1234 row shows that rounding down comes after the multiplication: 3 * 123.4 = 370.2 gives
  // 370, whereas three times a rounded 123 would be 369.
  struct Case {
    float range;
    std::vector<const char*> captions;  // lblRPM(11) up to lblRPM(2)
  } cases[] = {
      {8000, {"800", "1600", "2400", "3200", "4000", "4800", "5600", "6400", "7200", "8000"}},
      {1000, {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
      {20000, {"2000", "4000", "6000", "8000", "10000", "12000", "14000", "16000", "18000", "20000"}},
      {1234, {"123", "246", "370", "493", "617", "740", "863", "987", "1110", "1234"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    r.banks().RPMRange = c.range;
    d->UpdateRPMLabels();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d->lblRPM[11 - i]->text().toStdString(), c.captions[i]) << i;
    EXPECT_EQ(d->lblRPM[12]->text(), "0");
  }
}

TEST_F(GraphFixture, RangeSliderRescalesCurvesAndCaptionsButNotTheSpeeds) {
  Open(Table());
  d->sldRange->SetValue(20000);
  EXPECT_FLOAT_EQ(r.banks().RPMRange, 8000);  // set from code: no notification
  // A page step on the inner slider acts as a user would and so does notify. The test then takes
  // the new range from the slider instead of assuming the size of a step.
  d->sldRange->slider()->triggerAction(QAbstractSlider::SliderPageStepSub);
  const float range = r.banks().RPMRange;
  EXPECT_EQ(range, float(d->sldRange->Value()));
  EXPECT_LT(range, 20000);
  EXPECT_EQ(d->lblRPM[2]->text(), QString::number(int(range)));
  const auto& R = r.banks().LUTRPM8;
  // The marker moves because the scale changed; the bank still holds 1200.
  ExpectCircle(Ops().back(), X(20), Y(R[0], range), 40, kRed, 3);
  EXPECT_EQ(R[0], 1200);

  // Both notifications act alike.
  d->sldRange->SetValue(1000);
  d->sldRange_Scroll();
  // With the range 1000 a speed is multiplied by 3.6, so the second point's 2400 RPM lands at 3735
  // - 8640 = -4905, above the surface.
  EXPECT_FLOAT_EQ(r.banks().RPMRange, 1000);
  EXPECT_EQ(d->lblRPM[11]->text(), "100");
  // A speed above the range lies above the top edge, stored unchanged.
  EXPECT_LT(Ops()[kGridOps + 2].y2, 0);

  // The range outlives the dialog.
  d->close();
  AutoControlRun::Flush();
  d = r.Open();
  EXPECT_EQ(d->sldRange->Value(), 1000);
  EXPECT_EQ(d->lblRPM[2]->text(), "1000");
}

TEST_F(GraphFixture, PressOnTheMarkerPicksThePointUpAndDrawsNothing) {
  Open(Table());
  const double mx = X(20), my = Y(1200);
  // The press must be less than 80 twips from the marker's centre both across and up or down. That
  // is a square, not a circle, so 79 and -79 together still pick up, while 80 on either axis does
  // not.
  struct Case {
    double dx, dy;
    bool picks;
  } cases[] = {
      {0, 0, true},    {79, -79, true}, {-79, 79, true}, {79, 0, true},    {80, 0, false},
      {0, -80, false}, {-80, 0, false}, {0, 80, false},  {200, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    // A pick-up from the case before would turn this press into a drop, so the pointer is reset
    // first.
    platform::SetMousePointer(*d, MousePointer::Default);
    d->PlotData();
    const size_t drawn = Ops().size();
    Press(*d->pctGraph, mx + c.dx, my + c.dy);
    EXPECT_EQ(Pointer(), c.picks ? MousePointer::Crosshair : MousePointer::Default);
    // Picking up draws nothing; the rubber band first appears with the next move.
    EXPECT_EQ(Ops().size(), drawn);
  }
  // Any button picks up.
  platform::SetMousePointer(*d, MousePointer::Default);
  Press(*d->pctGraph, mx, my, Qt::RightButton);
  EXPECT_EQ(Pointer(), MousePointer::Crosshair);
  // The crosshair shows over the surface too.
  EXPECT_EQ(d->pctGraph->cursor().shape(), Qt::CrossCursor);
}

TEST_F(GraphFixture, CarriedPointDrawsARubberBandAndDropsOnTheNextPress) {
  Open(Table());
  d->optControl[2]->click();
  Press(*d->pctGraph, X(40), Y(3200));
  ASSERT_EQ(Pointer(), MousePointer::Crosshair);

  Move(*d->pctGraph, 1500, 600);
  const std::vector<DrawOp>& ops = Ops();
  // Grid, the 10 curve lines and the marker, then two grey lines and the thin circle: 39
  // operations.
  ASSERT_EQ(ops.size(), kGridOps + 10 + 1 + 3);
  // Still drawn at its stored place and marked, then the band from its neighbours, then the
  // thin circle at the mouse.
  ExpectCircle(ops[ops.size() - 4], X(40), Y(3200), 40, kRed, 3);
  ExpectLine(ops[ops.size() - 3], {X(30), Y(2400), 1500, 600}, kGrey, 1);
  ExpectLine(ops[ops.size() - 2], {1500, 600, X(50), Y(4800)}, kGrey, 1);
  ExpectCircle(ops.back(), 1500, 600, 40, kRed, 1);
  EXPECT_EQ(d->SelPoint, 2);

  // Moving across other points changes nothing while carrying.
  Move(*d->pctGraph, X(70), 600);
  // Hovering would have selected index 6 at 70 degrees... during a carry the selection has to
  // stay, or the drop would go to another point.
  EXPECT_EQ(d->SelPoint, 2);
  EXPECT_FALSE(d->optControl[6]->isChecked());

  // 45.9 degrees and 7500.9 RPM drop as 45 and 7500.
  r.t.board->ClearTrace();
  Press(*d->pctGraph, 45.9 * 4935 / 150, H - 7500.9 * 3600 / 8000);
  EXPECT_EQ(Pointer(), MousePointer::Default);
  EXPECT_EQ(Text(d->txtTLookUp), "45");
  EXPECT_EQ(Text(d->txtRPMLookup), "7500");
  EXPECT_EQ(r.banks().LUTTemp8[2], 45);
  EXPECT_EQ(r.banks().LUTRPM8[2], 7500);
  EXPECT_EQ(Count(Ops(), kGrey), 0u);
  ExpectCircle(Ops().back(), X(45), Y(7500), 40, kRed, 3);
  EXPECT_TRUE(r.Accesses().empty());
}

TEST_F(GraphFixture, DropStoresIntoWhicheverPointIsSelectedThen) {
  Open(Table());
  Press(*d->pctGraph, X(20), Y(1200));
  ASSERT_EQ(Pointer(), MousePointer::Crosshair);
  // Choosing another point does not end the carry, so the next press is still a drop, now into
  // index 5.
  d->optControl[5]->click();
  // The extra halves are cut off by the drop and keep 100 and 2000 clear of rounding errors at
  // whole numbers.
  Press(*d->pctGraph, X(100.5), Y(2000.5));
  EXPECT_EQ(r.banks().LUTTemp8[0], 20);
  EXPECT_EQ(r.banks().LUTRPM8[0], 1200);
  EXPECT_EQ(r.banks().LUTTemp8[5], 100);
  EXPECT_EQ(r.banks().LUTRPM8[5], 2000);
}

TEST_F(GraphFixture, HoverSelectsThePointsWithinADegreeHighestIndexLast) {
  Open({{10, 1200}, {20, 1200}, {41, 1200}, {50, 1200}, {60, 1200}, {40, 1200}, {80, 1200}, {90, 1200}});
  // Indices 2 and 5 hold 41 and 40 degrees, so their bands overlap. 40.5 lies in both and index 5
  // wins; 41.5 is 1.5 from 40 and selects index 2. A distance of exactly one degree, as at 39 and
  // 42, selects nothing.
  struct Case {
    double temp;
    int selected;  // -1: the selection stays where it was (point 8)
  } cases[] = {
      {39, -1}, {41.5, 2}, {40.5, 5}, {39.01, 5}, {42, -1}, {41.99, 2}, {60.9, 4}, {0, -1}, {150, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temp);
    // Starting each case from the last point makes a hover that selects nothing visible as an
    // unchanged selection.
    d->optControl[7]->click();
    const float x = float(c.temp * 4935 / 150);
    ASSERT_NEAR(d->X2Temp(x), c.temp, 1e-5);
    // A band's edges are exact.
    if (c.temp == std::floor(c.temp)) {
      // The band excludes its edges, so a whole temperature that came out slightly off would test
      // the inside or outside instead of the edge.
      ASSERT_EQ(d->X2Temp(x), float(c.temp));
    }
    // The curve lies at 1200 RPM, near the bottom, far from height 900: only the temperature
    // decides a hover.
    Move(*d->pctGraph, x, 900);
    const int expected = c.selected < 0 ? 7 : c.selected;
    EXPECT_EQ(d->SelPoint, expected);
    EXPECT_TRUE(d->optControl[static_cast<size_t>(expected)]->isChecked());
    EXPECT_EQ(Text(d->txtTLookUp), std::to_string(r.banks().LUTTemp8[static_cast<size_t>(expected)]));
  }
  // The exact edges: a mouse whose temperature is exactly 39 or 41 leaves point 6 (40 degrees)
  // out; the button held plays no part.
  d->optControl[0]->click();
  Move(*d->pctGraph, 39 * 4935 / 150.0, 900, Qt::LeftButton);
  EXPECT_EQ(d->SelPoint, 0);
  d->optControl[0]->click();
  Move(*d->pctGraph, 39.01 * 4935 / 150.0, 900, Qt::LeftButton);
  EXPECT_EQ(d->SelPoint, 5);
  EXPECT_TRUE(r.Accesses().empty());
}

TEST_F(GraphFixture, AfterADropTheNextMoveHoversAgain) {
  Open(Table());
  Press(*d->pctGraph, X(20), Y(1200));
  // Dropped onto 79 degrees, within a degree of point 8's 80.
  Press(*d->pctGraph, X(79.5), Y(3000));
  ASSERT_EQ(r.banks().LUTTemp8[0], 79);
  Move(*d->pctGraph, X(79.5), Y(3000));
  // 79.5 is within a degree of both index 0 at 79 and index 6 at 80, and the higher index wins. A
  // carry that was still going on would have left index 0 selected.
  EXPECT_EQ(d->SelPoint, 6);
}

// Carried point k and how its two band lines run. The ends belong to a curve, not to the bank:
// with two tables index 3 ends one curve and index 4 begins the next, while in the 8-point table
// both have neighbours.
struct BandCase {
  int config2;
  int k;
  bool first;  // the first line rises from 0 RPM at the mouse's x
  bool last;   // the second line runs flat to 150 degrees
};

class RubberBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(RubberBand, RunsFromTheNeighboursToTheMouse) {
  const BandCase c = GetParam();
  AutoControlRun r("QMT4472", c.config2);
  r.SetPoints({{20, 1200}, {30, 2400}, {40, 3200}, {50, 4800}, {60, 4800}, {70, 6400}, {80, 6400}, {90, 7680}});
  qmt::frmAutoControl* d = r.Open();
  d->optControl[static_cast<size_t>(c.k)]->click();
  // The neighbours must come from the bank that bit 3 of Configuration2 selected at the load.
  const auto& T = c.config2 & 8 ? r.banks().LUTTemp8 : r.banks().LUTTemp2x4;
  const auto& R = c.config2 & 8 ? r.banks().LUTRPM8 : r.banks().LUTRPM2x4;
  const float mx = 2000, my = 1000;
  d->PlotData();
  // Called directly, without a carry, so its two lines are the last operations and no circle
  // follows them.
  d->GrayLines(mx, my);
  const std::vector<DrawOp>& ops = d->pctGraph->Drawn();
  ASSERT_GE(ops.size(), 2u);
  if (c.first) ExpectLine(ops[ops.size() - 2], {mx, H, mx, my}, kGrey, 1);
  else ExpectLine(ops[ops.size() - 2], {X(T[c.k - 1]), Y(R[c.k - 1]), mx, my}, kGrey, 1);
  if (c.last) ExpectLine(ops.back(), {mx, my, 4935, my}, kGrey, 1);
  else ExpectLine(ops.back(), {mx, my, X(T[c.k + 1]), Y(R[c.k + 1])}, kGrey, 1);
  EXPECT_EQ(d->pctGraph->DrawWidth(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothLayouts, RubberBand,
    ::testing::Values(BandCase{0x8C, 0, true, false}, BandCase{0x8C, 3, false, false}, BandCase{0x8C, 4, false, false},
                      BandCase{0x8C, 7, false, true}, BandCase{0x84, 0, true, false}, BandCase{0x84, 2, false, false},
                      BandCase{0x84, 3, false, true}, BandCase{0x84, 4, true, false}, BandCase{0x84, 6, false, false},
                      BandCase{0x84, 7, false, true}));

TEST_F(GraphFixture, RedrawsThatAreNotMovesShowNoRubberBand) {
  Open(Table());
  const std::vector<std::function<void()>> redraws = {
      [&] { d->Form_Paint(); },      [&] { d->Form_Activate(); },     [&] { d->Form_GotFocus(); },
      [&] { d->Form_Resize(); },     [&] { d->optLinear_Click(); },   [&] { d->optDiscrete_Click(); },
      [&] { d->sldRange_Change(); },
  };
  for (const auto& redraw : redraws) {
    // Setting the pointer is enough to start a carry, since no other state is needed; a move then
    // draws the band that the redraw has to remove.
    platform::SetMousePointer(*d, MousePointer::Crosshair);
    Move(*d->pctGraph, 1000, 1000);
    ASSERT_EQ(Count(Ops(), kGrey), 2u);
    redraw();
    EXPECT_EQ(Count(Ops(), kGrey), 0u);
    ExpectCircle(Ops().back(), X(20), Y(1200), 40, kRed, 3);
  }
}

TEST_F(GraphFixture, ClosingEndsACarry) {
  Open(Table());
  Press(*d->pctGraph, X(20), Y(1200));
  ASSERT_EQ(Pointer(), MousePointer::Crosshair);
  d->close();
  AutoControlRun::Flush();
  d = r.Open();
  EXPECT_EQ(Pointer(), MousePointer::Default);
  // A press away from the marker picks nothing up and drops nothing.
  Press(*d->pctGraph, 3000, 3000);
  // A carry that outlived the dialog would have made this press a drop and stored 3000 / 32.9, cut
  // to 91 degrees.
  EXPECT_EQ(r.banks().LUTTemp8[0], 20);
}

TEST_F(GraphFixture, GraphNeverTouchesTheChip) {
  Open(Table());
  d->PlotData();
  d->SetUpGraphLabels();
  d->UpdateRPMLabels();
  for (int i = 0; i < 8; ++i) Move(*d->pctGraph, X(20 + 10 * i), 500);
  // The hovers ended on the last point, so its marker is here and this press picks it up; the
  // press after the move drops it.
  Press(*d->pctGraph, X(90), Y(7680));
  Move(*d->pctGraph, 100, 100);
  Press(*d->pctGraph, 100, 100);
  d->sldRange->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  d->Form_Paint();
  widget_test::Flush();
  EXPECT_TRUE(r.Accesses().empty());
  // Stricter than the line before, because Accesses passes over requests that are not register
  // accesses.
  EXPECT_TRUE(r.t.board->trace().empty());
}

TEST_F(GraphFixture, ShowingTheDialogSettlesWithoutRepaintingForever) {
  Open(Table());
  widget_test::Flush();
  // The counters start after the first flush, so the paints of showing the dialog are not counted.
  // The second flush below would catch a paint that asks for another one.
  widget_test::PaintCounter graph(*d->pctGraph);
  widget_test::PaintCounter dialog(*d);
  widget_test::Flush();
  widget_test::Flush();
  EXPECT_EQ(graph.paints, 0);
  EXPECT_EQ(dialog.paints, 0);
}

TEST_F(GraphFixture, ExtremeValuesDrawAndHoverWithoutFailing) {
  Open(Table());
  qmt::DialogsState& b = r.banks();
  b.LUTTemp8 = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -64, 191, 0, 150, 1, -1};
  b.LUTRPM8 = {-32768, 32767, 0, -1, 32767, -32768, 1, 15000};
  for (const float range : {1000.0f, 20000.0f}) {
    b.RPMRange = range;
    for (int16_t k = 0; k < 8; ++k) {
      // Set directly to reach each index in turn; 0 and 7 have no neighbour on one side, where the
      // band must not read outside the bank.
      d->SelPoint = k;
      d->PlotData();
      d->GrayLines(-1e30f, 1e30f);
    }
  }
  // Includes an infinite position, for which the conversion to a temperature and the comparison
  // with each point must still end normally.
  for (const float x : {-1e30f, -1.0f, 0.0f, 4935.0f, 1e30f, std::numeric_limits<float>::infinity()})
    d->pctGraph_MouseMove(0, 0, x, 100);
  // The marker of the point at 2147483647 degrees lies far outside: it cannot be picked up.
  d->optControl[1]->click();
  // A press at the right edge: the marker's x is about 2147483647 * 32.9, so the distance is far
  // beyond 80 twips.
  d->pctGraph_MouseDown(0, 0, 4935, 0);
  EXPECT_EQ(Pointer(), MousePointer::Default);
  EXPECT_EQ(Text(d->txtTLookUp), "2147483647");
}

}  // namespace
