#pragma once
// Widget tests link QtTestApp.cpp: it creates one QApplication on the
// offscreen platform before the first test and destroys it after the last,
// while Qt's own globals still exist (a leaked application crashes at exit).
