// The edit field: every change the user makes passes the field's rule before it is shown, and
// the program hears of each change that was kept.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/testing/recording.h"

namespace vcl {
namespace {

using testing::Recorded;

TEST(EditRules, TypingPassesTheRuleAndReportsEachKeptChange) {
  auto form = std::make_unique<TForm>(nullptr);
  auto* field = new TEdit(form.get());
  field->SetParent(form.get());
  field->SetMaxLength(3);
  field->SetAllowedChars("0123456789");
  int changes = 0;
  field->OnChange = [&](TObject*) { ++changes; };

  testing::Type(*field, u"1x2345");
  EXPECT_EQ(field->Text(), "123");
  EXPECT_EQ(Recorded(*field).Content, u"123");
  EXPECT_EQ(Recorded(*field).Caret, 3u);
  EXPECT_EQ(changes, 3);

  // The program's text is cut as a paste would be, and reported too.
  field->SetText("98765");
  EXPECT_EQ(field->Text(), "987");
  EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace vcl
