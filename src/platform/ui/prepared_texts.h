#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace platform {

// Texts laid out once and drawn again as they are, so a repaint does not lay out the same
// caption or label again. Bounded: the whole set is dropped when it grows past its limit or the
// owner's own font changes.
class PreparedTexts {
 public:
  explicit PreparedTexts(qsizetype limit) : limit_(limit) {}

  // The text laid out in the font; base is the owner's font, the one most texts use.
  const QStaticText& Get(const QString& text, const QFont& font, const QFont& base);

 private:
  qsizetype limit_;
  QHash<QString, QStaticText> texts_;
  QFont base_;
};

}  // namespace platform
