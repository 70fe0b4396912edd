/*
 * Checks saving the chip's registers to a setup file and writing them back from one. SetupRun
 * queues a path for the file dialog and calls the save or recall handler; the file, the board's
 * trace and the messages show the result. A save reads 52 catalogue slots before it opens the
 * file, then lists the changed registers below a header. A recall passes over the header up to the
 * first lower-case x and writes line by line until the data ends or a line is bad.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "monitoring/monitor_fixture.h"
#include "support/test_files.h"
#include "platform/user_interface.h"

namespace {

using Writes = std::vector<std::pair<int, int>>;

using testing_support::Fixture;
using testing_support::ReadFile;

// The monitoring tests' main window over USB, with the chip's catalogue as the hand-over fills it.
struct SetupRun : monitoring_test::MonitorRun {
  // The save walks the catalogue's slots, so the catalogue has to be filled before a handler is
  // called.
  explicit SetupRun(const std::string& chip = "QMT4472") : MonitorRun(chip) {
    t.run->regs.SetUpRegMap(chip);
  }

  // The queued path is the dialog's answer. With none queued the dialog counts as cancelled, which
  // the first test uses.
  std::string Save() {
    const std::string path = dir.filePath("setup.sav").toStdString();
    t.ui.paths.push_back(path);
    w->cmdSaveRegs_Click();
    return path;
  }
  void Recall(const std::string& path) {
    t.ui.paths.push_back(path);
    w->cmdRecallRegs_Click();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : t.ui.messages) out.push_back(m.text);
    return out;
  }

  // Removed with its contents when the run is destroyed, so runs do not see one another's files.
  QTemporaryDir dir;
};

// The saved text with its "Saved: " line checked and then replaced by the fixtures'.
std::string WithFixedDate(const std::string& text, const QLocale& locale = testing_support::TestRun::UserLocale()) {
  // The marker takes in the empty line before the date, so the CR LF line ends there have to match
  // as well.
  return testing_support::WithFixedDateTime(text, "\r\n\r\nSaved: ", locale);
}

TEST(SaveRegs, TheDialogOffersSetupFilesInTheProgramFolderAndCancelDoesNothing) {
  SetupRun r;
  r.w->cmdSaveRegs_Click();
  r.w->cmdRecallRegs_Click();
  ASSERT_EQ(r.t.ui.file_dialogs.size(), 2u);
  EXPECT_TRUE(r.t.ui.file_dialogs[0].save);
  EXPECT_FALSE(r.t.ui.file_dialogs[1].save);
  for (const auto& d : r.t.ui.file_dialogs) {
    EXPECT_EQ(d.request.filter, "Text Files (*.sav)|*.sav");
    EXPECT_EQ(d.request.initial_folder, r.t.run->platform.program_folder);
  }
  EXPECT_TRUE(r.t.board->trace().empty());
  EXPECT_TRUE(r.t.ui.messages.empty());
}

TEST(SaveRegs, AChipAtItsDefaultsGivesTheHeaderOnlyAfterReadingSlots0To51) {
  SetupRun r;
  const std::string path = r.Save();
  EXPECT_EQ(WithFixedDate(ReadFile(path)), ReadFile(Fixture("setup_header_only.sav")));
  std::vector<int32_t> expected;
  // Addresses come from the catalogue because slot numbers and addresses differ: the last slot,
  // 51, holds 3Ch on this chip.
  for (int slot = 0; slot < 52; ++slot) expected.push_back(r.t.run->regs.RegMap[slot].Address);
  EXPECT_EQ(r.t.RegisterReads(), expected);
  EXPECT_EQ(expected.back(), 0x3C);
  EXPECT_TRUE(r.t.ui.messages.empty());
}

// Japanese dates and times hold characters beyond Latin-1: the line takes the numeric form.
TEST(SaveRegs, TheSavedLineIsTheDateAndTimeInTheUsersLocale) {
  // One fixture serves every locale, because WithFixedDate checks the date in the locale it is
  // given and then puts the fixed text in its place.
  for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::Japanese, QLocale::Japan)}) {
    SetupRun r;
    r.t.run->platform.locale = locale;
    const std::string path = r.Save();
    EXPECT_EQ(WithFixedDate(ReadFile(path), locale), ReadFile(Fixture("setup_header_only.sav"))) << locale.name().toStdString();
  }
}

// The registers are set with 3Ch first and 02h near the end, so the order of lines in the file
// cannot come from the order of the changes.
TEST(SaveRegs, ChangedRegistersGiveFixedColumnLinesInSlotOrder) {
  SetupRun r;
  r.t.board->SetRegister(0x3C, 0x33);  // slot 51, the last one saved
  r.t.board->SetRegister(0x0A, 0xF0);
  r.t.board->SetRegister(0x05, 0x07);  // a value below 0x10 keeps its leading zero
  r.t.board->SetRegister(0x02, 0x8C);
  r.t.board->SetRegister(0x3E, 0x00);  // Company ID, slot 52: not saved
  const std::string path = r.Save();
  EXPECT_EQ(WithFixedDate(ReadFile(path)), ReadFile(Fixture("setup_saved_4472.sav")));
}

// Even at its defaults this chip's file holds a Device ID line, which a recall later writes back
// as 71h to 3Dh.
TEST(SaveRegs, TheSingleRemoteChipKeepsItsDeviceIdLine) {
  SetupRun r("QMT4471");
  const std::string path = r.Save();
  EXPECT_EQ(WithFixedDate(ReadFile(path)), ReadFile(Fixture("setup_defaults_4471.sav")));
  EXPECT_EQ(r.t.RegisterReads().size(), 52u);
  EXPECT_EQ(r.t.RegisterReads().back(), 0x40);
}

TEST(SaveRegs, AnExistingFileIsReplacedWhole) {
  SetupRun r;
  const std::string path = r.dir.filePath("setup.sav").toStdString();
  // Any z left over from the old content would break the comparison. The temporary stream closes
  // at the end of the statement, so the text is on disk before the save.
  std::ofstream(path, std::ios::binary) << std::string(1000, 'z');
  r.Save();
  EXPECT_EQ(WithFixedDate(ReadFile(path)), ReadFile(Fixture("setup_header_only.sav")));
}

TEST(SaveRegs, AFileThatCannotBeCreatedIsNamedInAMessageAfterTheReads) {
  SetupRun r;
  const std::string path = r.dir.filePath("no such folder/setup.sav").toStdString();
  r.t.ui.paths.push_back(path);
  r.w->cmdSaveRegs_Click();
  ASSERT_EQ(r.Messages().size(), 1u);
  EXPECT_NE(r.Messages()[0].find(path), std::string::npos) << r.Messages()[0];
  EXPECT_EQ(r.t.RegisterReads().size(), 52u) << "every register is read before the file is opened";
}

TEST(SaveRegs, AFailedReadLeavesAnExistingFileAsItWas) {
  SetupRun r;
  const std::string path = r.dir.filePath("setup.sav").toStdString();
  std::ofstream(path, std::ios::binary) << "kept";
  // The first register read fails and ends the program through the exception, before the file is
  // touched.
  r.t.board->options().fail_after = 0;
  r.t.ui.paths.push_back(path);
  EXPECT_THROW(r.w->cmdSaveRegs_Click(), platform::ProgramEnded);
  EXPECT_EQ(ReadFile(path), "kept") << "the file is opened only after every register is read";
}

TEST(RecallRegs, SaveThenRecallRestoresAChangedChip) {
  for (const char* chip : {"QMT4472", "QMT4471"}) {
    SetupRun r(chip);
    r.t.board->SetRegister(0x02, 0x8C);
    r.t.board->SetRegister(0x05, 0x07);
    r.t.board->SetRegister(0x3C, 0x33);
    const std::string path = r.Save();
    // The registers move away from the saved values, so that only a working recall can bring them
    // back.
    r.t.board->SetRegister(0x02, 0x84);
    r.t.board->SetRegister(0x05, 0x0F);
    r.t.board->SetRegister(0x3C, 0x00);
    r.t.board->ClearTrace();
    r.Recall(path);
    Writes expected{{0x02, 0x8C}, {0x05, 0x07}, {0x3C, 0x33}};
    // The QMT4471's file carries its Device ID line as well, so a fourth write follows the three
    // changed registers.
    if (std::string(chip) == "QMT4471") expected.emplace_back(0x3D, 0x71);
    EXPECT_EQ(r.t.RegisterWrites(), expected) << chip;
    EXPECT_EQ(r.t.board->Register(0x02), 0x8C) << chip;
    EXPECT_EQ(r.t.board->Register(0x05), 0x07) << chip;
    EXPECT_EQ(r.t.board->Register(0x3C), 0x33) << chip;
    EXPECT_TRUE(r.t.ui.messages.empty()) << chip;
  }
}

TEST(RecallRegs, FixturesAreAppliedLineByLineAndStopAtTheFirstBadLine) {
  struct Case {
    const char* fixture;
    Writes writes;
    const char* message;  // part of the message, or null for none
  } cases[] = {
      {"setup_saved_4472.sav", {{0x02, 0x8C}, {0x05, 0x07}, {0x0A, 0xF0}, {0x3C, 0x33}}, nullptr},
      {"setup_no_final_empty_line.sav", {{0x02, 0x8C}, {0x3C, 0x33}}, nullptr},
      {"setup_no_final_lf.sav", {{0x02, 0x8C}, {0x3C, 0x33}}, nullptr},
      {"setup_lf_only.sav", {{0x02, 0x8C}, {0x3C, 0x33}}, nullptr},
      {"setup_lower_case_hex.sav", {{0x3C, 0x2A}, {0x0A, 0xF0}}, nullptr},
      {"setup_bad_line.sav", {{0x02, 0x8C}}, "Line 7 of the file "},
      {"setup_blank_line.sav", {{0x02, 0x8C}}, "Line 7 of the file "},
      {"setup_header_only.sav", {}, "holds no register data"},
      {"no_such_file.sav", {}, "Cannot open the file "},
  };
  for (const Case& c : cases) {
    SetupRun r;
    // A register the files do not list keeps its value.
    r.t.board->SetRegister(0x20, 0x55);
    r.Recall(Fixture(c.fixture));
    EXPECT_EQ(r.t.RegisterWrites(), c.writes) << c.fixture;
    EXPECT_EQ(r.t.board->Register(0x20), 0x55) << c.fixture;
    if (c.message == nullptr) {
      // The streamed part is evaluated only when the check fails, so Messages()[0] is not reached
      // with an empty list.
      EXPECT_TRUE(r.t.ui.messages.empty()) << c.fixture << ": " << r.Messages()[0];
    } else {
      ASSERT_EQ(r.t.ui.messages.size(), 1u) << c.fixture;
      EXPECT_NE(r.Messages()[0].find(c.message), std::string::npos) << r.Messages()[0];
      EXPECT_NE(r.Messages()[0].find(Fixture(c.fixture)), std::string::npos) << "names the file";
    }
  }
}

TEST(RecallRegs, GarbageAfterTheDataStartNeverWritesRegisterZero) {
  SetupRun r;
  const std::string path = r.dir.filePath("garbage.sav").toStdString();
  std::ofstream(path, std::ios::binary) << "text\r\n0x\r\nzz, 0xqq\r\n,\r\n0x1, 0x2\r\n";
  r.Recall(path);
  // The x of the bare "0x" on the second line starts the data, and that line has no number. Recall
  // stops there, so the well-formed last line is not written either; reading the missing digits as
  // 0 would have hit register 0.
  EXPECT_TRUE(r.t.RegisterWrites().empty());
  EXPECT_EQ(r.t.ui.messages.size(), 1u);
}

TEST(RecallRegs, AnUpperCaseXDoesNotStartTheDataAndTheFirstLowerCaseOneDoes) {
  SetupRun r;
  const std::string path = r.dir.filePath("x.sav").toStdString();
  // "X" in the header is passed over; "x" ends the header wherever it stands.
  std::ofstream(path, std::ios::binary) << "QMT4472 X\r\nEx02, 0x8C\r\n0x05, 0x07\r\n\r\n";
  r.Recall(path);
  // In "Ex02, 0x8C" the digits after the x are the address, so the line writes 8Ch to 02h although
  // a letter stands where the 0 belongs.
  EXPECT_EQ(r.t.RegisterWrites(), (Writes{{0x02, 0x8C}, {0x05, 0x07}}));
}

TEST(RecallRegs, ARecalledConfiguration2RefreshesTheLookupTableKind) {
  SetupRun r;
  // Starts as false, so the true expected below has to come from the recall.
  r.t.run->link.LUT8Point = false;
  const std::string path = r.dir.filePath("c2.sav").toStdString();
  std::ofstream(path, std::ios::binary) << "QMT4472\r\n0x02, 0x8C\r\n";
  r.Recall(path);
  EXPECT_TRUE(r.t.run->link.LUT8Point) << "bit 3 of 0x8C";
}

}  // namespace
