#include "app/session/instance_slot.h"

#include <QDir>
#include <QStandardPaths>

namespace valdoria::app {

InstanceSlot::InstanceSlot(const QString& folder) {
  QString where = folder;
  if (where.isEmpty()) where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (where.isEmpty()) where = QDir::tempPath();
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
