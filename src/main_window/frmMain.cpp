/*
 * Builds the program's main window, a tab widget with About, Register Access, Visual Display and
 * Control pages, and ties it to the chip link. The constructor works in a fixed order: create the
 * widgets, connect them to their handlers, give the link its hooks into this window, register the
 * window, then run the load step, which may download the board firmware. From then on, signals,
 * the main timer and the event filter lead into the handler methods, which share the Run object
 * for the link, the monitoring state and the dialogs. Closing this window ends the program: it
 * stops the timer and the log, closes the other windows, waits for the board and then asks for the
 * end.
 */
#include "main_window/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main_window/dialog_opener.h"
#include "main_window/frmSetupLog.h"
#include "monitoring/chart_design.h"
#include "platform/ui/indicator_lamp.h"
#include "platform/ui/linear_gauge.h"
#include "platform/ui/on_click.h"
#include "platform/ui/qt_user_interface.h"
#include "platform/ui/strip_chart.h"
#include "run.h"
#include "wizard/chip_picture.h"

namespace qmt {

namespace {

// Bit cells: the frame's margins and the cell row's top, in pixels (100 and 240 twips).
constexpr int kBitMargin = 7;
// The cells start where the names end; this height serves both, so raising it gives the names more
// room and moves the cells down with them.
constexpr int kBitTop = 16;
// Only the starting width; LayoutBitLabels works it out again from the frame's width and gets the
// same 50, since (414 - 14) / 8 is 50.
constexpr int kBitCellWidth = 50;
constexpr int kBitCellHeight = 24;
// The bit names stand above their cells, in the strip's first kBitTop pixels.
constexpr int kBitNameTop = 0;
constexpr int kBitNameHeight = kBitTop;

// The parent owns the new widget, as Qt parents own their children, so nothing made by these
// helpers is deleted by hand.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// A read-only value field: a sunken label.
QLabel* MakeValueLabel(QWidget* parent, const char* name) {
  QLabel* label = MakeLabel(parent, name, "");
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMinimumWidth(150);
  label->setMinimumHeight(22);
  // Lets the user select a shown value with the mouse to copy it, although the field cannot be
  // edited.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& title) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(name);
  return frame;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMinimumWidth(90);
  return box;
}

// Takes the font by value, so the caller's font keeps its size. The font must be sized in points:
// QFont reports a point size of -1 for one sized in pixels.
QFont Scaled(QFont font, double factor, bool bold) {
  font.setPointSizeF(font.pointSizeF() * factor);
  font.setBold(bold);
  return font;
}

}  // namespace

// The order of the steps matters. The handlers connect to widgets that BuildLayout creates, and
// the hooks must be in place before Form_Load makes the first use of the link.
frmMain::frmMain(Run& run, bool usb_ticked) : run_(run) {
  // Qt deletes the window once a close is accepted, so code that may run later must not hold a
  // plain pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("frmMain");
  BuildLayout();
  ConnectHandlers();

  // The link disables the fan-control buttons and stops the window's work on a failure; the
  // window may be gone by then.
  QPointer<frmMain> self(this);
  // The hooks belong to the link, not to this window, and stay set after the window is deleted.
  // The QPointer they capture then reads as null, and each hook returns without doing anything.
  LinkHooks& hooks = run_.link.hooks;
  // Link calls this after a write to Configuration1 whose read-back has bit 7 clear, and the next
  // hook when the bit is set. Both hooks only switch buttons off, so whatever changes the mode has
  // to switch the right ones on again.
  hooks.DisableAutoButtons = [self] {
    if (!self) return;
    self->cmdAuto->setEnabled(false);
    self->cmdSetLookups->setEnabled(false);
  };
  hooks.DisableManualButton = [self] {
    if (self) self->cmdManual->setEnabled(false);
  };
  // CommFailure calls this before it shows its message, so the timer is already stopped and the
  // log closed while the message is up.
  hooks.BeforeCommFailure = [self] {
    if (!self) return;
    self->tmrMain->SetEnabled(false);
    self->StopLogging();
  };

  run_.platform.windows.Register(this);
  Form_Load(usb_ticked);
}

frmMain::~frmMain() = default;

// Creates the widgets page by page. The pages start without a parent because addTab hands them to
// the tab widget. The order of the addTab calls fixes the tab numbers that SSTab1_Click tests. No
// signal is connected yet, so the tab changes made while building run no handler.
void frmMain::BuildLayout() {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->addWidget(SSTab1);

  // ---- Tab 0, About.
  auto* about = new QWidget;
  Image2 = MakeLabel(about, "Image2", "");
  Image2->setPixmap(ChipPicture(160));
  Image2->setAlignment(Qt::AlignCenter);
  lblTitle = MakeLabel(about, "lblTitle", "");
  lblTitle->setFont(Scaled(font(), 3.0, true));
  Label1 = MakeLabel(about, "Label1", "Evaluation");
  Label1->setFont(Scaled(font(), 2.0, false));
  Label2 = MakeLabel(about, "Label2", "Software");
  Label2->setFont(Scaled(font(), 2.0, false));
  Label3 = MakeLabel(about, "Label3", "Version");
  lblVersion = MakeLabel(about, "lblVersion", "");
  {
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(lblTitle);
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addSpacing(18);
    auto* version = new QHBoxLayout;
    version->setSpacing(6);
    version->addWidget(Label3);
    version->addWidget(lblVersion);
    version->addStretch();
    texts->addLayout(version);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Image2);
    row->addSpacing(40);
    row->addLayout(texts);
    row->addStretch();

    auto* page = new QVBoxLayout(about);
    page->addStretch();
    page->addLayout(row);
    page->addStretch();
  }
  SSTab1->addTab(about, "About");

  // ---- Tab 1, Register Access: the tree on the left, the register on the right.
  auto* access = new QWidget;
  Frame4 = MakeFrame(access, "Frame4", "Register Map ");
  TreeView1 = new QTreeWidget(Frame4);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setColumnCount(1);
  TreeView1->setMinimumWidth(280);
  // The firmware lamp stays hidden until Form_Load finds that USB was chosen.
  Shape1 = new platform::Shape(Frame4);
  Shape1->setObjectName("Shape1");
  Shape1->setFixedSize(16, 16);
  Shape1->setVisible(false);
  {
    auto* lamp_row = new QHBoxLayout;
    lamp_row->addWidget(Shape1);
    lamp_row->addStretch();
    auto* box = new QVBoxLayout(Frame4);
    box->addWidget(TreeView1, 1);
    box->addLayout(lamp_row);
  }

  Frame3 = MakeFrame(access, "Frame3", "Register Details");
  Label7 = MakeLabel(Frame3, "Label7", "Register");
  lblRegDescription = MakeValueLabel(Frame3, "lblRegDescription");
  Label8 = MakeLabel(Frame3, "Label8", "Address");
  lblCurrentAddr = MakeValueLabel(Frame3, "lblCurrentAddr");
  Label9 = MakeLabel(Frame3, "Label9", "Current Value (Hex)");
  lblHexVal = MakeValueLabel(Frame3, "lblHexVal");
  Label10 = MakeLabel(Frame3, "Label10", "Current Value (Dec)");
  lblDecVal = MakeValueLabel(Frame3, "lblDecVal");
  {
    auto* grid = new QGridLayout(Frame3);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const std::pair<QLabel*, QLabel*> rows[] = {{Label7, lblRegDescription},
                                                {Label8, lblCurrentAddr},
                                                {Label9, lblHexVal},
                                                {Label10, lblDecVal}};
    int r = 0;
    for (const auto& [caption, value] : rows) {
      grid->addWidget(caption, r, 0);
      grid->addWidget(value, r, 1);
      ++r;
    }
    grid->setColumnStretch(1, 1);
  }

  // The bit cells are placed by hand (LayoutBitLabels moves them), so the frame has a fixed
  // size. They sit on a strip as wide as the frame that starts below its title, with each bit's
  // name above its cell.
  fraBits = MakeFrame(access, "fraBits", "Bit Display");
  // Eight cells of 50 pixels and two margins of 7 make the frame 414 wide; the strip is 16 + 24 +
  // 8 = 48 high.
  const int bits_width = 8 * kBitCellWidth + 2 * kBitMargin;
  const int strip_top = fraBits->fontMetrics().height() + 6;
  const int strip_height = kBitTop + kBitCellHeight + 8;
  fraBits->setFixedSize(bits_width, strip_top + strip_height);
  // Gives the cells a coordinate origin below the frame's title, so LayoutBitLabels can place them
  // from kBitTop whatever the height of the title font.
  auto* bit_strip = new QWidget(fraBits);
  bit_strip->setGeometry(0, strip_top, bits_width, strip_height);
  // The index is the bit number, and eventFilter passes it on to the click and move handlers as it
  // is.
  for (int i = 0; i < 8; ++i) {
    const std::string bit_name = "lblBit" + std::to_string(i);
    QLabel* cell = MakeLabel(bit_strip, bit_name.c_str(), "0");
    cell->setAlignment(Qt::AlignCenter);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setAutoFillBackground(true);
    cell->setBackgroundRole(QPalette::Base);
    // Without tracking, Qt reports mouse moves only while a button is held, and lblBit_MouseMove
    // would miss plain hovering.
    cell->setMouseTracking(true);
    cell->setCursor(Qt::PointingHandCursor);
    cell->resize(kBitCellWidth, kBitCellHeight);
    lblBit[static_cast<size_t>(i)] = cell;
  }
  // These run the other way round from the cells: lblInfo 0 names bit 7 and lblInfo 7 names bit 0.
  // LayoutBitLabels relies on this when it pairs them.
  for (int j = 0; j < 8; ++j) {
    const std::string info_name = "lblInfo" + std::to_string(j);
    QLabel* name = MakeLabel(bit_strip, info_name.c_str(), "");
    name->setAlignment(Qt::AlignCenter);
    // Sets the final height and vertical position; LayoutBitLabels later changes only the
    // horizontal one.
    name->setGeometry(0, kBitNameTop, kBitCellWidth, kBitNameHeight);
    lblInfo[static_cast<size_t>(j)] = name;
  }
  // Where the hand-over puts them again, so they stand right before it runs.
  LayoutBitLabels();

  Frame6 = MakeFrame(access, "Frame6", "Read/Write");
  Label11 = MakeLabel(Frame6, "Label11", "Address");
  txtReadAddr = MakeTextBox(Frame6, "txtReadAddr");
  Label5 = MakeLabel(Frame6, "Label5", "Value(Hex)");
  txtHex = MakeTextBox(Frame6, "txtHex");
  Label6 = MakeLabel(Frame6, "Label6", "Value(Dec)");
  txtDec = MakeTextBox(Frame6, "txtDec");
  cmdRead = MakeButton(Frame6, "cmdRead", "Read");
  cmdWrite = MakeButton(Frame6, "cmdWrite", "Write");
  chkContRead = new QCheckBox("Continuous Read", Frame6);
  chkContRead->setObjectName("chkContRead");
  {
    auto* grid = new QGridLayout(Frame6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(Label11, 0, 0);
    grid->addWidget(txtReadAddr, 0, 1);
    grid->addWidget(cmdRead, 0, 2);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(txtHex, 1, 1);
    grid->addWidget(cmdWrite, 1, 2);
    grid->addWidget(Label6, 2, 0);
    grid->addWidget(txtDec, 2, 1);
    grid->addWidget(chkContRead, 2, 2);
    grid->setColumnStretch(1, 1);
  }
  {
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    right->addWidget(Frame3);
    // The frame has a fixed size, so it is held to the left edge instead of floating in the middle
    // of a wider column.
    right->addWidget(fraBits, 0, Qt::AlignLeft);
    right->addWidget(Frame6);
    right->addStretch();
    auto* page = new QHBoxLayout(access);
    page->setSpacing(12);
    page->addWidget(Frame4, 1);
    page->addLayout(right, 0);
  }
  SSTab1->addTab(access, "Register Access");

  // Created here but left off; ConnectHandlers gives it its handler, and nothing in the layout or
  // load steps starts it.
  tmrMain = run_.platform.make_timer();
  tmrMain->SetInterval(50);
  tmrMain->SetEnabled(false);

  // ---- Tab 2, Visual Display: gauge, channel selector and lamps, strip charts.
  auto* visual = new QWidget;
  lblBargraph = MakeLabel(visual, "lblBargraph", "");
  lblBargraph->setAlignment(Qt::AlignCenter);
  lblBargraph->setFont(Scaled(font(), 1.2, true));
  // One scale per gauge, in the order of the Limits index: -55 to 127, 0 to 15000 and 0 to 100.
  const std::pair<double, double> scales[] = {{-55, 127}, {0, 15000}, {0, 100}};
  auto* gauges = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    auto* gauge = new platform::LinearGauge(visual);
    gauge->setObjectName(QString("Limits%1").arg(i));
    gauge->SetScale(scales[i].first, scales[i].second);
    gauge->setToolTip("Drag the sliders to change the limits");
    gauge->setMinimumSize(150, 320);
    // The three share one place; one shows at a time.
    gauges->addWidget(gauge, 0, 0);
    gauge->setVisible(i == 0);
    Limits[static_cast<size_t>(i)] = gauge;
  }
  // Gauge 0 gets two pointers and two bands and gauge 2 a single pointer; gauge 1 gets none at
  // this point.
  Limits[0]->SetPointerInUse(2, true, QColor(0, 0, 255));
  Limits[0]->SetPointerInUse(3, true, QColor(255, 0, 0));
  Limits[0]->SetBandInUse(0, true);
  Limits[0]->SetBandInUse(1, true);
  Limits[2]->SetPointerInUse(3, true, QColor(255, 0, 0));

  Frame2 = MakeFrame(visual, "Frame2", "Alerts");
  Label12 = MakeLabel(Frame2, "Label12", "Select Channel to view value/limits:");
  Label12->setWordWrap(true);
  // The position in this list is the channel number. It indexes optMeasure and tglAlert and is
  // what optMeasure_Click receives, so a reordering here must be carried through to that handler
  // and to cmdEasySetup_Click, which selects channel 0 as Local.
  const char* channel_captions[] = {"Local", "Remote1", "Remote2", "Fan1", "Fan2", "THERM%"};
  {
    auto* grid = new QGridLayout(Frame2);
    grid->setVerticalSpacing(8);
    grid->setHorizontalSpacing(16);
    grid->addWidget(Label12, 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
      // Radio buttons with the same parent exclude one another in Qt, so sharing Frame2 is what
      // keeps a single channel selected.
      auto* option = new QRadioButton(channel_captions[i], Frame2);
      option->setObjectName(QString("optMeasure%1").arg(i));
      optMeasure[static_cast<size_t>(i)] = option;
      auto* lamp = new platform::IndicatorLamp(Frame2);
      lamp->setObjectName(QString("tglAlert%1").arg(i));
      lamp->setToolTip("Interrupt Status: Green=OK, Red=Bad, Invisible=Disabled");
      lamp->setFixedSize(18, 18);
      tglAlert[static_cast<size_t>(i)] = lamp;
      // A hidden row closes up, so rows hidden for the QMT4471 leave no gap.
      grid->addWidget(option, i + 1, 0);
      // Row 0 holds the prompt, which spans both columns, so channel i sits in row i + 1.
      grid->addWidget(lamp, i + 1, 1, Qt::AlignCenter);
    }
  }
  cmdEasySetup = MakeButton(visual, "cmdEasySetup", "Easy Setup");
  cmdGraphOptions = MakeButton(visual, "cmdGraphOptions", "Options");
  cmdSetUpLog = MakeButton(visual, "cmdSetUpLog", "Setup Log");

  stpTempFan = new platform::StripChart(visual);
  stpTempFan->setObjectName("stpTempFan");
  stpFan = new platform::StripChart(visual);
  stpFan->setObjectName("stpFan");
  stpTemp = new platform::StripChart(visual);
  stpTemp->setObjectName("stpTemp");
  auto* charts = new QGridLayout;
  // The charts lie on top of each other in one grid cell, and hiding two of them below leaves the
  // combined chart in view. Each gets a repaint timer of its own.
  for (platform::StripChart* chart : {stpTempFan, stpFan, stpTemp}) {
    chart->setToolTip("Drag the arrows at the edges of this graph to zoom in and out");
    chart->setMinimumSize(420, 320);
    chart->SetLateRepaintTimer(run_.platform.make_timer());
    charts->addWidget(chart, 0, 0);
  }
  stpFan->setVisible(false);
  stpTemp->setVisible(false);
  DesignStripCharts(*stpTempFan, *stpFan, *stpTemp, ChartWindow::Main);
  {
    auto* gauge_column = new QVBoxLayout;
    gauge_column->addWidget(lblBargraph);
    gauge_column->addLayout(gauges, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(cmdEasySetup);
    buttons->addWidget(cmdGraphOptions);
    buttons->addWidget(cmdSetUpLog);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(12);
    middle->addWidget(Frame2);
    middle->addLayout(buttons);
    middle->addStretch();

    auto* page = new QHBoxLayout(visual);
    page->setSpacing(12);
    page->addLayout(gauge_column, 0);
    page->addLayout(middle, 0);
    page->addLayout(charts, 1);
  }
  SSTab1->addTab(visual, "Visual Display");

  // ---- Tab 3, Control.
  auto* control = new QWidget;
  Frame1 = MakeFrame(control, "Frame1", "Fan Control");
  cmdAuto = MakeButton(Frame1, "cmdAuto", "Automatic Control...");
  cmdConParam = MakeButton(Frame1, "cmdConParam", "Fan Configuration...");
  cmdManual = MakeButton(Frame1, "cmdManual", "Manual RPM...");
  cmdSetLookups = MakeButton(Frame1, "cmdSetLookups", "Set Lookup Table...");
  Frame7 = MakeFrame(control, "Frame7", "THERM Control");
  cmdThermTemp = MakeButton(Frame7, "cmdThermTemp", "THERM Temperature...");
  cmdThermTimer = MakeButton(Frame7, "cmdThermTimer", "THERM Timer...");
  Frame9 = MakeFrame(control, "Frame9", "Heater Control");
  cmdHeaters = MakeButton(Frame9, "cmdHeaters", "On-Board Heaters");
  Frame5 = MakeFrame(control, "Frame5", "File I/O");
  cmdSaveRegs = MakeButton(Frame5, "cmdSaveRegs", "Save Current Setup...");
  cmdRecallRegs = MakeButton(Frame5, "cmdRecallRegs", "Recall Previous Setup ...");
  cmdLogData = MakeButton(Frame5, "cmdLogData", "Log Data To File...");
  prgbarLog = new QProgressBar(Frame5);
  prgbarLog->setObjectName("prgbarLog");
  prgbarLog->setValue(0);
  // A bar only: no percentage over it.
  prgbarLog->setTextVisible(false);
  Label4 = MakeLabel(Frame5, "Label4", "Log Entries");
  lblLogEntries = MakeLabel(Frame5, "lblLogEntries", "0");
  {
    // Stacks a frame's buttons and ends with a stretch that pushes them to the top. It returns the
    // box so that the file frame can insert more rows ahead of that stretch.
    const auto column = [](QGroupBox* frame, std::initializer_list<QPushButton*> buttons) {
      auto* box = new QVBoxLayout(frame);
      box->setSpacing(8);
      for (QPushButton* b : buttons) {
        b->setMinimumWidth(200);
        box->addWidget(b);
      }
      box->addStretch();
      return box;
    };
    column(Frame1, {cmdAuto, cmdConParam, cmdManual, cmdSetLookups});
    column(Frame7, {cmdThermTemp, cmdThermTimer});
    column(Frame9, {cmdHeaters});
    QVBoxLayout* file_box = column(Frame5, {cmdSaveRegs, cmdRecallRegs, cmdLogData});
    // Positions 0 to 2 are the three file buttons, so 3 puts the bar right below them and 4 puts
    // the entry count below the bar, both before the stretch. Another button in the list above
    // would shift both numbers by one.
    file_box->insertWidget(3, prgbarLog);
    auto* entries = new QHBoxLayout;
    entries->addWidget(Label4);
    entries->addWidget(lblLogEntries, 1);
    file_box->insertLayout(4, entries);

    auto* grid = new QGridLayout(control);
    grid->setSpacing(14);
    grid->addWidget(Frame1, 0, 0);
    grid->addWidget(Frame7, 0, 1);
    grid->addWidget(Frame9, 1, 1);
    grid->addWidget(Frame5, 1, 0);
    // Row 2 and column 2 are empty and take up the spare space, which keeps the four frames
    // together at the top left.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
  }
  SSTab1->addTab(control, "Control");

  SSTab1->setCurrentIndex(0);
  resize(1000, 640);
}

// Places bit 7 at the left and bit 0 at the right, measuring from the frame's right edge. With a
// width of 414 the cells are 50 wide: bit 7 starts at 414 - (8 * 50 + 7) = 7, and bit 0 at 414 -
// (50 + 7) = 357, ending 7 pixels before the edge.
void frmMain::LayoutBitLabels() {
  const int frame_width = fraBits->width();
  const int cell_width = (frame_width - 2 * kBitMargin) / 8;
  for (int i = 7; i >= 0; --i) {
    QLabel* cell = lblBit[static_cast<size_t>(i)];
    cell->setGeometry(frame_width - ((i + 1) * cell_width + kBitMargin), kBitTop, cell_width,
                      cell->height());
    // lblInfo(7 - i) names bit i and is centred over its cell.
    QLabel* label = lblInfo[static_cast<size_t>(7 - i)];
    // Centres by the two widths, so a name wider than its cell sticks out equally on both sides.
    label->move(cell->x() + cell_width / 2 - label->width() / 2, label->y());
  }
}

void frmMain::ConnectHandlers() {
  using platform::OnClick;
  using platform::RunHandler;

  // Qt reports only the new tab, while the handler takes the one being left, so PreviousTab
  // remembers it. It is updated before the handler runs, so a tab change made inside the handler
  // would still see the right previous tab.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
    const int previous = PreviousTab;
    PreviousTab = tab;
    RunHandler([&] { SSTab1_Click(previous); });
  });

  // Register Access.
  OnClick(cmdRead, this, &frmMain::cmdRead_Click);
  OnClick(cmdWrite, this, &frmMain::cmdWrite_Click);
  // textChanged also fires when code sets the text, not just when the user types, so a handler
  // that fills one of these boxes sets off that box's handler as well.
  connect(txtDec, &QLineEdit::textChanged, this, [this] { RunHandler([&] { txtDec_Change(); }); });
  connect(txtHex, &QLineEdit::textChanged, this, [this] { RunHandler([&] { txtHex_Change(); }); });
  connect(txtReadAddr, &QLineEdit::textChanged, this,
          [this] { RunHandler([&] { txtReadAddr_Change(); }); });
  // Ticking from code runs the handler too, as a click does.
  connect(chkContRead, &QCheckBox::stateChanged, this,
          [this] { RunHandler([&] { chkContRead_Click(); }); });
  // A user's click on a node only; moving the current item from code runs nothing.
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) {
    RunHandler([&] { TreeView1_NodeClick(node); });
  });
  // Key presses on these four come through eventFilter, which must see them before the widgets do.
  for (QWidget* w : {static_cast<QWidget*>(cmdRead), static_cast<QWidget*>(cmdWrite),
                     static_cast<QWidget*>(txtDec), static_cast<QWidget*>(txtHex)})
    w->installEventFilter(this);
  // Enter on Read and Write runs their key-down handlers, which read or write once.
  platform::KeepOwnEnterKey(cmdRead);
  platform::KeepOwnEnterKey(cmdWrite);
  // A QLabel has no click signal, so eventFilter turns the raw mouse events of the cells into
  // clicks and moves.
  for (QLabel* cell : lblBit) cell->installEventFilter(this);

  tmrMain->SetHandler([this] { RunHandler([&] { tmrMain_Timer(); }); });

  // Visual Display. Selecting a channel from code runs its click handler, as a click does.
  for (int16_t i = 0; i < 6; ++i) {
    // toggled fires both for the button that goes off and for the one that comes on; only the
    // second counts as a selection. The index is captured by value because the loop variable is
    // gone by the time the signal arrives.
    connect(optMeasure[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) RunHandler([&] { optMeasure_Click(i); });
    });
  }
  for (int16_t i = 0; i < 3; ++i) {
    platform::LinearGauge* gauge = Limits[static_cast<size_t>(i)];
    connect(gauge, &platform::LinearGauge::PointerChange, this,
            [this, i] { RunHandler([&] { Limits_PointerChange(i); }); });
    connect(gauge, &platform::LinearGauge::PointerMove, this,
            [this, i] { RunHandler([&] { Limits_PointerMove(i); }); });
  }
  OnClick(cmdEasySetup, this, &frmMain::cmdEasySetup_Click);
  OnClick(cmdGraphOptions, this, &frmMain::cmdGraphOptions_Click);
  OnClick(cmdSetUpLog, this, &frmMain::cmdSetUpLog_Click);

  // Control.
  OnClick(cmdAuto, this, &frmMain::cmdAuto_Click);
  OnClick(cmdConParam, this, &frmMain::cmdConParam_Click);
  OnClick(cmdManual, this, &frmMain::cmdManual_Click);
  OnClick(cmdSetLookups, this, &frmMain::cmdSetLookups_Click);
  OnClick(cmdThermTemp, this, &frmMain::cmdThermTemp_Click);
  OnClick(cmdThermTimer, this, &frmMain::cmdThermTimer_Click);
  OnClick(cmdHeaters, this, &frmMain::cmdHeaters_Click);
  OnClick(cmdSaveRegs, this, &frmMain::cmdSaveRegs_Click);
  OnClick(cmdRecallRegs, this, &frmMain::cmdRecallRegs_Click);
  OnClick(cmdLogData, this, &frmMain::cmdLogData_Click);
}

// Runs the matching handler first and then lets the event go on to the widget, so a key typed in a
// text box reaches its handler before the text changes.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  using platform::RunHandler;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The main Enter key and the one on the keypad have different Qt codes; both reach the
    // handlers as 13, and other keys keep their Qt code.
    const int code = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : key;
    if (watched == cmdRead) RunHandler([&] { cmdRead_KeyDown(code); });
    else if (watched == cmdWrite) RunHandler([&] { cmdWrite_KeyDown(code); });
    else if (watched == txtDec) RunHandler([&] { txtDec_KeyDown(code); });
    else if (watched == txtHex) RunHandler([&] { txtHex_KeyDown(code); });
  } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
    for (int i = 0; i < 8; ++i) {
      if (watched != lblBit[static_cast<size_t>(i)]) continue;
      // Moves count with or without a button held, but only a press of the left button counts as a
      // click.
      if (event->type() == QEvent::MouseMove) {
        RunHandler([&] { lblBit_MouseMove(i); });
      } else if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunHandler([&] { lblBit_Click(i); });
      }
      break;
    }
  }
  // The base class does not consume the event, so the watched widget still handles it normally.
  return QWidget::eventFilter(watched, event);
}

// ---- Load and unload ------------------------------------------------------------------------

void frmMain::Form_Load(bool usb_ticked) {
  // The lamp starts red and turns green only after a successful download. Without USB the method
  // returns early, with the lamp hidden and FirmwareFailed false.
  platform::Shape& lamp = *Shape1;
  run_.link.FirmwareFailed = false;
  lamp.SetFillColor(QColor(255, 0, 0));
  if (!usb_ticked) return;
  lamp.setVisible(true);
  // A negative result means failure, including the -1 that LoadFirmware gives when the file's path
  // does not fit its buffer.
  if (run_.link.LoadFirmware() >= 0) {
    lamp.SetFillColor(QColor(0, 255, 0));
  } else {
    // No message: the red lamp and FirmwareFailed tell it.
    run_.link.FirmwareFailed = true;
  }
  if (!run_.link.FirmwareFailed) {
    platform::WaitSeconds(run_.platform.clock, 0.02);
    // Asks until the board answers with status 0, pausing 0.2 s after each request, for at most
    // 1000 requests. The constructor does not return before this ends.
    run_.link.WaitForBoard();
  }
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  // Every road to the end passes here once: the close box, Cancel, a communication failure.
  if (Unloaded) return;
  // Set before any other step, because closing windows and ending the program can lead back into
  // this event; a second pass then only accepts the close.
  Unloaded = true;
  // The timer stops before the log is closed, so no later tick finds the window half shut down.
  tmrMain->SetEnabled(false);
  StopLogging();
  platform::RunHandler([&] {
    for (QWidget* window : run_.platform.windows.open())
      if (window != this) window->close();
    // The board-ready wait blocks every window for up to 200 s: none of them stays on screen
    // frozen meanwhile, this one included, and none that refused to close.
    for (QWidget* window : run_.platform.windows.open()) window->hide();
    // The wait below blocks, so the hiding has to be painted before it begins.
    run_.platform.ui.PaintNow();
    // This request still goes out after a communication failure, since WaitForBoard does not check
    // for one. It returns at once when the link is not USB or the firmware download failed.
    run_.link.WaitForBoard();
  });
  run_.platform.ui.EndProgram(platform::ExitStatus::Normal);
}

// ---- Tabs and buttons -----------------------------------------------------------------------

void frmMain::SSTab1_Click(int) {
  // The numbers follow the order of the addTab calls in BuildLayout. Register Access and Visual
  // Display are refreshed each time they come to the front; About and Control have nothing to
  // refresh.
  switch (SSTab1->currentIndex()) {
    case 1:
      DisplayRegister(run_.main.CurrentReg);
      break;
    case 2:
      SetUpVisualDisplay();
      break;
    default:
      break;
  }
}

// Switches on monitoring, graph, limits and bar graph together, then selects the Local channel.
// The flags are set first so that the channel's click handler already finds them on.
void frmMain::cmdEasySetup_Click() {
  MonitoringState& m = run_.monitoring;
  m.MonitorOn = true;
  m.GraphOn = true;
  m.LimitMonitorOn = true;
  m.BargraphOn = true;
  const int16_t config1 = run_.link.ReadRegister(1);
  // Sets bit 0 and keeps the rest, so 0x80 becomes 0x81. Link then reads the register back and, by
  // bit 7, switches off either the automatic-control buttons or the manual one.
  run_.link.WriteRegister(1, config1 | 1);
  // Selecting the Local channel runs its click handler when it was not selected.
  optMeasure[0]->setChecked(true);
  // The line above fires no signal when Local is already selected, so this direct call makes sure
  // the handler runs. If another channel was selected, it runs a second time here.
  optMeasure_Click(0);
}

// The other buttons' dialogs are opened from the files of those dialogs.

void frmMain::cmdSetUpLog_Click() { OpenDialog(run_, run_.setup_log); }

}  // namespace qmt
