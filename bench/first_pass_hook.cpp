// Linked beside a program's own, unchanged main(): at the program's first
// pass through its event loop it prints the monotonic clock, its resident
// memory and the widget count of its largest visible window, then shows
// every page of that window (the main window builds a page's panels when it
// is first shown), prints the count again and ends the program.
// startup_probe reads the four lines.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "resident.h"

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void atFirstPass() {
    // Queued while the window was being built: runs only once exec() has
    // started, even if something processed events before that.
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, qApp, atFirstPass);
        return;
    }
    const long long now = monotonicNs();
    const long kb = residentKb("/proc/self/status");
    const auto widgetCount = [] {
        qsizetype widgets = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) widgets = std::max(widgets, w->findChildren<QWidget*>().size());
        return static_cast<long long>(widgets);
    };
    const long long atStart = widgetCount();
    // The main window's page tabs, clicked as a user would (the bare window has none).
    for (const char* tab : {"lblshu", "Lbldanwei", "lblwuli", "lblqita", "lbltime"})
        for (QWidget* w : QApplication::topLevelWidgets())
            if (QObject* t = w->findChild<QObject*>(QString::fromLatin1(tab))) QMetaObject::invokeMethod(t, "clicked");
    std::printf("first-pass-ns %lld\nrss-kb %ld\nwidgets %lld\nall-pages %lld\n", now, kb, atStart, widgetCount());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

// Runs inside the QApplication constructor, before the program builds its window.
void schedule() { QTimer::singleShot(0, qApp, atFirstPass); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(schedule)
