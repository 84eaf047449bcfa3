// How Qt hands the window's work between threads, told to ThreadSanitizer.
// Qt is not built with the sanitizer, so the locks and counts it keeps in
// its own code are invisible to it, and without this what a task or a
// queued call carries from one thread to another would look written on one
// and read on the other with nothing between. Three hand-offs carry our
// data, each told as the lock Qt takes for it:
//  - a task of QtConcurrent::run, to the pool thread that runs it: the
//    starting thread reports it started (QFutureInterfaceBase::
//    reportStarted) once it holds its captures, and the pool thread asks
//    whether it was cancelled (isCanceled) before it runs it;
//  - a future's results, to whichever holder of the future lets go of it
//    last and frees them: the task reports itself finished
//    (reportFinished), and that last holder asks whether the future ended
//    in an exception (hasException) before it frees them; both are told as
//    the future's own lock, which a holder reading the results takes;
//  - a call queued with QMetaObject::invokeMethod (invokeMethodImpl), which
//    the receiver's thread delivers as an event, seen first by an event
//    filter.
// The first end of each releases what the second acquires. The functions
// are wrapped where our code calls them (-Wl,--wrap, tests/app/
// CMakeLists.txt); everything else is watched as it is.
#pragma once

namespace cartfolio::app {

// Watches the calls queued to the objects of the application's thread;
// from when the application exists.
void WatchQueuedCalls();

}  // namespace cartfolio::app
