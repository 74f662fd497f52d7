#include "vcl/qt/edit_filter.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace vcl::backend {

namespace {

// The first `count` grapheme clusters of `text`.
QString LeadingGraphemes(const QString& text, int count) {
  if (count <= 0) return {};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int taken = 0; taken < count; ++taken) {
    const qsizetype next = finder.toNextBoundary();
    if (next < 0) break;
    end = next;
  }
  return text.left(end);
}

// The nearest grapheme boundary of `text` at or before, or at or after, `pos`. Both ends of the
// text are boundaries (the finder has none in an empty text).
qsizetype BoundaryAtOrBefore(const QString& text, qsizetype pos) {
  if (pos <= 0 || pos >= text.size()) return pos;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(pos);
  return finder.isAtBoundary() ? pos : finder.toPreviousBoundary();
}

qsizetype BoundaryAtOrAfter(const QString& text, qsizetype pos) {
  if (pos <= 0 || pos >= text.size()) return pos;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(pos);
  return finder.isAtBoundary() ? pos : finder.toNextBoundary();
}

// The index of the first line or paragraph break in `text`, or -1.
qsizetype FirstLineBreak(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    switch (text[i].unicode()) {
      case u'\n':
      case u'\r':
      case u'\v':
      case u'\f':
      case 0x0085:
      case 0x2028:
      case 0x2029:
        return i;
      default:
        break;
    }
  }
  return -1;
}

}  // namespace

int GraphemeCount(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

QValidator::State EditFilter::validate(QString& input, int& pos) const {
  if (input == accepted_) return Acceptable;

  // The change replaced the middle of the accepted text: keep the common prefix and suffix.
  // Both end on character boundaries of the new text, so that a new character that begins like
  // an old one (two emoji with the same first surrogate) is not split between kept and inserted.
  const qsizetype shorter = std::min(input.size(), accepted_.size());
  qsizetype prefix = 0;
  while (prefix < shorter && input[prefix] == accepted_[prefix]) ++prefix;
  prefix = BoundaryAtOrBefore(input, prefix);
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         input[input.size() - 1 - suffix] == accepted_[accepted_.size() - 1 - suffix]) {
    ++suffix;
  }
  suffix = input.size() - BoundaryAtOrAfter(input, input.size() - suffix);
  QString inserted = input.mid(prefix, input.size() - prefix - suffix);
  if (inserted.isEmpty()) return Acceptable;  // a deletion is always allowed

  // A field holds one line: new text is cut at its first line break, as a paste of several
  // lines into a one-line field keeps only the first.
  const qsizetype lineBreak = FirstLineBreak(inserted);
  if (lineBreak >= 0) {
    if (lineBreak == 0) return Invalid;
    inserted.truncate(lineBreak);
    input = input.left(prefix) + inserted + input.right(suffix);
    pos = static_cast<int>(prefix + inserted.size());
  }

  if (!allowed_.isEmpty()) {
    for (const QChar c : inserted) {
      if (!allowed_.contains(c)) return Invalid;
    }
  }
  if (maxLength_ <= 0 || GraphemeCount(input) <= maxLength_) return Acceptable;

  const QString kept = input.left(prefix) + input.right(suffix);
  const QString fitting = LeadingGraphemes(inserted, maxLength_ - GraphemeCount(kept));
  if (fitting.isEmpty()) return Invalid;
  input = input.left(prefix) + fitting + input.right(suffix);
  pos = static_cast<int>(prefix + fitting.size());
  return Acceptable;
}

}  // namespace vcl::backend
