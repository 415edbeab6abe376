// Linked into every program of a sanitizer or fuzz build. LeakSanitizer reads this list at exit.
// Fontconfig keeps a small allocation from its first font set-up for the life of the process
// (its caches are never freed); that is no leak of ours, and nothing else is excused here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
