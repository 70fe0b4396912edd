// The graph panel of frmAutoControl: coordinate mapping, drawing, axis labels, the range
// slider and the mouse editing, whose carry state is the dialog's mouse pointer.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/dialog_controls.h"
#include "dialogs/frmAutoControl.h"
#include "platform/convert.h"
#include "platform/ui/gslider.h"
#include "platform/ui/picture_box.h"
#include "run.h"

namespace qmt {
namespace {

using dialog::Decimal;
using platform::MousePointer;

// The legend lines and the curves share these two colours, so changing one here keeps both in
// step.
const QColor kFan1Color(0, 0, 255);
const QColor kFan2Color(0, 192, 0);
const QColor kMarkerColor(255, 0, 0);
const QColor kRubberBandColor(192, 192, 192);
const QColor kGraphBackColor(255, 255, 255);
const QColor kGridColor(216, 216, 216);

// 150 degrees span the graph's laid-out width, whatever its size now.
constexpr double kFullTempX = 4935;
constexpr double kFullTemp = 150;
// Full-scale speed lies this far above 0 RPM.
constexpr double kFullScaleY = 3600;
// A curve's zero-speed line lies this far above 0 RPM.
constexpr double kBaselineRise = 60;

// Single precision; beyond its range, the infinity of that side.
float Single(double value) {
  // Converting a double beyond float's range is undefined in C++, so both ends are tested before
  // the cast. NaN fails both tests and passes through as NaN.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// Shows a graph label at its twips place, widened about its anchor (centre, or right edge for
// right-aligned text) when its text needs more room than the design gave it.
void FitLabel(QLabel& label) {
  // Takes the label's place in twips but sets its geometry in pixels. The text is measured here,
  // so call this again after changing the caption, font, alignment or place.
  constexpr double px = platform::kTwipsPerPixel;
  const double left = platform::TwipsLeft(label) / px;
  const double top = platform::TwipsTop(label) / px;
  const double width = platform::TwipsWidth(label) / px;
  const double height = platform::TwipsHeight(label) / px;
  const QFontMetrics metrics = label.fontMetrics();
  const double shown_width = std::max(width, double(metrics.horizontalAdvance(label.text()) + 2));
  const double shown_height = std::max(height, double(metrics.height()));
  // With left 10, width 24 and 32 pixels needed, right-aligned text starts at 2 and keeps its
  // right edge at 34, while other text starts at 6. Left-aligned legend labels also take the
  // centred branch.
  const double shown_left = (label.alignment() & Qt::AlignRight) ? left + width - shown_width
                                                                 : left + (width - shown_width) / 2;
  const double shown_top = top + (height - shown_height) / 2;
  label.setGeometry(int(std::lround(shown_left)), int(std::lround(shown_top)),
                    int(std::lround(shown_width)), int(std::lround(shown_height)));
}

QLabel* GraphLabel(QWidget* parent, const QString& name, const QString& text, Qt::Alignment align,
                   double left, double top, double width, double height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(align | Qt::AlignVCenter);
  // The design's small print: three-digit captions fit their 22-pixel share of the axis.
  QFont small = label->font();
  // The font must be set before FitLabel runs, because the label's size comes from its font
  // metrics.
  small.setPixelSize(10);
  label->setFont(small);
  platform::PlaceTwips(*label, left, top, width, height);
  FitLabel(*label);
  return label;
}

QFrame* LegendLine(QWidget* parent, const char* name, const QColor& color, double left, double right,
                   double y) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, color);
  line->setPalette(palette);
  // Three pixels wide, centred on y.
  platform::PlaceTwips(*line, left, y - 1.5 * platform::kTwipsPerPixel, right - left,
                       3 * platform::kTwipsPerPixel);
  return line;
}

}  // namespace

// Positions are in twips relative to the parent. The slider, graph and labels are all children of
// pctFrame, so label coordinates include the graph's own offset of 960 across and 480 down.
void frmAutoControl::BuildGraphPanel() {
  pctFrame = new platform::PictureBox(this);
  pctFrame->setObjectName("pctFrame");
  pctFrame->SetBackColor(palette().color(QPalette::Window));
  platform::PlaceTwips(*pctFrame, 3360, 240, 6135, 4695);

  sldRange = new platform::GSlider(Qt::Vertical, pctFrame);
  sldRange->setObjectName("sldRange");
  // The lower bound keeps the slider from giving a range of 0, by which RPMY would divide.
  sldRange->SetRange(1000, 20000);
  sldRange->SetStep(500, 2000);
  sldRange->setToolTip("Adjust graph range ");
  platform::PlaceTwips(*sldRange, 0, 0, 375, 4695);

  pctGraph = new platform::PictureBox(pctFrame);
  pctGraph->setObjectName("pctGraph");
  pctGraph->SetBackColor(kGraphBackColor);
  pctGraph->SetForeColor(kGridColor);
  platform::PlaceTwips(*pctGraph, 960, 480, 4935, 3735);

  for (int i = 0; i < 16; ++i) {
    const double width = i == 0 ? 90 : i < 10 ? 180 : 270;
    // Until SetUpGraphLabels places them, each stands where its grid line would be.
    const double left = i == 0 ? 960 : 329.0 * i + 825;
    lblTemp[static_cast<size_t>(i)] = GraphLabel(pctFrame, QString("lblTemp%1").arg(i), QString::number(10 * i),
                                                 Qt::AlignHCenter, left, 4320, width, 195);
  }
  // Speed labels are numbered from the top: 2 is full scale, 11 is one tenth of it and 12 is zero.
  // Their spacing of 360 twips is a tenth of kFullScaleY.
  lblRPM[12] = GraphLabel(pctFrame, "lblRPM12", "0", Qt::AlignRight, 720, 4080, 90, 195);
  for (int i = 4; i <= 11; ++i)
    lblRPM[static_cast<size_t>(i)] =
        GraphLabel(pctFrame, QString("lblRPM%1").arg(i), "", Qt::AlignRight, 480, 3720 - (11 - i) * 360.0, 360, 195);
  lblRPM[3] = GraphLabel(pctFrame, "lblRPM3", "", Qt::AlignRight, 360, 840, 465, 195);
  lblRPM[2] = GraphLabel(pctFrame, "lblRPM2", "", Qt::AlignRight, 360, 480, 450, 195);

  Line1 = LegendLine(pctFrame, "Line1", kFan1Color, 1080, 1440, 360);
  Label5 = GraphLabel(pctFrame, "Label5", "Fan1", Qt::AlignLeft, 1080, 120, 495, 255);
  Line2 = LegendLine(pctFrame, "Line2", kFan2Color, 1920, 2280, 360);
  Label6 = GraphLabel(pctFrame, "Label6", "Fan2", Qt::AlignLeft, 1920, 120, 495, 255);
  // The legend's text, in the dialog's print, sits above its lines.
  for (QLabel* legend : {Label5, Label6}) {
    // The new font and alignment change the room the text needs, hence the second FitLabel.
    legend->setFont(font());
    legend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitLabel(*legend);
  }
}

// 75 degrees gives 2467.5 twips. Temperatures above 150 are not clamped and land to the right of
// the design width.
float frmAutoControl::TempX(double Temp) const { return Single(Temp * kFullTempX / kFullTemp); }

// Y grows downwards, so speed is subtracted from the height. With a range of 5000, 2500 RPM lies
// 1800 twips above the bottom edge.
float frmAutoControl::RPMY(double RPM) const {
  return Single(pctGraph->ScaleHeight() - RPM * kFullScaleY / run_.dialogs.RPMRange);
}

float frmAutoControl::X2Temp(float Xval) const { return Single(double(Xval) * kFullTemp / kFullTempX); }

// Inverse of RPMY. A point below the graph's bottom edge gives a negative speed.
float frmAutoControl::Y2RPM(float Yval) const {
  return Single((pctGraph->ScaleHeight() - double(Yval)) * run_.dialogs.RPMRange / kFullScaleY);
}

// Run this once per built panel: each speed label moves down 50 twips from its current top, so
// another call would shift it again.
void frmAutoControl::SetUpGraphLabels() {
  const double W = pctGraph->ScaleWidth();
  const double left0 = platform::TwipsLeft(*lblTemp[0]);
  const double half15 = platform::TwipsWidth(*lblTemp[15]) / 2;
  for (int i = 1; i <= 15; ++i) {
    QLabel& label = *lblTemp[static_cast<size_t>(i)];
    // With W at 4935, label 1 goes to 329 + 960 - 135 = 1154, and the 50 added below makes it
    // 1204. Its centre is then 1294, close to its grid line at 1289.
    platform::SetTwipsLeft(label, i * W / 15 + left0 - half15);
    // Two-digit captions are narrower than their share.
    if (platform::LeadingNumber(label.text().toStdString()) < 100)
      platform::SetTwipsLeft(label, platform::TwipsLeft(label) + 50);
    FitLabel(label);
  }
  for (int i = 2; i <= 11; ++i) {
    QLabel& label = *lblRPM[static_cast<size_t>(i)];
    platform::SetTwipsTop(label, platform::TwipsTop(label) + 50);
    FitLabel(label);
  }
}

void frmAutoControl::UpdateRPMLabels() {
  for (int i = 2; i <= 11; ++i) {
    // The index is reversed because labels are numbered from the top. At a range of 5000, i = 2
    // writes 500 into label 11 and i = 11 writes 5000 into label 2.
    QLabel& label = *lblRPM[static_cast<size_t>(13 - i)];
    const float step = float(i - 1) * run_.dialogs.RPMRange / 10.0f;
    label.setText(Decimal(std::floor(double(step))));
    FitLabel(label);
  }
}

void frmAutoControl::DrawGrid() {
  const double W = pctGraph->ScaleWidth();
  const double H = pctGraph->ScaleHeight();
  pctGraph->SetDrawWidth(1);
  // A grid line at every axis label but the zero one: lblTemp 1..15, lblRPM 2..11.
  for (int i = 1; i < static_cast<int>(lblTemp.size()); ++i) pctGraph->Line(TempX(10 * i), 0, TempX(10 * i), H);
  for (int i = 1; i <= 10; ++i) {
    // Uses the same tenths of the range as UpdateRPMLabels, so the lines match the captions.
    const float v = float(i) * run_.dialogs.RPMRange / 10.0f;
    pctGraph->Line(0, RPMY(v), W, RPMY(v));
  }
}

// Draws points first to last, both inclusive: along the zero-speed line to the first temperature,
// up to its speed, through the points, then level to 150 degrees.
void frmAutoControl::Curve(int first, int last, const QColor& color) {
  const int32_t* T = Temps();
  const int16_t* R = Speeds();
  const auto x = [&](int i) { return TempX(T[i]); };
  const auto y = [&](int i) { return RPMY(R[i]); };
  const float b = Single(pctGraph->ScaleHeight() - kBaselineRise);
  pctGraph->Line(0, b, x(first), b, color);
  pctGraph->Line(x(first), b, x(first), y(first), color);
  for (int i = first + 1; i <= last; ++i) {
    if (optLinear->isChecked()) {
      pctGraph->Line(x(i - 1), y(i - 1), x(i), y(i), color);
    } else {
      // A discrete table holds each speed until the next temperature. From 40 degrees at 1000 RPM
      // to 50 at 2000, the line runs level at 1000 up to 50, then rises.
      pctGraph->Line(x(i - 1), y(i - 1), x(i), y(i - 1), color);
      pctGraph->Line(x(i), y(i - 1), x(i), y(i), color);
    }
  }
  pctGraph->Line(x(last), y(last), TempX(150), y(last), color);
}

// Clearing comes first, so each call also wipes the rubber band and the carried marker. The grid
// goes down before the curves so that they lie over it.
void frmAutoControl::PlotData() {
  pctGraph->Cls();
  DrawGrid();
  pctGraph->SetDrawWidth(3);
  if (run_.link.LUT8Point) {
    Curve(0, 7, kFan1Color);
  } else {
    Curve(0, 3, kFan1Color);
    Curve(4, 7, kFan2Color);
  }
  HiLightPoints();
}

// Besides drawing the marker, this stores the selected point's position, which pctGraph_MouseDown
// uses for its hit test. It must run again when the selection or the table changes.
void frmAutoControl::HiLightPoints() {
  const int k = SelPoint;
  const int32_t T = Temps()[k];
  const int16_t R = Speeds()[k];
  pctGraph->Circle(TempX(T), RPMY(R), HiLightRadius, kMarkerColor);
  SelTemp = static_cast<float>(T);
  SelRPM = static_cast<float>(R);
}

void frmAutoControl::GrayLines(float Xval, float Yval) {
  pctGraph->SetDrawWidth(1);
  const int32_t* T = Temps();
  const int16_t* R = Speeds();
  const int k = SelPoint;
  const bool eight = run_.link.LUT8Point;
  // End points have no neighbour on one side. The tests keep k - 1 and k + 1 inside the table and,
  // with two 4-point curves, stop point 4 from being joined to point 3 of the other fan.
  const bool first = eight ? k == 0 : (k == 0 || k == 4);
  const bool last = eight ? k == 7 : (k == 3 || k == 7);
  if (first) pctGraph->Line(Xval, RPMY(0), Xval, Yval, kRubberBandColor);
  else pctGraph->Line(TempX(T[k - 1]), RPMY(R[k - 1]), Xval, Yval, kRubberBandColor);
  if (last) pctGraph->Line(Xval, Yval, TempX(150), Yval, kRubberBandColor);
  else pctGraph->Line(Xval, Yval, TempX(T[k + 1]), RPMY(R[k + 1]), kRubberBandColor);
}

void frmAutoControl::pctGraph_MouseMove(int, int, float X, float Y) {
  // The crosshair means a point is being carried. Each move redraws the whole graph, which erases
  // the previous rubber band, then draws the new one at the mouse.
  if (platform::GetMousePointer(*this) == MousePointer::Crosshair) {
    PlotData();
    GrayLines(X, Y);
    pctGraph->Circle(X, Y, HiLightRadius, kMarkerColor);
  }
  for (int16_t i = 0; i < 8; ++i) {
    // Hovering selects points, but not during a carry, so the carried point stays the selected
    // one.
    if (platform::GetMousePointer(*this) != MousePointer::Default) continue;
    // Wide arithmetic: the bounds of a temperature at either end of 32 bits still exist.
    const double t = Temps()[i];
    const double at = X2Temp(X);
    // Only the temperature counts, not the height. For a point at 50 degrees, anything strictly
    // between 49 and 51 matches. If several points match, each is clicked in turn and the highest
    // index comes last.
    if (t - 1 < at && at < t + 1) {
      optControl[static_cast<size_t>(i)]->setChecked(true);
      optControl_Click(i);
    }
  }
}

void frmAutoControl::pctGraph_MouseDown(int, int, float X, float Y) {
  // Editing takes two clicks: one near the marker picks the point up, and the next drops it
  // anywhere by filling the text boxes. At X = 1650 the temperature is 50.15, entered as 50.
  if (platform::GetMousePointer(*this) != MousePointer::Default) {
    txtTLookUp->setText(Decimal(std::floor(double(X2Temp(X)))));
    txtRPMLookup->setText(Decimal(std::floor(double(Y2RPM(Y)))));
    platform::SetMousePointer(*this, MousePointer::Default);
    return;
  }
  const float dx = Single(std::fabs(double(X) - double(TempX(SelTemp))));
  const float dy = Single(std::fabs(double(Y) - double(RPMY(SelRPM))));
  const float reach = Single(2.0 * double(HiLightRadius));
  // Each axis is tested separately, so the catch area is a square reaching two marker radii each
  // way. A marker at an infinite position cannot be picked up.
  if (dx < reach && dy < reach) platform::SetMousePointer(*this, MousePointer::Crosshair);
}

void frmAutoControl::sldRange_Change() {
  // Store the range first, since both the labels and the plot read it.
  run_.dialogs.RPMRange = static_cast<float>(sldRange->Value());
  UpdateRPMLabels();
  PlotData();
}

void frmAutoControl::sldRange_Scroll() { sldRange_Change(); }

void frmAutoControl::Form_Activate() { PlotData(); }
void frmAutoControl::Form_GotFocus() { PlotData(); }
void frmAutoControl::Form_Paint() { PlotData(); }
void frmAutoControl::Form_Resize() { PlotData(); }
// Curve reads optLinear when it draws, so switching mode needs just a redraw.
void frmAutoControl::optLinear_Click() { PlotData(); }
void frmAutoControl::optDiscrete_Click() { PlotData(); }

}  // namespace qmt
