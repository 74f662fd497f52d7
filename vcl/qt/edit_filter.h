// What an edit field accepts: a set of characters and a length in characters as the user sees
// them (grapheme clusters), applied to every change, typed or pasted.
#pragma once

#include <QString>
#include <QValidator>

namespace vcl::backend {

class EditFilter : public QValidator {
 public:
  explicit EditFilter(QObject* parent) : QValidator(parent) {}

  void SetMaxLength(int length) { maxLength_ = length; }
  void SetAllowedChars(const QString& chars) { allowed_ = chars; }
  // The text as last accepted, against which the next change is judged.
  void SetAccepted(const QString& text) { accepted_ = text; }

  // A change whose new characters are not all allowed is refused whole. New characters past
  // the length limit are cut at the limit; a change that leaves no room is refused.
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_ = 0;
  QString allowed_;
  QString accepted_;
};

// The number of grapheme clusters in `text`.
int GraphemeCount(const QString& text);

}  // namespace vcl::backend
