// INI file core: 8-bit (UTF-8) text, one line at a time.
//
// A line is what one read of at most 1023 bytes returns (never ending inside
// a UTF-8 character); section and key names compare case-insensitively
// (ASCII); ';' and '#' start comments outside double quotes. Every call
// opens and closes the file, except look-ups in lines kept in memory
// (IniLines). Results are 1 for success or found, else 0.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

// Longest line a read returns, without terminator.
enum { INI_LINE_MAX = 1023 };

// Finds the section (`section` null or empty: the lines before the first
// header), then the key `key`, or, when `key` is null, the key line number
// `index` (from 0). Copies the cleaned value (for a key) or the key's name
// (for an index) into `buffer`, cut to size - 1 bytes at a character
// boundary. `linepos` (optional) receives the file position of the line.
// The file is read from its current position; callers pass it rewound.
int IniFindEntry(FILE* file, const char* section, const char* key, int index,
                 char* buffer, size_t size, long* linepos = nullptr);

// The lines of one file, read once and taken apart, for many look-ups that
// read no file. Find gives what IniFindEntry gives on the same bytes; the
// lines are shared by copies and never change.
class IniLines {
public:
    // Reads the file from its current position to its end; false when a
    // read fails.
    bool Read(FILE* file);
    // IniFindEntry over the lines read (without the line position).
    int Find(const char* section, const char* key, int index, char* buffer, size_t size) const;
    // Bytes held.
    size_t Size() const;

private:
    struct Data;
    std::shared_ptr<const Data> data_;
};

// Writes `value` under `key` in `section` of the file `filename`.
// A null value deletes the key line; a null key deletes the whole section.
// The file is changed in place when the new line has the old one's length,
// otherwise written through a temporary file (the name with its last
// character replaced by '~', or the next free name beside it when that is
// taken; see filesafety::ReplacingWriter) that atomically replaces it; so
// is a new file. Either way the change is on the disk before 1 is returned.
// Nothing is written when the key already holds the value. Values holding
// CR or LF are refused (0), since they would break the line structure, and
// so is any change to a read-only file, and any write to a name that holds
// no regular file (a FIFO, a device, a folder), which stays as it is. A
// file behind a symbolic link is changed where it lies.
int IniPutEntry(const char* section, const char* key, const char* value,
                const char* filename);

// Cleans a raw value (the text after the separator): cut at a comment
// outside quotes, trailing blanks trimmed, outer quotes removed and inner
// escapes undone. Writes at most size - 1 bytes.
void IniCleanValue(const char* raw, char* buffer, size_t size);

// Builds a written line "key=value" CR LF (value quoted when needed, the
// whole cut to fit INI_LINE_MAX bytes) into `line` (at least
// INI_LINE_MAX + 1 bytes); returns its length.
size_t IniFormatEntry(const char* key, const char* value, char* line);
