// A loadable module that lacks the user interface's entry point.

extern "C" int TarvikSomethingElse() { return 0; }
