// Compiled into every test executable that links skorvan_leak_check_environment (the Qt tests, and
// those that fetch over TLS). LeakSanitizer reads its default options here, so the suppressions of
// the state that Qt, fontconfig and OpenSSL keep for the life of the process are in force however
// the test is started; LSAN_OPTIONS in the environment still overrides them.
#ifndef SKORVAN_LSAN_SUPPRESSIONS
#error "SKORVAN_LSAN_SUPPRESSIONS must name the suppressions file"
#endif

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" SKORVAN_LSAN_SUPPRESSIONS;
}
