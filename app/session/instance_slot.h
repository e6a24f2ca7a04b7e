// Which of the programs running for this user this one is, so that a second program's window
// opens offset from the first's instead of exactly on top of it: slot 0 for the first, 1 for
// one started while the first runs, and so on. A slot is a lock file, held until the program
// ends (a crashed program's lock is taken over).
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace valdoria::app {

class InstanceSlot {
 public:
  static constexpr int kSlots = 8;  // beyond them a program takes the last slot's place

  // Lock files valdoria-window-N.lock in `folder` (by default the temporary folder).
  explicit InstanceSlot(const QString& folder = QString());
  int number() const { return number_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  int number_ = 0;
};

}  // namespace valdoria::app
