#include "tests/app/qt_thread_handoffs.h"

#include <sanitizer/tsan_interface.h>

#include <QCoreApplication>
#include <QFutureInterfaceBase>
#include <QMutex>

namespace {

// What the sanitizer knows a future's hand-offs by: the future's own lock.
void* LockOf(const QFutureInterfaceBase* future) { return &future->mutex(); }

}  // namespace

// The functions the test is linked with wrapped: each calls Qt's own,
// __real_NAME, and tells the sanitizer what Qt does there.
extern "C" {

void __real__ZN20QFutureInterfaceBase13reportStartedEv(QFutureInterfaceBase* future);
bool __real__ZNK20QFutureInterfaceBase10isCanceledEv(const QFutureInterfaceBase* future);
void __real__ZN20QFutureInterfaceBase14reportFinishedEv(QFutureInterfaceBase* future);
bool __real__ZNK20QFutureInterfaceBase12hasExceptionEv(const QFutureInterfaceBase* future);
bool __real__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    QObject* receiver, QtPrivate::QSlotObjectBase* call, Qt::ConnectionType type, void* answer);

// QFutureInterfaceBase::reportStarted(): the task is handed to the pool.
void __wrap__ZN20QFutureInterfaceBase13reportStartedEv(QFutureInterfaceBase* future) {
  __tsan_release(LockOf(future));
  __real__ZN20QFutureInterfaceBase13reportStartedEv(future);
}

// QFutureInterfaceBase::isCanceled(): the task's first look, on its thread.
bool __wrap__ZNK20QFutureInterfaceBase10isCanceledEv(const QFutureInterfaceBase* future) {
  const bool cancelled = __real__ZNK20QFutureInterfaceBase10isCanceledEv(future);
  __tsan_acquire(LockOf(future));
  return cancelled;
}

// QFutureInterfaceBase::reportFinished(): the task's results are all in.
void __wrap__ZN20QFutureInterfaceBase14reportFinishedEv(QFutureInterfaceBase* future) {
  __tsan_release(LockOf(future));
  __real__ZN20QFutureInterfaceBase14reportFinishedEv(future);
}

// QFutureInterfaceBase::hasException(): asked by the future's last holder
// before it frees the results.
bool __wrap__ZNK20QFutureInterfaceBase12hasExceptionEv(const QFutureInterfaceBase* future) {
  __tsan_acquire(LockOf(future));
  return __real__ZNK20QFutureInterfaceBase12hasExceptionEv(future);
}

// QMetaObject::invokeMethodImpl(): a call queued to the receiver's thread.
bool __wrap__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
    QObject* receiver, QtPrivate::QSlotObjectBase* call, Qt::ConnectionType type, void* answer) {
  __tsan_release(receiver);
  return __real__ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv(
      receiver, call, type, answer);
}

}  // extern "C"

namespace cartfolio::app {

namespace {

// Sees every event of the application's thread before its receiver does;
// the event itself is not read before that, since the thread that queued a
// call made it.
class QueuedCallWatcher : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent*) override {
    __tsan_acquire(receiver);
    return false;
  }
};

}  // namespace

void WatchQueuedCalls() {
  static QueuedCallWatcher watcher;
  QCoreApplication::instance()->installEventFilter(&watcher);
}

}  // namespace cartfolio::app
