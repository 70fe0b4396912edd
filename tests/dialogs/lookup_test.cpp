/*
 * Runs the dialog for the chip's eight lookup points and the text files in which they are saved.
 * Opening the dialog reads registers 0x22 to 0x39 into the boxes, and Apply and OK write the same
 * 24 registers, while Save and Load move text between boxes and file without touching the board. A
 * temperature register holds degrees plus 64, and a speed is held as the count 4915200 / RPM in
 * two bytes. The tests press the buttons and queue a path for each file dialog they expect to be
 * answered; a dialog without a queued path counts as cancelled.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/frmLookup.h"
#include "dialogs/lut_file.h"
#include "monitoring/monitor_fixture.h"
#include "support/numeric_locale.h"
#include "support/test_files.h"
#include "platform/ui/up_down.h"

namespace {

using Writes = std::vector<std::pair<int, int>>;
using Texts = std::array<std::string, 8>;

using testing_support::Fixture;
using testing_support::ReadFile;

// The file with its "Saved: " line checked and then replaced by the fixtures'.
std::string WithFixedSaved(const std::string& text, const QLocale& locale = testing_support::TestRun::UserLocale()) {
  const std::string header = "QMT4472 Look-up Table Data\r\n\r\nSaved: ";
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix. The failure is returned as text, which makes the caller's comparison with the fixture
  // fail and print the file.
  if (text.rfind(header, 0) != 0) return "no header and Saved line in: " + text;
  return testing_support::WithFixedDateTime(text, header, locale);
}

// The order in which opening reads the registers: the temperatures 0x22 to 0x29, then for each
// point the low byte before the high byte, 0x2A, 0x2B, 0x2C and so on to 0x39. Apply writes each
// pair the other way round.
std::vector<int32_t> LoadStepReads() {
  std::vector<int32_t> reads;
  for (int a = 0x22; a <= 0x29; ++a) reads.push_back(a);
  for (int i = 0; i < 8; ++i) {
    reads.push_back(0x2A + 2 * i);
    reads.push_back(0x2B + 2 * i);
  }
  return reads;
}

// The main window with the lookup dialog opened by its button.
struct LookupRun : monitoring_test::MonitorRun {
  explicit LookupRun(const std::string& chip = "QMT4472", bool eight_points = true) : MonitorRun(chip) {
    // Set before the dialog opens, because its captions depend on the layout.
    t.run->link.LUT8Point = eight_points;
  }

  // Goes through the button, so calling it again while the dialog is open returns the same object.
  // The result becomes unusable once the dialog is closed and Flush has run.
  qmt::frmLookup* Open() {
    w->cmdSetLookups->click();
    return t.run->lookup.data();
  }

  // Delivers the posted deletion of a closed dialog, which would otherwise wait for an event loop.
  // Tests call it before asking whether the run still has a dialog.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Only builds the name inside the run's folder; neither the file nor a folder named in it is
  // created.
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

  // Created empty and removed with its contents along with the run, so a test can prove that
  // nothing was written by finding it empty.
  QTemporaryDir dir;
};

Texts Temps(const qmt::frmLookup* d) {
  Texts out;
  for (size_t i = 0; i < 8; ++i) out[i] = d->txtTemp[i]->text().toStdString();
  return out;
}

Texts Rpms(const qmt::frmLookup* d) {
  Texts out;
  for (size_t i = 0; i < 8; ++i) out[i] = d->txtRPM[i]->text().toStdString();
  return out;
}

// Missing texts count as empty: Fill(d, {}, {}) clears all sixteen boxes, and a list of one text
// fills the first point and clears the rest.
void Fill(qmt::frmLookup* d, const Texts& temps, const Texts& rpms) {
  for (size_t i = 0; i < 8; ++i) {
    d->txtTemp[i]->setText(QString::fromStdString(temps[i]));
    d->txtRPM[i]->setText(QString::fromStdString(rpms[i]));
  }
}

// The eight-point table is a single rising curve. The 2 x 4 table holds two curves of four points,
// so its temperatures go up to 80 and start again at 40 in the fifth row.
const Texts kTestTemps8{"30", "40", "50", "60", "70", "80", "90", "100"};
const Texts kTestRpms8{"1000", "2300", "3500", "4000", "4700", "5500", "6000", "7500"};
const Texts kTestTemps2x4{"30", "40", "55", "80", "40", "70", "95", "105"};
const Texts kTestRpms2x4{"1900", "3800", "5500", "6500", "1500", "2600", "4800", "7000"};

// ---- Load step ------------------------------------------------------------------------------

TEST(LookupDialog, CaptionsFollowTheTableLayout) {
  // In the 2 x 4 layout the numbering starts again at Point 1 in the fifth row, since rows five to
  // eight form the second table.
  struct Case {
    const char* chip;
    bool eight_points;
    const char* frame;
    std::array<const char*, 8> rows;
  } cases[] = {
      {"QMT4472", true, "8 Point Lookup Table",
       {"Point 1", "Point 2", "Point 3", "Point 4", "Point 5", "Point 6", "Point 7", "Point 8"}},
      {"QMT4472", false, "2 x 4-Point Lookup Table",
       {"Point 1", "Point 2", "Point 3", "Point 4", "Point 1", "Point 2", "Point 3", "Point 4"}},
      {"QMT4471", true, "8 Point Lookup Table",
       {"Point 1", "Point 2", "Point 3", "Point 4", "Point 5", "Point 6", "Point 7", "Point 8"}},
  };
  for (const Case& c : cases) {
    LookupRun r(c.chip, c.eight_points);
    qmt::frmLookup* d = r.Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Set Lookup Points");
    EXPECT_EQ(d->Frame1->title(), c.frame) << c.chip << " " << c.eight_points;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(d->Label3[i]->text(), c.rows[i]) << i;
    EXPECT_EQ(d->Label1->text(), "Temperature");
    EXPECT_EQ(d->Label2->text(), "RPM");
    EXPECT_EQ(d->cmdTestData->text(), "Generate Test Points");
    EXPECT_EQ(d->cmdSaveLUT->text(), "Save Table");
    EXPECT_EQ(d->cmdLoadLUT->text(), "Load Table");
    EXPECT_EQ(d->cmdOK->text(), "OK");
    EXPECT_EQ(d->cmdApply->text(), "Apply");
    EXPECT_EQ(d->cmdCancel->text(), "Cancel");
  }
}

TEST(LookupDialog, SpinButtonsAreBoundToTheirBoxes) {
  LookupRun r;
  qmt::frmLookup* d = r.Open();
  r.t.board->ClearTrace();
  // The spin buttons are numbered by column: 1 to 8 go with the temperatures and 9 to 16 with the
  // speeds, each from the first point to the last.
  const std::array<platform::UpDown*, 8> temps{d->UpDown1, d->UpDown2, d->UpDown3, d->UpDown4,
                                               d->UpDown5, d->UpDown6, d->UpDown7, d->UpDown8};
  const std::array<platform::UpDown*, 8> rpms{d->UpDown9,  d->UpDown10, d->UpDown11, d->UpDown12,
                                              d->UpDown13, d->UpDown14, d->UpDown15, d->UpDown16};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(temps[i]->Buddy(), d->txtTemp[i]);
    EXPECT_EQ(std::pair(temps[i]->Min(), temps[i]->Max()), std::pair(0, 140));
    EXPECT_EQ(temps[i]->Increment(), 1);
    EXPECT_EQ(rpms[i]->Buddy(), d->txtRPM[i]);
    EXPECT_EQ(std::pair(rpms[i]->Min(), rpms[i]->Max()), std::pair(0, 15000));
    EXPECT_EQ(rpms[i]->Increment(), 50);
  }
  // 140 is the top of the range, so the step changes nothing, while the speed moves by its own
  // step from 1000 to 1050. Neither reaches the board before Apply.
  d->txtTemp[0]->setText("140");
  d->UpDown1->StepUp();
  EXPECT_EQ(d->txtTemp[0]->text(), "140");
  d->txtRPM[7]->setText("1000");
  d->UpDown16->StepUp();
  EXPECT_EQ(d->txtRPM[7]->text(), "1050");
  EXPECT_TRUE(r.t.board->trace().empty());
}

// A temperature shows as the register minus 64: 0x5E is 94 and shows as 30, and 0x00 shows as -64.
// The speed pair forms a count and the box shows 4915200 divided by it, rounded: 0x10 and 0x00
// make 4096, which gives 1200 RPM. Count 0 needs a case of its own, as it cannot be divided by.
TEST(LookupDialog, LoadStepReadsTemperaturesThenSpeedPairsLowByteFirst) {
  // Per point: temperature register, speed pair (low, high), and what the boxes show.
  struct Point {
    uint8_t temperature;
    uint8_t low, high;
    const char* temp_text;
    const char* rpm_text;
  } points[8] = {
      {0x00, 0x00, 0x00, "-64", "0"},  // count 0 reads as a stopped fan
      {0xFF, 0xFF, 0xFF, "191", "75"},
      {0x40, 0x00, 0x10, "0", "1200"},
      {0x5E, 0x9A, 0x09, "30", "2000"},  // 4915200 / 2458 = 1999.67
      {0x7A, 0x01, 0x00, "58", "4915200"},
      {0x3F, 0xCD, 0x04, "-1", "3999"},  // 4915200 / 1229 = 3999.35
      {0xA4, 0x00, 0x01, "100", "19200"},
      {0xCC, 0x00, 0x80, "140", "150"},
  };
  // Chip and layout change the captions only; the registers, their order and the conversion stay
  // the same.
  for (auto [chip, eight_points] : {std::pair{"QMT4472", true}, {"QMT4472", false}, {"QMT4471", true}}) {
    LookupRun r(chip, eight_points);
    for (int i = 0; i < 8; ++i) {
      r.Set(0x22 + i, points[i].temperature);
      r.Set(0x2A + 2 * i, points[i].low);
      r.Set(0x2B + 2 * i, points[i].high);
    }
    qmt::frmLookup* d = r.Open();
    EXPECT_EQ(r.t.RegisterReads(), LoadStepReads()) << chip << " " << eight_points;
    EXPECT_TRUE(r.t.RegisterWrites().empty());
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(d->txtTemp[i]->text(), points[i].temp_text) << i;
      EXPECT_EQ(d->txtRPM[i]->text(), points[i].rpm_text) << i;
    }
  }
}

TEST(LookupDialog, TheButtonOfAnOpenDialogOnlyBringsItToTheFront) {
  LookupRun r;
  qmt::frmLookup* d = r.Open();
  // A text the chip does not hold. Had the second click loaded the registers again, the 77 would
  // be gone.
  d->txtTemp[0]->setText("77");
  r.t.board->ClearTrace();
  EXPECT_EQ(r.Open(), d);
  EXPECT_TRUE(r.t.board->trace().empty());
  EXPECT_EQ(d->txtTemp[0]->text(), "77");
}

// ---- Apply, OK, Cancel ----------------------------------------------------------------------

TEST(LookupDialog, ApplyWritesTemperaturesThenSpeedPairsHighByteFirst) {
  // Each point's typed texts and the register values written; values beyond what a register
  // holds are written as its nearest value.
  struct Point {
    // The value written is degrees plus 64, rounded with ties going to the even number: 30.5 gives
    // 94.5 and so 94, 31.5 gives 95.5 and so 96. Spaces inside a number are skipped, so " 4 0 " is
    // 40 and gives 104. A speed of 76 gives 4915200 / 76 = 64673.7, written as 64674, or 0xFC and
    // 0xA2. The fastest speed stops at count 1, because a count of 0 would be shown as a stopped
    // fan.
    const char* temp;
    int temp_value;
    const char* rpm;
    int high, low;
  } points[8] = {
      {"30.5", 94, "1200", 0x10, 0x00},   // 94.5 ties to even
      {"31.5", 96, "", 0xFF, 0xFF},       // no speed: the stopped fan's count
      {"abc", 64, "-5", 0xFF, 0xFF},      // no number; a negative speed is 0
      {"", 64, "50", 0xFF, 0x00},         // below 75 RPM: the slowest speed, 75
      {"-70", 0, "76", 0xFC, 0xA2},       // below -64 degrees: -64
      {"200", 255, "1e12", 0x00, 0x01},   // above 191 degrees: 191; the fastest speed, count 1
      {"1e300", 255, "2000.5", 0x09, 0x9A},  // 2000.5 ties to 2000, count 2458
      {" 4 0 ", 104, "4000", 0x04, 0xCD},
  };
  for (bool eight_points : {true, false}) {
    LookupRun r("QMT4472", eight_points);
    qmt::frmLookup* d = r.Open();
    for (size_t i = 0; i < 8; ++i) {
      d->txtTemp[i]->setText(points[i].temp);
      d->txtRPM[i]->setText(points[i].rpm);
    }
    // Drops the reads made on opening, so that the check below can show that Apply reads nothing.
    r.t.board->ClearTrace();
    d->cmdApply->click();

    // All temperatures come first in rising address order; then each pair goes out with its high
    // byte, at the odd address, before the low one.
    Writes expected;
    for (int i = 0; i < 8; ++i) expected.emplace_back(0x22 + i, points[i].temp_value);
    for (int i = 0; i < 8; ++i) {
      expected.emplace_back(0x2B + 2 * i, points[i].high);
      expected.emplace_back(0x2A + 2 * i, points[i].low);
    }
    EXPECT_EQ(r.t.RegisterWrites(), expected) << eight_points;
    EXPECT_TRUE(r.t.RegisterReads().empty());
    EXPECT_EQ(r.t.run->link.LUT8Point, eight_points);
    for (auto [address, value] : expected) EXPECT_EQ(r.t.board->Register(address), value) << address;
    // Apply leaves the dialog open and its boxes as typed.
    LookupRun::Flush();
    // The deletions have been delivered by now, so a dialog that Apply had closed would be gone
    // here.
    EXPECT_EQ(r.t.run->lookup.data(), d);
    EXPECT_EQ(d->txtTemp[0]->text(), "30.5");
  }
}

TEST(LookupDialog, OkAppliesAndClosesCancelClosesWithoutWriting) {
  {
    LookupRun r;
    r.Open()->cmdTestData->click();
    r.t.board->ClearTrace();
    r.t.run->lookup->cmdOK->click();
    LookupRun::Flush();
    EXPECT_EQ(r.t.run->lookup.data(), nullptr);
    // Eight temperatures and sixteen speed bytes.
    ASSERT_EQ(r.t.RegisterWrites().size(), 24u);
    EXPECT_EQ(r.t.RegisterWrites().front(), std::pair(0x22, 30 + 64));
    EXPECT_EQ(r.t.board->Register(0x29), 100 + 64);
  }
  {
    LookupRun r;
    r.Open()->cmdTestData->click();
    r.t.board->ClearTrace();
    r.t.run->lookup->cmdCancel->click();
    LookupRun::Flush();
    EXPECT_EQ(r.t.run->lookup.data(), nullptr);
    EXPECT_TRUE(r.t.board->trace().empty());
    // Reopened, it shows the chip's points again.
    qmt::frmLookup* d = r.Open();
    // Cancel sent nothing after the trace was cleared, so all these reads come from opening the
    // dialog again. The boxes then show the registers, which the discarded test points never
    // reached.
    EXPECT_EQ(r.t.RegisterReads(), LoadStepReads());
    EXPECT_NE(Temps(d), kTestTemps8);
  }
}

// ---- Test points ----------------------------------------------------------------------------

TEST(LookupDialog, TestPointsFollowTheLayoutAtTheClick) {
  struct Case {
    bool eight_points;
    // References to the constants above, which outlive the test.
    const Texts& temps;
    const Texts& rpms;
  } cases[] = {{true, kTestTemps8, kTestRpms8}, {false, kTestTemps2x4, kTestRpms2x4}};
  for (const Case& c : cases) {
    // Opened in the other layout: the click decides.
    LookupRun r("QMT4472", !c.eight_points);
    qmt::frmLookup* d = r.Open();
    // Switched while the dialog is open, so points chosen by the layout at opening would be the
    // wrong ones.
    r.t.run->link.LUT8Point = c.eight_points;
    r.t.board->ClearTrace();
    d->cmdTestData->click();
    EXPECT_EQ(Temps(d), c.temps);
    EXPECT_EQ(Rpms(d), c.rpms);
    EXPECT_TRUE(r.t.board->trace().empty());
  }
}

// ---- Save Table -----------------------------------------------------------------------------

TEST(LookupFile, SaveWritesTheBoxesAsTypedByteForByte) {
  // Save copies the texts and does not convert them: "030" keeps its zero and "12.50" its last
  // digit. Nothing is escaped either, so the "6;0" typed here is what later stops the loading of
  // this same file at point 6.
  struct Case {
    const char* fixture;
    Texts temps;
    Texts rpms;
  } cases[] = {
      {"lut_test_points_8.lut", kTestTemps8, kTestRpms8},
      // Saved unchanged, whatever they hold; the degree sign in the 8-bit code page.
      {"lut_typed.lut",
       {"030", "12.50", "", "abc", "3,5", "6;0", "80°", "-.5"},
       {"1000", "2300.0", "", "fast", "4000", "4700", "5500", ".25"}},
  };
  for (const Case& c : cases) {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    Fill(d, c.temps, c.rpms);
    const std::string path = r.Path("table.lut");
    // The next file dialog takes this path as its answer; each dialog that is to be answered needs
    // a path of its own.
    r.t.ui.paths.push_back(path);
    r.t.board->ClearTrace();
    d->cmdSaveLUT->click();

    // The time of saving differs from run to run, so that line is first checked and then made
    // equal to the fixture's; everything else has to match byte for byte.
    EXPECT_EQ(WithFixedSaved(ReadFile(path)), ReadFile(Fixture(c.fixture))) << c.fixture;
    EXPECT_TRUE(r.t.ui.messages.empty());
    EXPECT_TRUE(r.t.board->trace().empty());
    ASSERT_EQ(r.t.ui.file_dialogs.size(), 1u);
    const testing_support::ShownFileDialog& shown = r.t.ui.file_dialogs[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.request.filter, "Text Files (*.lut)|*.lut");
    EXPECT_EQ(shown.request.default_name, "LUT_Data");
    EXPECT_EQ(shown.request.initial_folder, r.t.run->platform.program_folder);
  }
}

TEST(LookupFile, SaveReplacesAnExistingFileAndAddsNoExtension) {
  LookupRun r;
  qmt::frmLookup* d = r.Open();
  d->cmdTestData->click();
  const std::string path = r.Path("table");
  // Any of this filler left behind the new table would break the comparison, so the old content
  // has to be cut off and not just written over.
  std::ofstream(path, std::ios::binary) << std::string(4000, 'x');
  r.t.ui.paths.push_back(path);
  d->cmdSaveLUT->click();
  EXPECT_EQ(WithFixedSaved(ReadFile(path)), ReadFile(Fixture("lut_test_points_8.lut")));
  EXPECT_FALSE(std::filesystem::exists(path + ".lut"));
}

TEST(LookupFile, SaveCancelledOrFailingWritesNothing) {
  LookupRun r;
  qmt::frmLookup* d = r.Open();
  d->cmdSaveLUT->click();  // cancelled: no path scripted
  EXPECT_TRUE(r.t.ui.messages.empty());
  EXPECT_TRUE(QDir(r.dir.path()).isEmpty());

  // The folder does not exist, so the file cannot be created. The check at the end shows that the
  // folder was not made on the way either.
  const std::string path = r.Path("no such folder/table.lut");
  r.t.ui.paths.push_back(path);
  d->cmdSaveLUT->click();
  ASSERT_EQ(r.t.ui.messages.size(), 1u);
  EXPECT_EQ(r.t.ui.messages[0].text, "Cannot create the file " + path);
  EXPECT_EQ(r.t.ui.messages[0].icon, platform::MsgIcon::Exclamation);
  EXPECT_TRUE(QDir(r.dir.path()).isEmpty());
}

// ---- Load Table -----------------------------------------------------------------------------

TEST(LookupFile, LoadFillsTheBoxesWithTheLeadingNumbersAndWritesNothing) {
  // Loading turns the text into numbers and shows those, so a box may hold a different text from
  // the file: 12.50 comes back as 12.5, and a fraction below 1 loses the zero before its point.
  // The fixtures also cover line ends with and without a carriage return.
  struct Case {
    const char* fixture;
    Texts temps;
    Texts rpms;
  } cases[] = {
      {"lut_test_points_8.lut", kTestTemps8, kTestRpms8},
      {"lut_lf_only.lut", kTestTemps8, kTestRpms8},
      // Eight whole points, only the last line end missing.
      {"lut_no_final_line_end.lut", kTestTemps8, kTestRpms8},
      // Leading zeros and trailing zeros go, no number is 0, blank lines before a point and a
      // third piece play no part, "7D2" reads with its D exponent.
      {"lut_numbers.lut",
       {"30", "12.5", "0", "0", ".5", "40", "16", "-12.25"},
       {"1000", "2300", "0", "0", "-.25", "1000", "700", "1.23456789012346E+16"}},
  };
  for (const Case& c : cases) {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    r.t.ui.paths.push_back(Fixture(c.fixture));
    r.t.board->ClearTrace();
    d->cmdLoadLUT->click();
    EXPECT_EQ(Temps(d), c.temps) << c.fixture;
    EXPECT_EQ(Rpms(d), c.rpms) << c.fixture;
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // message to index.
    EXPECT_TRUE(r.t.ui.messages.empty()) << r.t.ui.messages[0].text;
    EXPECT_TRUE(r.t.board->trace().empty());
    ASSERT_EQ(r.t.ui.file_dialogs.size(), 1u);
    const testing_support::ShownFileDialog& shown = r.t.ui.file_dialogs[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.request.filter, "Text Files (*.lut)|*.lut");
    EXPECT_EQ(shown.request.default_name, "LUT_Data");
    // Load suggests no folder, while Save starts in the program's folder.
    EXPECT_EQ(shown.request.initial_folder, "");
  }
}

// The common end of the messages about a point's line; each case puts the point's number and the
// path before it.
const std::string kNoComma = " has no comma between its temperature and its speed; nothing was loaded";

// Loading is all or nothing. Some of these files hold several good points before the damaged
// place, for example five in lut_five_points.lut, so filling the boxes line by line would leave
// the first ones changed. All eight points must be read before any box is written.
TEST(LookupFile, AShortOrDamagedFileStopsTheLoadWithAMessageAndChangesNoBox) {
  struct Case {
    const char* fixture;
    std::string message;  // @ stands for the path
  } cases[] = {
      {"lut_semicolon_for_comma.lut", "Lookup point 3 of the file @" + kNoComma},
      // Saved from a box holding a ";": that point's line ends early.
      {"lut_typed.lut", "Lookup point 6 of the file @" + kNoComma},
      {"lut_five_points.lut", "The file @ ends before lookup point 6; nothing was loaded"},
      {"lut_header_only.lut", "The file @ ends before lookup point 1; nothing was loaded"},
      {"lut_no_semicolon.lut", "The file @ ends before lookup point 1; nothing was loaded"},
      {"lut_number_too_large.lut", "Lookup point 2 of the file @ holds a number too large to read; nothing was loaded"},
      {"no_such_file.lut", "Cannot open the file @"},
  };
  for (const Case& c : cases) {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    // No two boxes hold the same text, and the speeds are not even numbers, so any box that was
    // written or cleared shows up.
    const Texts temps{"1", "2", "3", "4", "5", "6", "7", "8"};
    const Texts rpms{"a", "b", "c", "d", "e", "f", "g", "h"};
    Fill(d, temps, rpms);
    const std::string path = Fixture(c.fixture);
    r.t.ui.paths.push_back(path);
    r.t.board->ClearTrace();
    d->cmdLoadLUT->click();
    std::string expected = c.message;
    // Each message holds one @. Without it the search would return npos and replace would throw.
    expected.replace(expected.find('@'), 1, path);
    ASSERT_EQ(r.t.ui.messages.size(), 1u) << c.fixture;
    EXPECT_EQ(r.t.ui.messages[0].text, expected);
    EXPECT_EQ(r.t.ui.messages[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(Temps(d), temps) << c.fixture;
    EXPECT_EQ(Rpms(d), rpms) << c.fixture;
    EXPECT_TRUE(r.t.board->trace().empty());
  }
}

TEST(LookupFile, LoadCancelledChangesNothing) {
  LookupRun r;
  qmt::frmLookup* d = r.Open();
  d->cmdTestData->click();
  // No path is queued, so the dialog is shown once and cancelled, and the test points stay.
  d->cmdLoadLUT->click();
  EXPECT_EQ(Temps(d), kTestTemps8);
  EXPECT_EQ(Rpms(d), kTestRpms8);
  EXPECT_TRUE(r.t.ui.messages.empty());
  EXPECT_EQ(r.t.ui.file_dialogs.size(), 1u);
}

TEST(LookupFile, SavedThenLoadedGivesTheSameTexts) {
  struct Case {
    // Save keeps the text as typed and Load reduces it to its number, so the round trip changes
    // the way a number is written but not its value: "5E3" comes back as 5000, "8 000" as 8000 and
    // "-0" as 0. A text without a number, such as "abc", comes back as 0.
    Texts temps, rpms;          // typed
    Texts loaded_temps, loaded_rpms;
  } cases[] = {
      {kTestTemps8, kTestRpms8, kTestTemps8, kTestRpms8},
      {kTestTemps2x4, kTestRpms2x4, kTestTemps2x4, kTestRpms2x4},
      {{"030", "12.50", "", "abc", "-.5", "1e2", "  7", "0.0"},
       {"1000", "2300.0", "", "fast", ".25", "5E3", "8 000", "-0"},
       {"30", "12.5", "0", "0", "-.5", "100", "7", "0"},
       {"1000", "2300", "0", "0", ".25", "5000", "8000", "0"}},
  };
  for (const Case& c : cases) {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    Fill(d, c.temps, c.rpms);
    const std::string path = r.Path("round.lut");
    r.t.ui.paths.push_back(path);
    d->cmdSaveLUT->click();
    // Empties the boxes, so that the texts found afterwards can only have come from the file.
    Fill(d, {}, {});
    r.t.ui.paths.push_back(path);
    d->cmdLoadLUT->click();
    EXPECT_TRUE(r.t.ui.messages.empty());
    EXPECT_EQ(Temps(d), c.loaded_temps);
    EXPECT_EQ(Rpms(d), c.loaded_rpms);
  }
}

// Loaded, shown, saved and loaded again: the extremes of the number range stay finite.
TEST(LookupFile, TheLargestAndSmallestNumbersLoadSaveAndLoadAgain) {
  struct Case {
    const char* typed;
    // Fifteen digits are shown. The largest number would round up to 1.79769313486232E+308, which
    // is beyond the range of a double and could not be loaded again, so the expected text ends in
    // 31. The smallest one can round up to 47, because that text still reads back as the same
    // number.
    const char* shown;
  } cases[] = {
      {"1.7976931348623157E308", "1.79769313486231E+308"},
      {"-1.7976931348623157E308", "-1.79769313486231E+308"},
      {"4.9406564584124654E-324", "4.94065645841247E-324"},
  };
  for (const Case& c : cases) {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    Fill(d, {c.typed}, {c.typed});
    const std::string path = r.Path("extreme.lut");
    // The first round saves the typed text and the second saves the shortened text that loading
    // put into the box. Both must show the same result, so the shortening does not go on from
    // round to round.
    for (int round = 0; round < 2; ++round) {
      r.t.ui.paths.push_back(path);
      d->cmdSaveLUT->click();
      r.t.ui.paths.push_back(path);
      d->cmdLoadLUT->click();
      ASSERT_TRUE(r.t.ui.messages.empty()) << c.typed << ": " << r.t.ui.messages[0].text;
      EXPECT_EQ(d->txtTemp[0]->text().toStdString(), c.shown) << c.typed;
      EXPECT_EQ(d->txtRPM[0]->text().toStdString(), c.shown) << c.typed;
    }
  }
}

// QApplication gives the C library the user's locale, and the run takes its own from the desktop.
// The file is read with a point and its numbers show with a point, as Apply reads them and Save
// writes them back; only the "Saved: " line follows the locale.
TEST(LookupFile, UnderACommaLocaleLoadedNumbersShowWithAPoint) {
  testing_support::CommaLocale comma;
  // On a machine without such a locale the rest would pass without having tested anything.
  ASSERT_TRUE(comma.InEffect());
  const QLocale german(QLocale::German, QLocale::Germany);
  LookupRun r;
  // Separate from the C library's locale switched above: this one belongs to the run and decides
  // how the "Saved: " line is written.
  r.t.run->platform.locale = german;
  qmt::frmLookup* d = r.Open();
  r.t.ui.paths.push_back(Fixture("lut_numbers.lut"));
  d->cmdLoadLUT->click();
  EXPECT_TRUE(r.t.ui.messages.empty());
  EXPECT_EQ(Temps(d), (Texts{"30", "12.5", "0", "0", ".5", "40", "16", "-12.25"}));
  EXPECT_EQ(Rpms(d), (Texts{"1000", "2300", "0", "0", "-.25", "1000", "700", "1.23456789012346E+16"}));

  // The loaded numbers are replaced by the test points, so the saved file can be compared with the
  // fixture that holds those.
  Fill(d, kTestTemps8, kTestRpms8);
  const std::string path = r.Path("table.lut");
  r.t.ui.paths.push_back(path);
  d->cmdSaveLUT->click();
  EXPECT_EQ(WithFixedSaved(ReadFile(path), german), ReadFile(Fixture("lut_test_points_8.lut")));
}

// A locale's date and time that Latin-1 cannot hold is saved in the numeric form.
TEST(LookupFile, TheSavedLineIsTheDateAndTimeInTheUsersLocale) {
  // The tables are the same and the "Saved: " line is made equal after its check, so both files
  // must match one fixture whatever the locale.
  for (const QLocale& locale : {QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::Japanese, QLocale::Japan)}) {
    LookupRun r;
    r.t.run->platform.locale = locale;
    qmt::frmLookup* d = r.Open();
    d->cmdTestData->click();
    const std::string path = r.Path("table.lut");
    r.t.ui.paths.push_back(path);
    d->cmdSaveLUT->click();
    EXPECT_EQ(WithFixedSaved(ReadFile(path), locale), ReadFile(Fixture("lut_test_points_8.lut"))) << locale.name().toStdString();
  }
}

// Fractional points loaded under a comma locale: Apply writes what it writes under the C locale
// (30.7 as 95, not 30's 94), and Save then Load gives back the same sixteen texts and the same file.
TEST(LookupFile, UnderACommaLocaleFractionalPointsApplyAndGoThroughSaveAndLoadUnchanged) {
  const Texts temps{"30.7", "12.5", "45.5", "-.5", "60", "70.25", "80", "100"};
  const Texts rpms{"1234.5", "1900", "2000.5", "2500.25", "4000", "4700", "5500.75", "7500"};
  // Declared outside the block, so the writes made before the comma locale starts are kept for the
  // comparison after it. The block ends the first run before the locale changes.
  Writes c_locale_writes;
  {
    LookupRun r;
    qmt::frmLookup* d = r.Open();
    r.t.ui.paths.push_back(Fixture("lut_fractions.lut"));
    d->cmdLoadLUT->click();
    r.t.board->ClearTrace();
    d->cmdApply->click();
    c_locale_writes = r.t.RegisterWrites();
  }
  ASSERT_EQ(c_locale_writes.size(), 24u);
  // 30.7 + 64 is 94.7, which rounds to 95, or 0x5F. A reader that stopped at the point would see
  // 30 and write 94.
  EXPECT_EQ(c_locale_writes[0], std::pair(0x22, 0x5F));

  testing_support::CommaLocale comma;
  ASSERT_TRUE(comma.InEffect());
  const QLocale german(QLocale::German, QLocale::Germany);
  LookupRun r;
  r.t.run->platform.locale = german;
  qmt::frmLookup* d = r.Open();
  r.t.ui.paths.push_back(Fixture("lut_fractions.lut"));
  d->cmdLoadLUT->click();
  ASSERT_TRUE(r.t.ui.messages.empty());
  EXPECT_EQ(Temps(d), temps);
  EXPECT_EQ(Rpms(d), rpms);

  r.t.board->ClearTrace();
  d->cmdApply->click();
  // Apply reads the boxes again, so equal writes show that both the texts and their reading are
  // free of the locale.
  EXPECT_EQ(r.t.RegisterWrites(), c_locale_writes);

  const std::string path = r.Path("round.lut");
  r.t.ui.paths.push_back(path);
  d->cmdSaveLUT->click();
  EXPECT_EQ(WithFixedSaved(ReadFile(path), german), ReadFile(Fixture("lut_fractions.lut")));
  // Cleared first, so the sixteen texts checked below must come from the saved file.
  Fill(d, {}, {});
  r.t.ui.paths.push_back(path);
  d->cmdLoadLUT->click();
  EXPECT_TRUE(r.t.ui.messages.empty());
  EXPECT_EQ(Temps(d), temps);
  EXPECT_EQ(Rpms(d), rpms);
}

// The same text under every locale.
TEST(LookupFile, LoadedNumbersShowAsDecimalTextWithAPoint) {
  testing_support::CommaLocale comma;
  ASSERT_TRUE(comma.InEffect());
  // The text has at most 15 significant digits, as 1/3 shows, and no zero before the point. Very
  // large and very small numbers take an exponent with a sign and at least two digits: 0.000001
  // becomes 1E-06.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {0.5, ".5"},
      {-0.25, "-.25"},
      {12.5, "12.5"},
      {-64, "-64"},
      {12345.5, "12345.5"},  // no group separator
      {1e20, "1E+20"},
      {0.000001, "1E-06"},
      {2.5e-7, "2.5E-07"},
      {1.0 / 3, ".333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(qmt::LutNumberText(c.value), c.text) << c.value;
}

}  // namespace
