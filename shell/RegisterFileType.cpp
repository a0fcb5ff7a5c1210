#include "shell/RegisterFileType.h"

void RegisterFileType() {}
