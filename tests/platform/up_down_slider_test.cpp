/*
 * Checks two controls that keep a number within a range. The up-down reads its buddy box's text,
 * steps it and writes it back, and the box's own signal shows whether the text changed. The slider
 * must stay silent when code sets it and speak when the user moves it.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <gtest/gtest.h>

#include "platform/ui/gslider.h"
#include "platform/ui/up_down.h"

namespace {

TEST(UpDown, StepsTheBoxWithinItsRange) {
  QLineEdit box;
  platform::UpDown spin;
  spin.SetBuddy(&box);
  spin.SetRange(0, 150);
  spin.SetIncrement(50);
  int changes = 0;
  QObject::connect(&box, &QLineEdit::textChanged, [&] { ++changes; });

  struct Case {
    const char* typed;
    int direction;
    const char* after;
  } cases[] = {
      {"20", +1, "70"}, {"140", +1, "150"}, {"150", +1, "150"}, {"30", -1, "0"},
      {"", +1, "50"},   {"900", -1, "100"}, {"-20", +1, "50"},  {"12.5 C", +1, "62"},
  };
  for (const Case& c : cases) {
    box.setText(c.typed);
    // Setting up the case changes the text too, so counting starts after it.
    changes = 0;
    c.direction > 0 ? spin.StepUp() : spin.StepDown();
    EXPECT_EQ(box.text().toStdString(), c.after) << c.typed;
    // The box's own change notification runs only when the text changes.
    EXPECT_EQ(changes, std::string(c.typed) == c.after ? 0 : 1) << c.typed;
  }
}

TEST(GSlider, CodeSetsRaiseNoNotificationAndStayInRange) {
  platform::GSlider slider(Qt::Vertical);
  slider.SetRange(75, 15000);
  QSignalSpy change(&slider, &platform::GSlider::Change);
  QSignalSpy scroll(&slider, &platform::GSlider::Scroll);
  slider.SetValue(1200);
  slider.SetValue(0);
  EXPECT_EQ(slider.Value(), 75);
  slider.SetValue(99999);
  EXPECT_EQ(slider.Value(), 15000);
  EXPECT_EQ(change.count(), 0);
  EXPECT_EQ(scroll.count(), 0);

  // A user step (keyboard or click) raises Change once.
  slider.slider()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(change.count(), 1);
  // The slider was left at its upper bound, so a step down has room to move.
  EXPECT_LT(slider.Value(), 15000);
}

}  // namespace
