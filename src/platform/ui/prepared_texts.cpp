/*
 * Finds a text's layout in a hash, preparing it on first request; the returned reference should be
 * used before the next call.
 */
#include "platform/ui/prepared_texts.h"

namespace platform {

const QStaticText& PreparedTexts::Get(const QString& text, const QFont& font, const QFont& base) {
  if (base_ != base || texts_.size() > limit_) {
    texts_.clear();
    base_ = base;
  }
  // Base-font texts are their own key; others carry their size, as in 12|Name.
  const QString key = font == base ? text : QString::number(font.pixelSize()) + QChar('|') + text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.prepare(QTransform(), font);
    it = texts_.insert(key, prepared);
  }
  return *it;
}

}  // namespace platform
