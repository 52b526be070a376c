// Options of the sanitizers for every test binary. They are compiled in, so
// they hold however a test is started (ctest, by hand, under a debugger).

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options() { return "print_suppressions=0"; }

// Leaks inside system libraries that the program cannot free.
const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libdbus\n"
         "leak:libglib\n"
         "leak:libgobject\n"
         "leak:libpulse\n"
         "leak:libasound\n"
         "leak:libQt6Multimedia\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Core\n";
}

}  // extern "C"
