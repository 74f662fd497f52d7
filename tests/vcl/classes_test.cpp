// The object model: component ownership and string lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vcl/classes.h"

namespace {

using Log = std::vector<std::string>;

// A component that notes its name in a shared log when destroyed.
class Recorded : public vcl::TComponent {
 public:
  Recorded(vcl::TComponent* owner, std::string name, Log& log)
      : TComponent(owner), name_(std::move(name)), log_(log) {}
  // The body runs before the base class destructor, which destroys the owned components, so an
  // owner's name enters the log ahead of theirs.
  ~Recorded() override { log_.push_back(name_); }
  using TComponent::DestroyComponents;

 private:
  std::string name_;
  // Held by reference and written to from the destructor, so the log has to outlive the component.
  Log& log_;
};

TEST(TComponent, OwnerDestroysItsComponentsLastCreatedFirst) {
  Log log;
  auto* owner = new Recorded(nullptr, "owner", log);
  auto* a = new Recorded(owner, "a", log);
  new Recorded(a, "a1", log);
  new Recorded(owner, "b", log);
  new Recorded(owner, "c", log);
  EXPECT_EQ(owner->Owner(), nullptr);
  EXPECT_EQ(a->Owner(), owner);
  delete owner;
  // Created as a, b, c, they go as c, b, a; a1 belongs to a and follows it, although it was
  // created before b.
  EXPECT_EQ(log, (Log{"owner", "c", "b", "a", "a1"}));
}

TEST(TComponent, ComponentDestroyedEarlyLeavesItsOwner) {
  Log log;
  auto* owner = new Recorded(nullptr, "owner", log);
  new Recorded(owner, "a", log);
  auto* b = new Recorded(owner, "b", log);
  new Recorded(b, "b1", log);
  new Recorded(owner, "c", log);
  delete b;
  EXPECT_EQ(log, (Log{"b", "b1"}));
  // If b were still in its owner's list, this would destroy it a second time.
  delete owner;
  EXPECT_EQ(log, (Log{"b", "b1", "owner", "c", "a"}));
}

TEST(TComponent, DestroyComponentsKeepsTheOwner) {
  Log log;
  // Declared after the log, so its destructor, which also writes there, runs while the log still
  // exists.
  Recorded owner(nullptr, "owner", log);
  new Recorded(&owner, "a", log);
  new Recorded(&owner, "b", log);
  owner.DestroyComponents();
  EXPECT_EQ(log, (Log{"b", "a"}));
  auto* c = new Recorded(&owner, "c", log);
  EXPECT_EQ(c->Owner(), &owner);
  owner.DestroyComponents();
  // With nothing left to destroy, a repeated call adds no entry.
  owner.DestroyComponents();
  EXPECT_EQ(log, (Log{"b", "a", "c"}));
}

// A list that notes the notifications it receives.
class RecordedStrings : public vcl::TStrings {
 public:
  Log events;

 protected:
  void Cleared() override { events.push_back("cleared"); }
  void Added(const std::string& line) override { events.push_back("added " + line); }
};

TEST(TStrings, KeepsLinesInOrderAndNotifies) {
  RecordedStrings list;
  list.Add("one");
  // An empty string is a line of its own: it is counted and notified like the others.
  list.Add("");
  list.Add("три");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Lines(), (Log{"one", "", "три"}));
  EXPECT_EQ(list[0], "one");
  EXPECT_EQ(list[2], "три");
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Lines().empty());
  list.Add("after");
  EXPECT_EQ(list.Lines(), Log{"after"});
  // Clear notifies once for the whole list, not once per line.
  EXPECT_EQ(list.events, (Log{"added one", "added ", "added три", "cleared", "added after"}));
}

}  // namespace
