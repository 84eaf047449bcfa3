/*
 * Hands every caller the same QThreadPool, created on first use.
 */
#include "app/worker_pool.h"

namespace cartfolio::app {

QThreadPool& WorkerPool() {
  static QThreadPool pool;
  return pool;
}

}  // namespace cartfolio::app
