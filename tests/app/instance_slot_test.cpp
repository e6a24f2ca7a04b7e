// A second program running beside the first opens its windows offset from the first's: each
// takes the first free slot, a slot comes free when its program ends, and the windows of slot
// n stand n title bars down and to the right.
#include "app/session/instance_slot.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "app/session/screen_fit.h"

namespace valdoria::app {
namespace {

TEST(InstanceSlot, EachProgramTakesTheFirstFreeSlot) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto first = std::make_unique<InstanceSlot>(folder.path());
  auto second = std::make_unique<InstanceSlot>(folder.path());
  auto third = std::make_unique<InstanceSlot>(folder.path());
  EXPECT_EQ(first->number(), 0);
  EXPECT_EQ(second->number(), 1);
  EXPECT_EQ(third->number(), 2);
  second.reset();  // that program ended
  EXPECT_EQ(InstanceSlot(folder.path()).number(), 1);
  // More programs than slots share the last.
  std::vector<std::unique_ptr<InstanceSlot>> more;
  for (int n = 0; n < InstanceSlot::kSlots + 2; ++n) {
    more.push_back(std::make_unique<InstanceSlot>(folder.path()));
  }
  EXPECT_EQ(more.back()->number(), InstanceSlot::kSlots - 1);
}

TEST(InstanceSlot, ASecondProgramsWindowStandsOffsetFromTheFirsts) {
  QWidget window;
  window.resize(300, 200);
  FitToScreen(window, 2355, 2445);
  const QPoint first = window.geometry().topLeft();
  SetPlacementOffset(1);
  QWidget second;
  second.resize(300, 200);
  FitToScreen(second, 2355, 2445);
  SetPlacementOffset(0);
  const QPoint moved = second.geometry().topLeft() - first;
  EXPECT_EQ(moved.x(), moved.y());
  EXPECT_GE(moved.x(), 24);
  EXPECT_LE(moved.x(), 80);
}

}  // namespace
}  // namespace valdoria::app
