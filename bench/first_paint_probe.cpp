// Loaded into a Qt program with LD_PRELOAD. When the program's first dialog window has been
// painted, writes the time that took since the launcher's start mark and the program's peak
// resident memory so far, and ends the program.
//   FIRST_PAINT_START_NS  the launcher's CLOCK_MONOTONIC reading, in ns, just before it started us
//   FIRST_PAINT_OUT       the file that receives "<elapsed ns> <peak resident KiB>"
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

// VmHWM of /proc/self/status: the peak resident set of this program (not of the launcher it was
// spawned from, which is what the rusage of a vfork-style child reports), in KiB.
long long PeakResidentKiB() {
  long long kib = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "VmHWM: %lld kB", &kib) == 1) break;
    }
    std::fclose(status);
  }
  return kib;
}

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

class FirstPaintWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && qobject_cast<QDialog*>(widget) != nullptr) {
        seen_ = true;
        // Runs once this paint (the window and all its children, flushed) has been handled.
        QTimer::singleShot(0, [] { Finish(); });
      }
    }
    return false;
  }

 private:
  static void Finish() {
    const long long end = MonotonicNs();
    const char* start = std::getenv("FIRST_PAINT_START_NS");
    const char* out = std::getenv("FIRST_PAINT_OUT");
    if (start != nullptr && out != nullptr) {
      if (FILE* file = std::fopen(out, "w")) {
        std::fprintf(file, "%lld %lld\n", end - std::atoll(start), PeakResidentKiB());
        std::fclose(file);
      }
    }
    QCoreApplication::exit(0);  // ends every running event loop, the modal dialog's too
  }

  bool seen_ = false;
};

void InstallWatch() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new FirstPaintWatch(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
