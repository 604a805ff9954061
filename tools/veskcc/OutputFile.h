// Writing the compiled file so that it is never left half written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to a new file beside `path` and renames it over `path`,
// so that a failure leaves any old file as it was. The file gets the usual
// permissions (0666 less the umask). False with the reason in `error`.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);

// True when both paths name one existing file.
bool IsSameFile(const std::string& a, const std::string& b);
