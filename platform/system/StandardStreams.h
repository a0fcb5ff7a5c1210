#pragma once
// The standard input, output and error of the process.

// A process started with one of them closed (`prog >&-`, some launchers and services) would
// hand that number to the next file or socket it opens: a later message on standard error
// would then be written into a note file or the display's connection. Each closed one is
// opened on the null device instead. Call it first in main, before anything opens a file.
void openMissingStandardStreams();
