/*
 * Reads the measurement channels and shows them on the visual display as gauges, alert lamps and
 * limit pointers. Readings go from the chip's registers into the shared monitoring state, and the
 * gauge takes them from there. Limits travel both ways: selecting a channel loads its registers
 * into the pointers, and a pointer change writes them back. The gauges work on a currently
 * selected item, so each access to a pointer or band must first set the item index.
 */
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <array>

#include "main_window/frmMain.h"
#include "monitoring/chart_design.h"
#include "platform/convert.h"
#include "platform/ui/indicator_lamp.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/strip_chart.h"
#include "registers/fan_speed.h"
#include "run.h"

namespace qmt {

namespace {

// The chip's 1/32-degree step as the measurement registers are converted (not 0.03125).
constexpr double kTempStep = 0.031215;

constexpr int32_t kThermOnTime = 0x4E;
constexpr int32_t kThermLimit = 0x19;
constexpr int32_t kStatus1 = 0x4F;
constexpr int32_t kStatus2 = 0x50;
constexpr int32_t kStatus3 = 0x51;
constexpr int kAlrtBit = 0x01;

// Temperature channels 0..2: measurement low register (high at the next address) and the
// limit registers.
constexpr std::array<int32_t, 3> kTempLow = {0x40, 0x42, 0x44};
// Both limit tables are indexed by temperature channel, like kTempLow.
constexpr std::array<int32_t, 3> kHighLimit = {0x0B, 0x0E, 0x11};
constexpr std::array<int32_t, 3> kLowLimit = {0x0C, 0x0F, 0x12};
constexpr std::array<int32_t, 2> kTachHigh = {0x4B, 0x4D};

// Which status bits light each lamp.
struct AlertBits {
  // Masks for the three status registers; one matching bit in any of them lights the lamp.
  int status1;
  int status2;
  int status3;
};
constexpr std::array<AlertBits, 6> kAlertBits = {{
    {0xC0, 0x80, 0x00},  // Local: LH, LL; LT
    {0x38, 0x40, 0x00},  // Remote1: R1H, R1L, R1D; R1T
    {0x07, 0x20, 0x00},  // Remote2: R2H, R2L, R2D; R2T
    {0x00, 0x00, 0xC0},  // Fan1: F1S, F1A
    {0x00, 0x00, 0x30},  // Fan2: F2S, F2A
    {0x00, 0x10, 0x00},  // THERM%: %T
}};

// Items of the temperature gauge.
constexpr int16_t kLowPointer = 2;
constexpr int16_t kHighPointer = 3;
// Same number as kHighPointer, but used on gauge 2, while the temperature pointers are on gauge 0.
constexpr int16_t kThermPointer = 3;

// Channels 0 to 2 share gauge 0, the fans 3 and 4 share gauge 1, and 5 has gauge 2.
size_t GaugeOf(int channel) { return channel < 3 ? 0 : channel < 5 ? 1 : 2; }

// Leaves the item index on band 1, so select a pointer again before reading one.
void SetBands(platform::LinearGauge& gauge, float from, float to) {
  for (int16_t band : {0, 1}) {
    gauge.SetItemIndex(band);
    gauge.SetBandStart(from);
    gauge.SetBandEnd(to);
  }
}

// A limit register value from a pointer position; a position that would not fit the byte is
// held at its edge rather than wrapped into a far-off value.
int32_t LimitByte(double value) {
  // -3 gives 0 and 300 gives 255. After the clamp only NaN can fail to round, and it gives 0.
  return platform::RoundToWhole<int32_t>(std::clamp(value, 0.0, 255.0)).value_or(0);
}

}  // namespace

// Stores one fresh measurement in Readings. A channel out of range, or one the QMT4471 lacks,
// returns early and keeps its old value.
void frmMain::ReadChannel(int16_t channel) {
  Link& link = run_.link;
  if (channel < 0 || channel > 5) return;
  if (link.DeviceType == "QMT4471" && (channel == 2 || channel == 4)) return;
  float& reading = run_.monitoring.Readings[static_cast<size_t>(channel)];
  if (channel <= 2) {
    const int32_t low_register = kTempLow[static_cast<size_t>(channel)];
    const double low = link.ReadRegister(low_register);
    const double high = link.ReadRegister(low_register + 1);
    // The high byte is whole degrees offset by 64, and the low byte divided by 8 counts the
    // fraction steps. High 89 and low 128 give 16 * 0.031215 + 25 = 25.49944, stored as 25.5.
    reading = static_cast<float>(platform::RoundDecimals(low / 8 * kTempStep + (high - 64), 2));
  } else if (channel <= 4) {
    reading = static_cast<float>(ReadFanRPM(link, kTachHigh[static_cast<size_t>(channel - 3)]));
  } else {
    // Scales the byte to percent: 255 becomes 100.
    reading = static_cast<float>(link.ReadRegister(kThermOnTime) / 2.55);
  }
}

// Bit 0 of the third status register decides first: while it is clear, all lamps go out and the
// other two registers aren't read.
void frmMain::UpdateAlerts() {
  Link& link = run_.link;
  const int status3 = link.ReadRegister(kStatus3);
  if ((status3 & kAlrtBit) == 0) {
    for (platform::IndicatorLamp* lamp : tglAlert) lamp->SetValue(false);
    return;
  }
  // Read once before the loop, so all lamps are judged on the same values.
  const int status1 = link.ReadRegister(kStatus1);
  const int status2 = link.ReadRegister(kStatus2);
  for (size_t i = 0; i < tglAlert.size(); ++i) {
    const AlertBits& bits = kAlertBits[i];
    // For example, 0x10 in status1 meets only the mask 0x38, so that bit lights lamp 1.
    tglAlert[i]->SetValue((status1 & bits.status1) != 0 || (status2 & bits.status2) != 0 ||
                          (status3 & bits.status3) != 0);
  }
}

// Shows the selected channel's reading; with no button checked it does nothing.
void frmMain::UpdateGauge() {
  int channel = -1;
  for (int i = 0; i < 6 && channel < 0; ++i)
    if (optMeasure[static_cast<size_t>(i)]->isChecked()) channel = i;
  if (channel < 0) return;
  // With monitoring on, the timer's scan keeps the reading fresh; otherwise it must be fetched
  // here.
  if (!run_.monitoring.MonitorOn) ReadChannel(static_cast<int16_t>(channel));

  platform::LinearGauge& gauge = *Limits[GaugeOf(channel)];
  gauge.SetDisplaySetting(1);
  gauge.SetNeedleValue(run_.monitoring.Readings[static_cast<size_t>(channel)]);
  // Rebuilds the caption only when the channel or the needle value has changed since the last one.
  if (channel == CaptionChannel && gauge.NeedleValue() == CaptionValue) return;
  CaptionChannel = channel;
  CaptionValue = gauge.NeedleValue();
  const int decimals = channel == 3 || channel == 4 ? 0 : 2;
  const char* unit = channel < 3 ? "\u00B0C" : channel < 5 ? "RPM" : "%";
  const std::string text =
      platform::DecimalText(platform::RoundDecimals(gauge.NeedleValue(), decimals)) + unit;
  gauge.SetCaption(QString::fromStdString(text));
}

// Shows the gauge that serves the channel and loads its limits from the chip. The fan channels 3
// and 4 load none.
void frmMain::optMeasure_Click(int16_t index) {
  if (index < 0 || index > 5) return;
  lblBargraph->setText(optMeasure[static_cast<size_t>(index)]->text());
  for (platform::LinearGauge* gauge : Limits) gauge->hide();
  Limits[GaugeOf(index)]->show();

  Link& link = run_.link;
  if (index < 3) {
    const int32_t high = link.ReadRegister(kHighLimit[static_cast<size_t>(index)]);
    const int32_t low = link.ReadRegister(kLowLimit[static_cast<size_t>(index)]);
    SetGaugeLimits(high, low, true);
  } else if (index == 5) {
    const int32_t high = link.ReadRegister(kThermLimit);
    SetGaugeLimits(high, 0, false);
  }
}

// Takes raw register values. Temperatures lose the offset of 64, so 149 puts the pointer at 85;
// the THERM limit becomes a percentage, so 128 gives 50.2. The bands are updated last because they
// are read back from the pointers.
void frmMain::SetGaugeLimits(int32_t high, int32_t low, bool is_temperature) {
  if (is_temperature) {
    platform::LinearGauge& gauge = *Limits[0];
    gauge.SetItemIndex(kLowPointer);
    gauge.SetPointerValue(low - 64);
    gauge.SetItemIndex(kHighPointer);
    gauge.SetPointerValue(high - 64);
    UpdateGaugeBands(0);
  } else {
    platform::LinearGauge& gauge = *Limits[2];
    gauge.SetItemIndex(kThermPointer);
    gauge.SetPointerValue(platform::RoundDecimals(high * 100.0 / 255, 2));
  }
}

void frmMain::ApplyGaugeLimits(int16_t index) {
  Link& link = run_.link;
  if (index == 0) {
    int channel = -1;
    // Three channels share this gauge, so the checked button decides which pair of limit registers
    // is written.
    for (int i = 0; i < 3 && channel < 0; ++i)
      if (optMeasure[static_cast<size_t>(i)]->isChecked()) channel = i;
    if (channel < 0) return;
    platform::LinearGauge& gauge = *Limits[0];
    gauge.SetItemIndex(kLowPointer);
    const auto m2 = static_cast<float>(gauge.PointerValue());
    link.WriteRegister(kLowLimit[static_cast<size_t>(channel)], LimitByte(m2 + 64.0));
    gauge.SetItemIndex(kHighPointer);
    const auto m3 = static_cast<float>(gauge.PointerValue());
    link.WriteRegister(kHighLimit[static_cast<size_t>(channel)], LimitByte(m3 + 64.0));
    UpdateGaugeBands(0);
  } else if (index == 2) {
    platform::LinearGauge& gauge = *Limits[2];
    gauge.SetItemIndex(kThermPointer);
    const double v = gauge.PointerValue() * 255 / 100;
    link.WriteRegister(kThermLimit, v > 255 ? 255 : LimitByte(v));
  }
}

// Stretches the temperature bands between the low and high pointers without touching the chip.
void frmMain::UpdateGaugeBands(int16_t index) {
  if (index != 0) return;
  platform::LinearGauge& gauge = *Limits[0];
  gauge.SetItemIndex(kLowPointer);
  const auto m2 = static_cast<float>(gauge.PointerValue());
  gauge.SetItemIndex(kHighPointer);
  const auto m3 = static_cast<float>(gauge.PointerValue());
  SetBands(gauge, m2, m3);
}

void frmMain::Limits_PointerChange(int16_t index) { ApplyGaugeLimits(index); }

// A move only redraws the bands; registers are written on PointerChange.
void frmMain::Limits_PointerMove(int16_t index) { UpdateGaugeBands(index); }

void frmMain::SetUpVisualDisplay() {
  MonitoringState& m = run_.monitoring;
  // The one-time part: initial selection, timer period and the QMT4471 labels. VisualSetUp keeps
  // later calls from resetting the user's selection.
  if (!m.VisualSetUp) {
    // Selecting from code runs the click handler when the button was not selected yet; the
    // explicit call follows, as on Easy Setup.
    optMeasure[0]->setChecked(true);
    optMeasure_Click(0);
    tmrMain->SetInterval(std::max<int>(1, m.TimerInterval));

    if (run_.link.DeviceType == "QMT4471") {
      optMeasure[2]->hide();
      optMeasure[4]->hide();
      tglAlert[2]->hide();
      tglAlert[4]->hide();
      // The selector's grid closes up the hidden rows: Local, Remote, Fan, THERM%.
      optMeasure[1]->setText("Remote");
      optMeasure[3]->setText("Fan");

      AdaptLabelsToQMT4471(*stpTempFan, *stpFan, *stpTemp, ChartWindow::Main);
    }
    m.VisualSetUp = true;
  }
  // Runs on every call, so the limits of the selected channel are read from the chip again.
  for (int16_t i = 0; i < 6; ++i)
    if (optMeasure[static_cast<size_t>(i)]->isChecked()) optMeasure_Click(i);
}

}  // namespace qmt
