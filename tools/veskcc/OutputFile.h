// Writing the compiled file so that it is never left half written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to a new file beside `path` and renames it over `path`,
// so that a failure leaves any old file as it was; a link at `path` is
// replaced, and what it led to stays. The file keeps the old one's permissions (a new one gets
// 0666 less the umask), and it is on the disk when this returns true. False
// with the reason in `error`; a name that holds no regular file is never
// replaced.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);

// True when both paths name one existing file.
bool IsSameFile(const std::string& a, const std::string& b);
