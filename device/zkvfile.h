// Header check of an open compiled-script (ZKV) file, for zkv_filesize and
// for the upload, which checks and reads one and the same opened file.
#ifndef ZKVFILE_H
#define ZKVFILE_H

#include <stdint.h>
#include <stdio.h>

// Opens a compiled-script file named by the user for reading ("rb"); null
// for no name and for anything but a regular file, which is never opened
// nor waited on (a FIFO, a device).
FILE *zkv_open(const char *path);

// The total size the header gives, 0 when the header is not valid or the
// file is shorter than that size. The file is read from its start; where
// it is left is not defined.
uint32_t zkv_size_of(FILE *file);

#endif
