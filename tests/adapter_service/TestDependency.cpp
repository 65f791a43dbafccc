// A shared library that is no storage plug-in (it exports no "_Init"), and the library the
// plug-in of UnreachableDependency.cpp needs; the service's tests install neither where the
// loader looks for it.
extern "C" __attribute__((visibility("default"))) int vqz_test_dependency() { return 1; }
