#pragma once
// The three commands of tarvik-image. Each returns the process exit status:
// 0 done, 1 the input could not be converted or the output not written.

#include "ImageCommandLine.h"

int RunImageCommand(const ImageOptions& options);
