// cardolino-paintwatch: the start-up bench's eye on the X server. It watches
// every top-level window of the display and writes one line to its standard
// output (flushed at once) for each of these:
//   ready                            it watches; start the program now
//   map <ms> <window> <name>         a top-level window was mapped
//   paint <ms> <window> <name>       the first drawing into a mapped window
//                                    by its program: the table, the list,
//                                    the bare window's label
// <ms> is the wall clock in milliseconds (as `date +%s%N` / 1e6 gives it).
// Qt's windows have no background of their own (the server fills nothing
// when one is mapped), so the first drawing the server reports after the map
// is the program's first frame, flushed whole from its backing store.
//
//   cardolino-paintwatch        (DISPLAY names the server; runs until killed)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

long long nowMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string windowName(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == utf8 && format == 8)
    name.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  if (name.empty()) {
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) name = plain;
    if (plain) XFree(plain);
  }
  for (char& c : name)
    if (c == '\n') c = ' ';
  return name;
}

struct Watched {
  Damage damage = None;
  bool mapped = false;
  bool painted = false;
  std::string name;
};

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cardolino-paintwatch: cannot open the display\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "cardolino-paintwatch: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  std::map<Window, Watched> windows;
  // Windows made before the watch began are watched as well.
  Window rootReturn = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i)
      windows[children[i]].damage = XDamageCreate(display, children[i], XDamageReportRawRectangles);
    if (children) XFree(children);
  }
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      Watched& w = windows[event.xcreatewindow.window];
      if (w.damage == None) w.damage = XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
    } else if (event.type == DestroyNotify) {
      windows.erase(event.xdestroywindow.window);
    } else if (event.type == MapNotify && event.xmap.event == root) {
      auto it = windows.find(event.xmap.window);
      if (it == windows.end()) continue;
      Watched& w = it->second;
      w.mapped = true;
      w.painted = false;
      w.name = windowName(display, event.xmap.window);
      std::printf("map %lld 0x%lx %s\n", nowMs(), event.xmap.window, w.name.c_str());
      std::fflush(stdout);
    } else if (event.type == UnmapNotify && event.xunmap.event == root) {
      auto it = windows.find(event.xunmap.window);
      if (it != windows.end()) it->second.mapped = false;
    } else if (event.type == damageEvent + XDamageNotify) {
      const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
      auto it = windows.find(notify.drawable);
      if (it == windows.end()) continue;
      Watched& w = it->second;
      if (!w.mapped || w.painted) continue;
      w.painted = true;
      std::printf("paint %lld 0x%lx %s\n", nowMs(), notify.drawable, w.name.c_str());
      std::fflush(stdout);
    }
  }
}
