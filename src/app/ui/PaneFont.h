#pragma once
// A stored font description as a Qt font (height in pixels, as stored).

#include <QFont>

#include "app/ConsoleFont.h"

QFont ToQFont(const ConsoleFont& font);
