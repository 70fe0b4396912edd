#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/frmAutoControl.h"
#include "dialogs/frmLookup.h"
#include "monitoring/monitor_fixture.h"

namespace {

using Writes = std::vector<std::pair<int, int>>;

// Point 2's speed, typed into either lookup dialog and applied, goes out as the fan-speed
// writer stores it: the stopped fan's count 0xFFFF for 0, and 255 in the high register with
// the count's own low byte for a count beyond 16 bits.
TEST(SlowFanSpeeds, BothLookupDialogsWriteTheTypedSpeedThroughTheFanSpeedWriter) {
  struct Case {
    const char* typed;
    int high, low;
  } cases[] = {
      {"0", 0xFF, 0xFF},     // the stopped fan
      {"50", 0xFF, 0x00},    // count 98304, 0x18000
      {"70", 0xFF, 0x49},    // count 70217, 0x11249
      {"75", 0xFF, 0x00},    // count 65536, one above what the pair holds
      {"1200", 0x10, 0x00},  // count 4096
  };
  enum class Dialog { AutoControl, LookupPoints };
  for (Dialog dialog : {Dialog::AutoControl, Dialog::LookupPoints}) {
    for (const Case& c : cases) {
      const bool auto_control = dialog == Dialog::AutoControl;
      SCOPED_TRACE(std::string(auto_control ? "Auto-Control Response " : "Set Lookup Points ") + c.typed);
      monitoring_test::MonitorRun r;
      r.Set(0x02, 0x8C);  // one 8-point table
      r.t.run->link.RegisterWritten(0x02);
      r.Set(0x2D, 0x10);
      r.Set(0x2C, 0x00);

      QLineEdit* box = nullptr;
      QPushButton* apply = nullptr;
      if (auto_control) {
        r.w->cmdAuto->setEnabled(true);
        r.w->cmdAuto->click();
        qmt::frmAutoControl* d = r.t.run->auto_control;
        ASSERT_NE(d, nullptr);
        d->optControl[1]->click();
        box = d->txtRPMLookup;
        apply = d->cmdApply;
      } else {
        r.w->cmdSetLookups->click();
        qmt::frmLookup* d = r.t.run->lookup;
        ASSERT_NE(d, nullptr);
        box = d->txtRPM[1];
        apply = d->cmdApply;
      }
      box->selectAll();
      QTest::keyClicks(box, c.typed);
      r.t.board->ClearTrace();
      apply->click();

      const Writes writes = r.t.RegisterWrites();
      Writes pair;
      for (size_t i = 0; i < writes.size(); ++i) {
        if (writes[i].first != 0x2D) continue;
        pair.push_back(writes[i]);
        if (i + 1 < writes.size()) pair.push_back(writes[i + 1]);
      }
      EXPECT_EQ(pair, (Writes{{0x2D, c.high}, {0x2C, c.low}}));
      EXPECT_EQ(box->text().toStdString(), c.typed);
      if (auto_control) {
        EXPECT_EQ(r.t.run->dialogs.LUTRPM8[1], std::stoi(c.typed)) << "the point as typed";
      }
    }
  }
}

}  // namespace
