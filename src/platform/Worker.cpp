/*
 * Runs the stored work on the worker's thread and makes destruction block until it has finished.
 */
#include "platform/Worker.h"

namespace orvik {

void TWorker::Run(TWorker* worker) { worker->work_(); }

TWorker::~TWorker() {
    while (!WaitFor(1000)) {
    }
}

}  // namespace orvik
