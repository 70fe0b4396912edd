/*
 * Edits eight temperature and speed points, held in the chip either as one table of eight or as
 * two tables of four. Form_Load reads the registers into text boxes, and Apply turns the text back
 * into register values. Test points and table files fill or read the same boxes without touching
 * the chip, so the boxes are the meeting point of every path. In both table layouts the registers
 * and boxes are the same; LUT8Point changes just the captions and the choice of test points.
 */
#include "dialogs/frmLookup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"
#include "dialogs/lut_file.h"
#include "main_window/dialog_opener.h"
#include "main_window/frmMain.h"
#include "platform/ui/locale_text.h"
#include "platform/ui/up_down.h"
#include "registers/fan_speed.h"
#include "run.h"

namespace qmt {

namespace {

// Temperatures take one register per point, 0x22 to 0x29 for the eight points.
constexpr int32_t kFirstTemperature = 0x22;
// Speeds take two registers per point, so the addresses passed on step by two: 0x2B, 0x2D and so
// on up to 0x39 for the last point.
constexpr int32_t kFirstSpeedHigh = 0x2B;
// Form_Load subtracts this offset and TemperatureValue adds it, so the two must change together. A
// register value of 94 shows as 30 degrees.
constexpr int kTemperatureOffset = 64;

// The speed of count 1, the fastest the register pair holds.
constexpr double kFastestRPM = 4915200;

constexpr int kBoxWidth = 64;

int32_t TemperatureRegister(size_t i) { return kFirstTemperature + static_cast<int32_t>(i); }
int32_t SpeedRegister(size_t i) { return kFirstSpeedHigh + 2 * static_cast<int32_t>(i); }

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }
void SetText(QLineEdit* box, const std::string& text) { box->setText(QString::fromStdString(text)); }

// A typed temperature as its register value: degrees plus 64, kept within the byte.
int32_t TemperatureValue(const QLineEdit* box) {
  // The offset is added before the limits apply: 30 gives 94, 200 gives 264 and is held at 255
  // (191 degrees), and -70 gives -6 and is held at 0 (-64 degrees).
  return dialog::FitField<int32_t>(dialog::Typed(box) + kTemperatureOffset, 0, 255);
}

// A typed speed held within 0 and the speed of count 1; WriteFanRPM stores the rest.
int32_t SpeedValue(const QLineEdit* box) { return dialog::FitField<int32_t>(dialog::Typed(box), 0, kFastestRPM); }

// Both values are text because they go straight into the boxes, and are parsed on Apply like typed
// input.
struct TestPoint {
  const char* temperature;
  const char* rpm;
};

// One curve over eight points, with temperature and speed rising from each point to the next. The
// 2 x 4 set below starts again at its fifth point.
constexpr std::array<TestPoint, 8> kTestPoints8{{
    {"30", "1000"}, {"40", "2300"}, {"50", "3500"}, {"60", "4000"},
    {"70", "4700"}, {"80", "5500"}, {"90", "6000"}, {"100", "7500"},
}};
// Points 1-4 Fan1's table, 5-8 Fan2's.
constexpr std::array<TestPoint, 8> kTestPoints2x4{{
    {"30", "1900"}, {"40", "3800"}, {"55", "5500"}, {"80", "6500"},
    {"40", "1500"}, {"70", "2600"}, {"95", "4800"}, {"105", "7000"},
}};

}  // namespace

frmLookup::frmLookup(Run& run) : run_(run) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmLookup");
  setWindowTitle("Set Lookup Points");
  // Creates the buttons that the connections below use and the boxes that Form_Load fills, so it
  // has to run before both.
  BuildLayout();
  dialog::OnClick(cmdOK, this, &frmLookup::cmdOK_Click);
  dialog::OnClick(cmdApply, this, &frmLookup::cmdApply_Click);
  dialog::OnClick(cmdCancel, this, &frmLookup::cmdCancel_Click);
  dialog::OnClick(cmdTestData, this, &frmLookup::cmdTestData_Click);
  dialog::OnClick(cmdSaveLUT, this, &frmLookup::cmdSaveLUT_Click);
  dialog::OnClick(cmdLoadLUT, this, &frmLookup::cmdLoadLUT_Click);
  run_.platform.windows.Register(this);
  platform::RunHandler([&] { Form_Load(); });
}

void frmLookup::BuildLayout() {
  Frame1 = new QGroupBox("8 Point Lookup Table", this);
  Frame1->setObjectName("Frame1");
  Label1 = new QLabel("Temperature", Frame1);
  Label1->setObjectName("Label1");
  Label2 = new QLabel("RPM", Frame1);
  Label2->setObjectName("Label2");

  // Holds the addresses of the member pointers, so the loop can fill sixteen separately named
  // members by index.
  platform::UpDown** const temp_spins[] = {&UpDown1, &UpDown2, &UpDown3, &UpDown4,
                                           &UpDown5, &UpDown6, &UpDown7, &UpDown8};
  platform::UpDown** const rpm_spins[] = {&UpDown9,  &UpDown10, &UpDown11, &UpDown12,
                                          &UpDown13, &UpDown14, &UpDown15, &UpDown16};
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(Label2, 0, 2);
  // Stores the new spin in the member behind slot and names the object after that member, so
  // number has to match the slot's place in the arrays above.
  auto make_spin = [this](platform::UpDown** slot, QLineEdit* box, int number, int maximum, int step) {
    *slot = dialog::MakeSpin(Frame1, box, 0, maximum, step);
    (*slot)->setObjectName(QString("UpDown%1").arg(number));
    return *slot;
  };
  for (size_t i = 0; i < 8; ++i) {
    const int row = static_cast<int>(i) + 1;
    Label3[i] = new QLabel(QString("Point %1").arg(row), Frame1);
    Label3[i]->setObjectName(QString("Label3_%1").arg(i));
    txtTemp[i] = new QLineEdit(Frame1);
    txtTemp[i]->setObjectName(QString("txtTemp%1").arg(i));
    txtRPM[i] = new QLineEdit(Frame1);
    txtRPM[i]->setObjectName(QString("txtRPM%1").arg(i));
    for (QLineEdit* box : {txtTemp[i], txtRPM[i]}) box->setFixedWidth(kBoxWidth);
    // Temperature spins are numbered 1 to 8 and speed spins 9 to 16: the third point (i = 2, row =
    // 3) gets UpDown3 and UpDown11. Row 0 of the grid holds the headings.
    platform::UpDown* temp_spin = make_spin(temp_spins[i], txtTemp[i], row, 140, 1);
    platform::UpDown* rpm_spin = make_spin(rpm_spins[i], txtRPM[i], row + 8, 15000, 50);
    grid->addWidget(Label3[i], row, 0);
    grid->addLayout(dialog::Spun(txtTemp[i], temp_spin), row, 1);
    grid->addLayout(dialog::Spun(txtRPM[i], rpm_spin), row, 2);
  }

  cmdTestData = new QPushButton("Generate Test Points", Frame1);
  cmdTestData->setObjectName("cmdTestData");
  cmdSaveLUT = new QPushButton("Save Table", Frame1);
  cmdSaveLUT->setObjectName("cmdSaveLUT");
  cmdLoadLUT = new QPushButton("Load Table", Frame1);
  cmdLoadLUT->setObjectName("cmdLoadLUT");
  auto* tools = new QVBoxLayout;
  tools->setSpacing(8);
  tools->addStretch(1);
  for (QPushButton* b : {cmdTestData, cmdSaveLUT, cmdLoadLUT}) tools->addWidget(b);
  tools->addStretch(1);

  auto* frame = new QHBoxLayout(Frame1);
  frame->setSpacing(20);
  // The grid was made without a parent; adding it here hands it to Frame1's layout.
  frame->addLayout(grid);
  frame->addLayout(tools);

  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdApply = new QPushButton("Apply", this);
  cmdApply->setObjectName("cmdApply");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  QHBoxLayout* buttons = dialog::ButtonRow({cmdOK, cmdApply, cmdCancel});

  auto* root = new QVBoxLayout(this);
  root->addWidget(Frame1);
  root->addLayout(buttons);
  root->setSizeConstraint(QLayout::SetFixedSize);
}

void frmLookup::Form_Load() {
  Link& link = run_.link;
  // The last four captions start again at 1, so the fifth point reads "Point 1" of the second
  // table. Register order stays the same.
  if (!link.LUT8Point) {
    Frame1->setTitle("2 x 4-Point Lookup Table");
    for (size_t i = 4; i < 8; ++i) Label3[i]->setText(QString("Point %1").arg(i - 3));
  }
  for (size_t i = 0; i < 8; ++i)
    txtTemp[i]->setText(dialog::Decimal(link.ReadRegister(TemperatureRegister(i)) - kTemperatureOffset));
  for (size_t i = 0; i < 8; ++i) txtRPM[i]->setText(dialog::Decimal(ReadFanRPM(link, SpeedRegister(i))));
}

// Writes the temperatures first, then the speeds. A value that had to be limited is not put back
// in its box, which goes on showing the typed text.
void frmLookup::cmdApply_Click() {
  Link& link = run_.link;
  // Values beyond what the registers hold are written as the nearest value they do hold.
  for (size_t i = 0; i < 8; ++i) link.WriteRegister(TemperatureRegister(i), TemperatureValue(txtTemp[i]));
  for (size_t i = 0; i < 8; ++i) WriteFanRPM(link, SpeedRegister(i), SpeedValue(txtRPM[i]));
}

void frmLookup::cmdOK_Click() {
  // If applying throws, close() is not reached and the dialog stays open with its text.
  cmdApply_Click();
  close();
}

void frmLookup::cmdCancel_Click() { close(); }

void frmLookup::cmdTestData_Click() {
  // Picks the set that matches the table layout in force at the moment of the click.
  const std::array<TestPoint, 8>& points = run_.link.LUT8Point ? kTestPoints8 : kTestPoints2x4;
  for (size_t i = 0; i < points.size(); ++i) {
    SetText(txtTemp[i], points[i].temperature);
    SetText(txtRPM[i], points[i].rpm);
  }
}

void frmLookup::Tell(const std::string& text) {
  run_.platform.ui.MessageBox(text, platform::MsgIcon::Exclamation, platform::MsgButtons::Ok, "");
}

void frmLookup::cmdSaveLUT_Click() {
  const std::string path = run_.platform.ui.ShowSave({kLutFilter, kLutDefaultName, run_.platform.program_folder, ""});
  // An empty path means that no file was chosen, so the handler ends without a message.
  if (path.empty()) return;
  LutPoints points;
  // Saves the text as it stands, without parsing or limits, so a file can hold values that Apply
  // would later bring into range.
  for (size_t i = 0; i < points.size(); ++i) points[i] = {Text(txtTemp[i]), Text(txtRPM[i])};
  try {
    WriteLutFile(path, LutFileText(points, platform::CurrentDateTimeText(run_.platform.locale)));
  } catch (const LutFileError& e) {
    Tell(e.what());
  }
}

void frmLookup::cmdLoadLUT_Click() {
  const std::string path = run_.platform.ui.ShowOpen({kLutFilter, kLutDefaultName, "", ""});
  if (path.empty()) return;
  LutPoints points;
  try {
    // The whole file is read before the first box changes, so a LutFileError leaves the present
    // points in place. Other exceptions pass to the caller.
    points = ReadLutFile(path);
  } catch (const LutFileError& e) {
    Tell(e.what());
    return;
  }
  for (size_t i = 0; i < points.size(); ++i) {
    SetText(txtTemp[i], points[i].temperature);
    SetText(txtRPM[i], points[i].rpm);
  }
}

void frmMain::cmdSetLookups_Click() { OpenDialog(run_, run_.lookup); }

}  // namespace qmt
