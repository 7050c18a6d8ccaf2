// Compiled into every Qt test executable. LeakSanitizer reads its default options here, so the
// suppressions of the library caches that Qt and fontconfig keep for the life of the process are
// in force however the test is started; LSAN_OPTIONS in the environment still overrides them.
#ifndef SKORVAN_LSAN_SUPPRESSIONS
#error "SKORVAN_LSAN_SUPPRESSIONS must name the suppressions file"
#endif

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" SKORVAN_LSAN_SUPPRESSIONS;
}
