// Opening a file that a user named, for reading. Only a regular file is
// opened: a FIFO, a device or a folder is refused at once, since opening
// or reading one can wait for ever (a FIFO without a writer, a terminal)
// or read without end (a device).
#ifndef USERFILE_H
#define USERFILE_H

#include <stdio.h>

// A descriptor open for reading, or -1 with errno set. `other_kind`
// (optional) tells whether the name was there but no regular file.
int open_user_file(const char *path, bool *other_kind = nullptr);

// The same as a stream opened "rb"; null when it cannot be had.
FILE *fopen_user_file(const char *path, bool *other_kind = nullptr);

#endif
