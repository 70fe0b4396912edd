/*
 * Checks the data log from the dialog that sets it up to the bytes that reach the disk. LogRun
 * drives it: Start clicks the button, fills in the dialog and queues a path, then TickAt sets the
 * clock and fires the timer by hand, so a test decides at which second an entry falls due. The
 * file is read back and split by Lines or compared whole with a fixture, while the run's state is
 * read from mon(), the main window's widgets and the recorded messages. A closed dialog has to be
 * flushed before its pointer is compared with null.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "monitoring/data_log_file.h"
#include "monitoring/frmLogging.h"
#include "monitoring/monitor_fixture.h"
#include "support/numeric_locale.h"
#include "support/test_files.h"

namespace {

using Channels = std::array<bool, 6>;

using testing_support::Fixture;
using testing_support::ReadFile;

// The log with its "Started At: " line checked and then replaced by the fixtures'.
std::string WithFixedStart(const std::string& text,
                           const QLocale& locale = testing_support::TestRun::UserLocale()) {
  // The failure text is returned in place of the log, so the caller's comparison with the fixture
  // fails and prints what the file really began with.
  if (text.rfind("Started At: ", 0) != 0) return "no Started At line first in: " + text;
  return testing_support::WithFixedDateTime(text, "Started At: ", locale);
}

// Counts finished lines: text after the last CR LF is dropped, and a lone LF does not split.
// "a\r\nb" gives one line, so a half-written entry never raises the size the tests compare.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    out.push_back(text.substr(from, at - from));
  return out;
}

// A log cell's number, written with a point whatever the locale: leading blanks, then nothing
// but the number.
std::optional<double> PointNumber(const std::string& text) {
  // from_chars does not skip leading blanks itself, so they are stepped over here. A cell that is
  // empty or all blanks has no number.
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the C locale, unlike strtod, so a decimal comma cannot slip through: for
  // "1,5" it stops at the comma, stop differs from end and the result is nullopt. " .25" gives
  // 0.25.
  const auto [stop, error] = std::from_chars(text.data() + from, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The main window with its timer on, ticked by hand, and a folder for the logs.
struct LogRun : monitoring_test::MonitorRun {
  explicit LogRun(const std::string& chip = "QMT4472") : MonitorRun(chip) {
    mon().TimerInterval = 30;
    mon().LogInterval = 100;
    mon().NumLogs = 10000;
    // The window still owns the timer; this is a borrowed pointer to the manual kind, whose Fire
    // runs a tick at once without an event loop.
    timer = dynamic_cast<platform::ManualTimer*>(w->tmrMain.get());
    timer->SetEnabled(true);
  }

  // The folder and its files go when the LogRun is destroyed, so a test has to read its log while
  // the run is alive.
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

  // Opens the dialog with the button, fills it and presses OK with the file dialog answering the
  // path (none: cancelled).
  qmt::frmLogging* Start(const Channels& channels, const std::string& interval, const std::string& count,
                         const std::string& path) {
    // The same button stops a running log, in which case no dialog appears and Start returns null
    // at the check below. Call it only when idle to start a log.
    w->cmdLogData->click();
    qmt::frmLogging* dialog = t.run->logging.data();
    if (dialog == nullptr) return nullptr;
    // A hidden box cannot be ticked.
    for (size_t k = 0; k < channels.size(); ++k)
      if (!dialog->chkLog[k]->isHidden()) dialog->chkLog[k]->setChecked(channels[k]);
    dialog->txtLogInt->setText(QString::fromStdString(interval));
    dialog->txtNumLogs->setText(QString::fromStdString(count));
    // With nothing queued the file dialog is answered as cancelled, which is how an empty path
    // reaches the code under test.
    if (!path.empty()) t.ui.paths.push_back(path);
    dialog->cmdOK->click();
    // A dialog closed by OK is deleted through a posted event, and no event loop runs here to
    // deliver it. Without the flush the pointer returned below would still be set after a
    // successful start; with it, null means the dialog closed and non-null means it stayed open.
    Flush();
    return t.run->logging.data();
  }

  // Closed windows are deleted.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Takes absolute seconds. The clock has to move before the timer fires, because the tick
  // compares the current time with the log's interval.
  void TickAt(double now) {
    t.clock.Set(now);
    timer->Fire();
  }

  bool Bold() const { return w->cmdLogData->font().bold(); }

  platform::ManualTimer* timer = nullptr;
  QTemporaryDir dir;
};

// Channels run in the order Local, Remote1, Remote2, Fan1, Fan2, THERM%, and readings use the same
// index. Times in the file count from the start rounded to a whole second: in the second case
// 1003.0 - 1001 gives 2 after the first entry's -.25.
TEST(DataLog, EntriesMatchTheFixturesByteForByte) {
  struct Case {
    const char* fixture;
    Channels channels;
    std::array<float, 6> readings;
    std::vector<double> ticks;
  } cases[] = {
      // Every channel; the start 1000.5 rounds to the even second 1000, so the first time is .5;
      // 2.0625 rounds to the even 2.062.
      {"log_all_channels.xls",
       {true, true, true, true, true, true},
       {-5.5f, 45.25f, .5f, 2400.0f, 0.0f, 20.0f},
       {1000.5, 1001.25, 1002.0625}},
      // No THERM%: every line ends with a TAB. The start 1000.75 rounds to 1001: the first time is -.25.
      {"log_without_therm.xls",
       {true, false, false, true, false, false},
       {45.25f, 0, 0, 2400.0f, 0, 0},
       {1000.75, 1003.0}},
      // No channel: the header is one TAB, every entry the time and a TAB. A time of 0 has no sign.
      {"log_no_channel.xls", {}, {1, 2, 3, 4, 5, 6}, {1000.0, 1000.5}},
  };
  for (const Case& c : cases) {
    LogRun r;
    r.mon().Readings = c.readings;
    const std::string path = r.Path("log.xls");
    r.Start(c.channels, "100", "0", path);
    ASSERT_TRUE(r.mon().Logging) << c.fixture;
    // The ticks lie at least half a second apart against an interval of 100 ms, so every one is
    // due and LogCount has to equal their number. The count of "0" sets no limit that could end
    // the log early.
    for (double now : c.ticks) r.TickAt(now);
    EXPECT_EQ(r.mon().LogCount, static_cast<int32_t>(c.ticks.size()));
    EXPECT_EQ(WithFixedStart(ReadFile(path)), ReadFile(Fixture(c.fixture))) << c.fixture;
  }
}

// QApplication gives the C library the user's locale; the entries keep their point under a
// comma locale and only the "Started At: " line follows the user's locale, in the numeric form
// where Latin-1 cannot hold the locale's own.
TEST(DataLog, EntriesKeepThePointAndTheStartLineFollowsTheUsersLocale) {
  testing_support::CommaLocale comma;
  // If the comma locale were not in effect, the entries would keep their point for the wrong
  // reason and the test would prove nothing, so it stops here.
  ASSERT_TRUE(comma.InEffect());
  for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Spanish, QLocale::Spain),
                                QLocale(QLocale::Japanese, QLocale::Japan)}) {
    SCOPED_TRACE(locale.name().toStdString());
    LogRun r;
    r.t.run->platform.locale = locale;
    r.mon().Readings = {-5.5f, 45.25f, .5f, 2400.0f, 0.0f, 20.0f};
    const std::string path = r.Path("log.xls");
    r.Start({true, true, true, true, true, true}, "100", "0", path);
    ASSERT_TRUE(r.mon().Logging);
    for (double now : {1000.5, 1001.25, 1002.0625}) r.TickAt(now);
    // The same fixture as in the test above serves all three locales: once the start line is
    // replaced, no other byte may depend on the locale. The locale is passed on so that the start
    // line is checked in that user's form.
    EXPECT_EQ(WithFixedStart(ReadFile(path), locale), ReadFile(Fixture("log_all_channels.xls")));
  }
}

TEST(DataLog, TheDegreeSignIsOneLatin1Byte) {
  LogRun r;
  const std::string path = r.Path("log.xls");
  r.mon().Readings[0] = 25.0f;
  r.Start({true}, "100", "0", path);
  r.TickAt(1000.0);
  const std::vector<std::string> lines = Lines(ReadFile(path));
  // Two header lines, the start time and the column names, come before the first entry, so entry n
  // stands at index n + 1.
  ASSERT_EQ(lines.size(), 3u);
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the \xB0 escape. The line ends with a TAB since THERM% is not logged.
  EXPECT_EQ(lines[2], " 0\t25\xB0""C\t");
}

TEST(DataLog, EachEntryIsOnDiskAsSoonAsItIsWritten) {
  LogRun r;
  const std::string path = r.Path("log.xls");
  r.Start({false, false, false, false, false, true}, "100", "0", path);
  EXPECT_EQ(Lines(ReadFile(path)).size(), 2u) << "the header lines before any entry";
  for (int i = 1; i <= 3; ++i) {
    r.TickAt(1000.0 + i);
    EXPECT_EQ(Lines(ReadFile(path)).size(), 2u + i) << "entry " << i << " while the log still runs";
  }
  // The file is still open, so the lines counted above did not get to the disk through a close.
  ASSERT_NE(r.mon().LogFile, nullptr);
}

TEST(DataLog, ACountOfThreeWritesThreeEntriesAndStopsInTheThirdTick) {
  LogRun r;
  // Until a log starts the bar stands at 0 of 100; it is a bar only, with no percentage on it.
  EXPECT_EQ(r.w->prgbarLog->maximum(), 100);
  EXPECT_EQ(r.w->prgbarLog->value(), 0);
  EXPECT_FALSE(r.w->prgbarLog->isTextVisible());
  const std::string path = r.Path("log.xls");
  r.Start({true}, "100", "3", path);
  EXPECT_EQ(r.t.run->logging, nullptr) << "OK closes the dialog";
  EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Click to stop...");
  EXPECT_TRUE(r.Bold());
  EXPECT_EQ(r.w->prgbarLog->maximum(), 3);
  EXPECT_EQ(r.w->prgbarLog->value(), 0);

  // The first tick writes at once. 1000.05 is 50 ms later and is skipped, while 1000.2 is 200 ms
  // after the first entry and is written, so the count then stands at 2.
  r.TickAt(1000.0);
  r.TickAt(1000.05);  // not due: the interval is 100 ms
  r.TickAt(1000.2);
  EXPECT_TRUE(r.mon().Logging);
  EXPECT_EQ(r.w->lblLogEntries->text().toStdString(), "2");
  EXPECT_EQ(r.w->prgbarLog->value(), 2);
  r.TickAt(1000.4);
  EXPECT_FALSE(r.mon().Logging) << "stopped in the tick of the third entry";
  EXPECT_EQ(r.mon().LogCount, 3);
  EXPECT_EQ(r.w->lblLogEntries->text().toStdString(), "3");
  EXPECT_EQ(r.w->prgbarLog->value(), 3);
  EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...");
  EXPECT_FALSE(r.Bold());
  EXPECT_EQ(r.mon().LogStart, 0);
  EXPECT_EQ(r.mon().LogFile, nullptr) << "the file is closed";

  // Two more ticks after the stop must add nothing: two header lines and three entries make the
  // five lines expected below. The last entry's time is 1000.4 - 1000 = .4, written without a
  // leading zero.
  r.TickAt(1001.0);
  r.TickAt(1002.0);
  const std::vector<std::string> lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].substr(0, 4), " .4\t");
}

TEST(DataLog, TheButtonStopsARunningLogAndOpensTheDialogOnlyWhenIdle) {
  LogRun r;
  const std::string path = r.Path("log.xls");
  // The button is clicked directly rather than through Start, to look at the dialog while it is
  // still open and unanswered.
  r.w->cmdLogData->click();
  qmt::frmLogging* dialog = r.t.run->logging.data();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  r.w->cmdLogData->click();
  EXPECT_EQ(r.t.run->logging.data(), dialog) << "an open dialog is only raised";
  dialog->cmdCancel->click();
  LogRun::Flush();
  EXPECT_EQ(r.t.run->logging, nullptr);
  EXPECT_FALSE(r.mon().Logging);

  r.Start({true}, "100", "0", path);
  r.TickAt(1000.0);
  r.w->cmdLogData->click();
  EXPECT_FALSE(r.mon().Logging);
  EXPECT_EQ(r.mon().LogFile, nullptr);
  EXPECT_EQ(r.t.run->logging, nullptr) << "a stop opens no dialog";
  EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...");
  r.TickAt(1001.0);
  // Two header lines and the entry of 1000.0; the tick at 1001.0 came after the stop and left no
  // line.
  EXPECT_EQ(Lines(ReadFile(path)).size(), 3u);
}

TEST(DataLog, TheStopRoutineStopsWhateverTheButtonShows) {
  LogRun r;
  r.Start({true}, "100", "0", r.Path("log.xls"));
  // A stop that went by the button's caption would miss this log, since the caption no longer says
  // that one is running.
  r.w->cmdLogData->setText("something else");
  r.w->StopLogging();
  EXPECT_FALSE(r.mon().Logging);
  EXPECT_EQ(r.mon().LogFile, nullptr);
  EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...");
  r.w->StopLogging();  // safe with no log running
  EXPECT_FALSE(r.mon().Logging);
}

// An interval that is zero or no number falls back to 100, while a count that is no number becomes
// 0. Rounding comes after the zero test, so "0.3" is stored as 0 and not as 100. A negative count,
// or a number that does not fit in 32 bits after rounding, is refused. The last two columns are
// not looked at in refused rows.
TEST(LoggingDialog, IntervalAndCountAreParsedOrRefusedBeforeAnyFile) {
  struct Case {
    const char* interval;
    const char* count;
    bool accepted;
    int32_t log_interval;
    int32_t num_logs;
  } cases[] = {
      {"0", "5", true, 100, 5},
      {"", "5", true, 100, 5},
      {"abc", "5", true, 100, 5},
      {"0.3", "5", true, 0, 5},      // the zero test sees 0.3; rounding then gives 0
      {"250.5", "5", true, 250, 5},  // ties to even
      {"-50", "5", true, -50, 5},    // as typed: the main timer writes an entry on every tick
      {"-0.4", "5", true, 0, 5},     // rounds to 0
      {"-2147483648.5", "5", true, -2147483647 - 1, 5},  // ties to even, the field's last value
      {"-2147483649", "5", false, 0, 0},
      {"100", "", true, 100, 0},
      {"100", "abc", true, 100, 0},
      {"100", "2.5", true, 100, 2},
      {"100", "-1", false, 0, 0},
      {"100", "1e10", false, 0, 0},
      {"1e10", "5", false, 0, 0},
      {"-3000000000", "5", false, 0, 0},
  };
  for (const Case& c : cases) {
    LogRun r;
    // 77 and 88 occur nowhere in the table, so finding them again after a refusal shows that
    // neither field was touched, not even the one whose own text was valid.
    r.mon().LogInterval = 77;
    r.mon().NumLogs = 88;
    const std::string path = r.Path("log.xls");
    qmt::frmLogging* dialog = r.Start({true}, c.interval, c.count, path);
    const std::string what = std::string(c.interval) + " / " + c.count;
    if (c.accepted) {
      EXPECT_TRUE(r.mon().Logging) << what;
      EXPECT_EQ(r.mon().LogInterval, c.log_interval) << what;
      EXPECT_EQ(r.mon().NumLogs, c.num_logs) << what;
      EXPECT_TRUE(r.t.ui.messages.empty()) << what;
      EXPECT_EQ(dialog, nullptr) << what;
    } else {
      EXPECT_FALSE(r.mon().Logging) << what;
      EXPECT_EQ(r.mon().LogInterval, 77) << what;
      EXPECT_EQ(r.mon().NumLogs, 88) << what;
      EXPECT_EQ(r.t.ui.messages.size(), 1u) << what;
      // The path was queued by Start, yet no file dialog may have asked for it: both numbers are
      // checked before the user is made to choose a file.
      EXPECT_TRUE(r.t.ui.file_dialogs.empty()) << what << ": refused before the file dialog";
      EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << what;
      EXPECT_NE(dialog, nullptr) << what << ": the dialog stays open";
      EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...") << what;
    }
  }
}

TEST(LoggingDialog, AFileThatCannotBeCreatedStartsNothingAndKeepsTheDialogOpen) {
  // The first name cannot be opened because its folder does not exist, and the second stands for a
  // cancelled file dialog. Both have to leave the same state and differ only in the message.
  for (const char* name : {"missing folder/log.xls", ""}) {
    LogRun r;
    // Values that a start would overwrite. The bar's maximum and value and the count are set to
    // odd numbers so that any reset made before the file is open shows up below.
    r.w->prgbarLog->setMaximum(40);
    r.w->prgbarLog->setValue(7);
    r.mon().LogCount = 9;
    // An empty name is a cancelled file dialog: no message either.
    const std::string path = *name ? r.Path(name) : "";
    qmt::frmLogging* dialog = r.Start({true, true}, "100", "5", path);
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(r.t.ui.messages.size(), *name ? 1u : 0u) << name;
    if (*name) {
      EXPECT_NE(r.t.ui.messages[0].text.find(path), std::string::npos) << r.t.ui.messages[0].text;
    }
    EXPECT_FALSE(r.mon().Logging);
    EXPECT_EQ(r.mon().LogFile, nullptr);
    EXPECT_EQ(r.mon().LogCount, 9);
    EXPECT_EQ(r.w->prgbarLog->maximum(), 40);
    EXPECT_EQ(r.w->prgbarLog->value(), 7);
    EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...");
    EXPECT_FALSE(r.Bold());
    // A tick after the failed start must not find a half-started log; the count stays at 9.
    r.TickAt(1000.0);
    EXPECT_EQ(r.mon().LogCount, 9) << "no entry";
  }
}

TEST(LoggingDialog, TheSaveDialogOffersLogFilesInTheProgramFolder) {
  LogRun r;
  // The name has no extension on purpose, so that a file created under exactly this name shows the
  // path is used as given.
  r.Start({true}, "100", "0", r.Path("new name"));
  ASSERT_EQ(r.t.ui.file_dialogs.size(), 1u);
  EXPECT_TRUE(r.t.ui.file_dialogs[0].save) << "a new file name is accepted";
  EXPECT_EQ(r.t.ui.file_dialogs[0].request.filter, "Text Files (*.xls)|*.xls");
  EXPECT_EQ(r.t.ui.file_dialogs[0].request.initial_folder, r.t.run->platform.program_folder);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(r.Path("new name")))) << "no extension added";
}

TEST(LoggingDialog, AWriteErrorStopsTheLogAndSaysSoOnce) {
  LogRun r;
  r.Start({true}, "100", "0", r.Path("log.xls"));
  r.TickAt(1000.0);
  // On Linux /dev/full opens normally and then fails writes for lack of space. Swapping it in
  // under a running log destroys the first file object and makes the next entry fail, while
  // Logging stays on until that tick.
  r.mon().LogFile = std::make_unique<qmt::DataLogFile>("/dev/full");  // a full disk
  ASSERT_TRUE(r.mon().LogFile->is_open());
  r.TickAt(1001.0);
  r.TickAt(1002.0);
  EXPECT_FALSE(r.mon().Logging);
  EXPECT_EQ(r.mon().LogCount, 1) << "the lost entry is not counted";
  // Two ticks follow the swap but one message is expected, because the first failure already
  // stopped the log. The message names the file chosen in the dialog, not the device put in its
  // place.
  ASSERT_EQ(r.t.ui.messages.size(), 1u);
  EXPECT_NE(r.t.ui.messages[0].text.find(r.Path("log.xls")), std::string::npos);
  EXPECT_EQ(r.w->cmdLogData->text().toStdString(), "Log Data To File...");

  // Header lines that cannot be written start nothing.
  LogRun full;
  // Here the device is chosen in the dialog, so it is the header that fails. The outcome is that
  // of a file that cannot be created: one message, no log, and the dialog left open.
  qmt::frmLogging* dialog = full.Start({true}, "100", "0", "/dev/full");
  EXPECT_NE(dialog, nullptr);
  EXPECT_FALSE(full.mon().Logging);
  EXPECT_EQ(full.mon().LogFile, nullptr);
  EXPECT_EQ(full.t.ui.messages.size(), 1u);
}

TEST(LoggingDialog, ASecondLogHasItsOwnHeaderCountAndTimes) {
  LogRun r;
  const std::string first = r.Path("first.xls");
  const std::string second = r.Path("second.xls");
  r.mon().Readings = {25.0f, 30.0f, 0, 1200.0f, 0, 10.0f};
  r.Start({true, true}, "100", "2", first);
  r.TickAt(1000.0);
  r.TickAt(1001.0);
  // The limit of 2 has ended the first log by itself, so the next click opens the dialog instead
  // of stopping a log.
  ASSERT_FALSE(r.mon().Logging);

  // The dialog shows the last OK's settings.
  r.w->cmdLogData->click();
  qmt::frmLogging* dialog = r.t.run->logging.data();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->txtLogInt->text().toStdString(), "100");
  EXPECT_EQ(dialog->txtNumLogs->text().toStdString(), "2");
  EXPECT_TRUE(dialog->chkLog[0]->isChecked());
  EXPECT_TRUE(dialog->chkLog[1]->isChecked());
  EXPECT_FALSE(dialog->chkLog[3]->isChecked());
  dialog->cmdCancel->click();
  LogRun::Flush();

  r.Start({false, false, false, true, false, true}, "100", "0", second);
  EXPECT_EQ(r.mon().LogCount, 0);
  EXPECT_EQ(r.w->lblLogEntries->text().toStdString(), "0");
  EXPECT_EQ(r.w->prgbarLog->value(), 0);
  EXPECT_EQ(r.w->prgbarLog->maximum(), 2) << "a count of 0 keeps the earlier maximum";
  // The start 2000.25 rounds to 2000, giving .25 and then 1. Had the first log's start second been
  // kept, these times would be near 1000.
  r.TickAt(2000.25);
  r.TickAt(2001.0);

  const std::vector<std::string> a = Lines(ReadFile(first));
  const std::vector<std::string> b = Lines(ReadFile(second));
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[1], "\tLocal\tRemote1\t");
  EXPECT_EQ(a[3], " 1\t25\xB0""C\t30\xB0""C\t");
  ASSERT_EQ(b.size(), 4u);
  // THERM% is the last column and has no TAB after it, whereas the first log, without THERM%, ends
  // its lines with one.
  EXPECT_EQ(b[1], "\tFan1\tTHERM%");
  EXPECT_EQ(b[2], " .25\t1200RPM\t10%") << "the new log takes a new start second";
  EXPECT_EQ(b[3], " 1\t1200RPM\t10%");
  EXPECT_EQ(r.t.run->logging, nullptr);
}

TEST(LoggingDialog, TheLayoutHasTheCaptionsOfBothChips) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    LogRun r(chip);
    r.w->cmdLogData->click();
    qmt::frmLogging* d = r.t.run->logging.data();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Logging");
    EXPECT_EQ(d->Frame1->title().toStdString(), "Options");
    EXPECT_EQ(d->Label1->text().toStdString(), "Logging Interval (ms)");
    EXPECT_EQ(d->Label2->text().toStdString(), "Max Number of  Log Entries");
    EXPECT_EQ(d->Label3->text().toStdString(), "(Set to zero for unlimited entries)");
    EXPECT_EQ(d->Frame2->title().toStdString(), "Measurements");
    EXPECT_EQ(d->cmdOK->text().toStdString(), "OK");
    EXPECT_EQ(d->cmdCancel->text().toStdString(), "Cancel");
    std::vector<std::string> captions;
    std::vector<int> tops;
    for (QCheckBox* box : d->chkLog) {
      // isHidden tells whether the box itself was hidden, so the list keeps the boxes of this
      // chip: six for QMT4472 and four for QMT4471.
      if (box->isHidden()) continue;
      captions.push_back(box->text().toStdString());
      // Tops count from below the frame's title.
      tops.push_back(box->y() - d->Frame2->fontMetrics().height());
    }
    if (std::string(chip) == "QMT4472") {
      EXPECT_EQ(captions, (std::vector<std::string>{"Local", "Remote1", "Remote2", "Fan1", "Fan2", "THERM%"}));
      EXPECT_EQ(tops, (std::vector<int>{16, 40, 64, 88, 112, 136}));
    } else {
      EXPECT_EQ(captions, (std::vector<std::string>{"Local", "Remote", "Fan Speed", "THERM%"}));
      // At 15 twips to a pixel, 600 / 15 = 40 and 1680 / 15 = 112. The rows stay 24 pixels apart
      // and begin one row lower than on the other chip.
      EXPECT_EQ(tops, (std::vector<int>{40, 64, 88, 112})) << "600, 960, 1320 and 1680 twips";
    }
  }
}

TEST(LoggingDialog, TheSingleRemoteChipLogsUnderTheSameColumnNames) {
  LogRun r("QMT4471");
  const std::string path = r.Path("log.xls");
  r.Start({true, true, true, true, true, true}, "100", "0", path);
  const std::vector<std::string> lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 2u);
  // Remote1 and Fan1 are written although this chip's boxes read "Remote" and "Fan Speed": column
  // names do not follow the captions. Start skips hidden boxes, so Remote2 and Fan2 are absent.
  EXPECT_EQ(lines[1], "\tLocal\tRemote1\tFan1\tTHERM%") << "the hidden boxes are never ticked";
}

TEST(DataLog, TheLogIsClosedOnACommunicationFailureAndWhenTheMainWindowCloses) {
  {
    LogRun r;
    const std::string path = r.Path("log.xls");
    r.Start({true}, "100", "0", path);
    r.TickAt(1000.0);
    // The first tick ran with monitoring off and logged the stored readings. With it on and
    // fail_after at 0, the next tick talks to the board and fails, which has to close the log
    // before another entry is added.
    r.mon().MonitorOn = true;
    r.t.board->options().fail_after = 0;
    r.TickAt(1001.0);
    EXPECT_TRUE(r.t.run->link.comm_failed());
    EXPECT_FALSE(r.mon().Logging);
    EXPECT_EQ(r.mon().LogFile, nullptr);
    EXPECT_EQ(Lines(ReadFile(path)).size(), 3u);
  }
  {
    LogRun r;
    r.Start({true}, "100", "0", r.Path("log.xls"));
    r.w->close();
    EXPECT_FALSE(r.mon().Logging);
    EXPECT_EQ(r.mon().LogFile, nullptr);
  }
}

TEST(DataLog, SetupFilesDuringALogLeaveItsFileAlone) {
  LogRun r;
  r.t.run->regs.SetUpRegMap("QMT4472");
  const std::string log = r.Path("log.xls");
  const std::string setup = r.Path("setup.sav");
  r.mon().Readings[5] = 50.0f;
  r.Start({false, false, false, false, false, true}, "100", "0", log);
  r.TickAt(1000.0);
  // A path is queued before each click, one for the save and one for the recall, which both open
  // the same setup file while the log is running.
  r.t.ui.paths.push_back(setup);
  r.w->cmdSaveRegs->click();
  r.t.ui.paths.push_back(setup);
  r.w->cmdRecallRegs->click();
  r.TickAt(1001.0);
  EXPECT_TRUE(r.mon().Logging);
  const std::vector<std::string> lines = Lines(ReadFile(log));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], " 0\t50%");
  // The log went on in its own file after the save and the recall, with its start second, its
  // column and its reading unchanged.
  EXPECT_EQ(lines[3], " 1\t50%");
  EXPECT_NE(ReadFile(setup).find("Address, Data"), std::string::npos);
}

TEST(DataLog, ALogOfTheLiveSimulatedChipReadsAsColumns) {
  sim::BoardOptions options = testing_support::TestRun::StaticBoard("QMT4472");
  options.live = true;
  testing_support::TestRun t(options);
  t.OverUSB("QMT4472");
  // The window is built by hand because the LogRun constructor takes a chip name and not board
  // options, and this test needs a live board whose readings change. Monitoring is on, so the
  // ticks measure the chip instead of logging preset values.
  auto* w = new qmt::frmMain(*t.run, false);
  t.run->main_window = w;
  t.run->monitoring.MonitorOn = true;
  t.run->monitoring.TimerInterval = 30;
  t.run->link.SetHeaterPWM(100, 50);
  auto* timer = dynamic_cast<platform::ManualTimer*>(w->tmrMain.get());
  timer->SetEnabled(true);

  QTemporaryDir dir;
  const std::string path = dir.filePath("live.xls").toStdString();
  w->cmdLogData->click();
  qmt::frmLogging* dialog = t.run->logging.data();
  ASSERT_NE(dialog, nullptr);
  for (QCheckBox* box : dialog->chkLog) box->setChecked(true);
  dialog->txtLogInt->setText("500");
  dialog->txtNumLogs->setText("20");
  t.ui.paths.push_back(path);
  dialog->cmdOK->click();
  // 30 ms ticks pass 500 ms on the 17th, so 20 entries take 1 + 19 * 17 = 324 ticks. The bound of
  // 500 leaves room and keeps a log that never stops from hanging the test.
  for (int tick = 0; tick < 500 && t.run->monitoring.Logging; ++tick) {
    t.clock.Advance(0.03);
    timer->Fire();
  }
  EXPECT_FALSE(t.run->monitoring.Logging);

  const std::vector<std::string> lines = Lines(ReadFile(path));
  ASSERT_EQ(lines.size(), 22u);
  const std::vector<std::string> units{"\xB0""C", "\xB0""C", "\xB0""C", "RPM", "RPM", "%"};
  // Never compared: the first entry, at index 2, skips the difference check and then stores its
  // own time.
  double last_time = -1;
  for (size_t i = 2; i < lines.size(); ++i) {
    std::vector<std::string> cells;
    std::stringstream row(lines[i]);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    // The time and six channels. THERM% ends the line without a TAB, so splitting at TABs gives
    // exactly seven cells.
    ASSERT_EQ(cells.size(), 7u) << lines[i];
    const std::optional<double> time = PointNumber(cells[0]);
    ASSERT_TRUE(time.has_value()) << lines[i];
    // An entry on the first 30 ms tick more than 500 ms after the last one.
    if (i > 2) {
      EXPECT_NEAR(*time - last_time, .51, 1e-6) << lines[i];
    }
    last_time = *time;
    for (size_t k = 0; k < units.size(); ++k) {
      const std::string& cell = cells[k + 1];
      // A cell must hold more than its unit. This has to stop the test first, since the
      // subtraction below would wrap for a cell shorter than the unit.
      ASSERT_GT(cell.size(), units[k].size()) << lines[i];
      EXPECT_EQ(cell.substr(cell.size() - units[k].size()), units[k]) << lines[i];
      EXPECT_TRUE(PointNumber(cell.substr(0, cell.size() - units[k].size())).has_value()) << cell;
    }
  }
  // Cuts off the time, which differs between any two entries, so that the first and the last of
  // the 20 are compared by their readings alone.
  const auto values = [](const std::string& line) { return line.substr(line.find('\t')); };
  EXPECT_NE(values(lines[2]), values(lines[21])) << "the heated chip's readings move";
}

}  // namespace
