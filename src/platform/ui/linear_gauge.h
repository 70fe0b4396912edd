#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/ui/prepared_texts.h"

namespace platform {

// A linear gauge: a scale, a needle, a caption, numbered draggable pointers and numbered
// coloured bands, addressed through an item index. The scale runs upwards when the widget is
// taller than wide, otherwise left to right.
class LinearGauge : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kItems = 4;

  explicit LinearGauge(QWidget* parent = nullptr);

  void SetScale(double minimum, double maximum);
  double ScaleMin() const { return scale_min_; }
  double ScaleMax() const { return scale_max_; }

  // Written as single precision, read back as double.
  void SetNeedleValue(float value);
  double NeedleValue() const { return needle_; }
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  // Kept for the callers that set it before every needle update; the drawing does not depend
  // on it.
  void SetDisplaySetting(int16_t setting) { display_setting_ = setting; }
  int16_t DisplaySetting() const { return display_setting_; }

  // Selects the pointer or band that the next pointer or band access addresses.
  void SetItemIndex(int16_t index);
  int16_t ItemIndex() const { return item_index_; }
  // The selected pointer. A value set from code is kept as given, never clamped, and raises
  // no notification.
  void SetPointerValue(double value);
  double PointerValue() const;
  void SetBandStart(float value);
  void SetBandEnd(float value);
  float BandStart() const;
  float BandEnd() const;

  // Design: which pointers the user can drag, and the colours.
  void SetPointerInUse(int item, bool in_use, QColor color = Qt::black);
  void SetBandInUse(int item, bool in_use, QColor color = QColor(0, 160, 0));

  // The pointer being dragged, or -1.
  int DraggedPointer() const { return dragging_; }
  // Where a pointer's marker points at the scale (its value clamped to the scale).
  QPoint PointerMarker(int item) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user has finished setting a pointer.
  void PointerChange();
  // A pointer is being dragged.
  void PointerMove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A drag that cannot finish (the gauge is hidden under the mouse) is undone, unnotified.
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Pointer {
    bool in_use = false;
    double value = 0;
    QColor color;
  };
  struct Band {
    bool in_use = false;
    float start = 0;
    float end = 0;
    QColor color;
  };
  // Pixel layout. "Along" runs with the scale (y upwards or x rightwards), "across" at right
  // angles to it.
  struct Layout {
    bool vertical = true;
    QRect caption;
    int along_low = 0;   // pixel of the scale minimum
    int along_high = 0;  // pixel of the scale maximum
    int numbers = 0;     // across: where the numbers end (vertical) or start (horizontal)
    int ticks = 0;       // across: tick marks start here, towards the track
    int band = 0;        // across: band strip
    int track = 0;       // across: track
    int track_width = 0;
    int marker = 0;      // across: pointer markers
  };

  static constexpr int kTick = 6;
  static constexpr int kBandWidth = 5;
  static constexpr int kMarker = 10;

  // The layout, worked out again only when the size, font or scale has changed.
  const Layout& CurrentLayout() const;
  Layout ComputeLayout() const;
  // The tick marks and their numbers, drawn once into scale_image_.
  void RenderScale(const Layout& layout);
  void Invalidate();
  QFont CaptionFont() const;
  double Along(const Layout& layout, double value) const;  // clamped to the scale
  double ValueAt(const Layout& layout, double along) const;
  double AlongOf(const QPoint& point, const Layout& layout) const;
  QRect Span(const Layout& layout, double a0, double a1, int c0, int c1) const;
  void DragTo(const QPoint& point);

  double scale_min_ = 0;
  double scale_max_ = 100;
  double needle_ = 0;
  QString caption_;
  int16_t display_setting_ = 0;
  int16_t item_index_ = 0;
  std::array<Pointer, kItems> pointers_{};
  std::array<Band, kItems> bands_{};
  int dragging_ = -1;
  // Pointers drawn at the same place as the pressed one; the first move picks among them.
  std::array<bool, kItems> tied_{};
  double grab_offset_ = 0;
  bool drag_moved_ = false;
  std::array<double, kItems> drag_start_{};  // the pointers as they were at the press

  mutable Layout layout_;
  mutable QSize layout_size_;
  mutable bool layout_valid_ = false;
  // Laying out the scale's numbers on every paint would cost more than the rest of the gauge.
  QImage scale_image_;
  QRect scale_rect_;  // where the picture has anything drawn
  bool scale_valid_ = false;
  // Captions laid out once: a reading comes back to the same few texts.
  PreparedTexts captions_{200};
};

}  // namespace platform
