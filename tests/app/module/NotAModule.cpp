// A shared library that is no window module: it has no table of entry points.
extern "C" int nh_something_else() { return 0; }
