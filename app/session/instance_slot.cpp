#include "app/session/instance_slot.h"

#include <QDir>

namespace valdoria::app {

InstanceSlot::InstanceSlot(const QString& folder) {
  // The temporary folder: a lock a killed program leaves there harms nothing, and the
  // uninstaller clears it away.
  const QString where = folder.isEmpty() ? QDir::tempPath() : folder;
  for (int slot = 0; slot < kSlots; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QDir(where).filePath(QStringLiteral("valdoria-window-%1.lock").arg(slot)));
    lock->setStaleLockTime(0);  // a lock is stale only when its program is gone
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      number_ = slot;
      return;
    }
  }
  number_ = kSlots - 1;
}

}  // namespace valdoria::app
