#include "OutputFile.h"

#include "FileSafety.h"

#include <cstring>
#include <filesystem>

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error)
{
    filesafety::ReplacingWriter out;
    // The compiled file usually goes to a shared temporary folder, where a
    // link planted at its name must not lead the write elsewhere.
    filesafety::ReplacingWriter::Options options;
    options.links = filesafety::ReplacingWriter::ReplaceLinks;
    if (out.Open(path, options) && out.Write(bytes.data(), bytes.size()) && out.Commit())
        return true;
    error = std::strerror(out.Error());
    return false;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code failed;
    return std::filesystem::equivalent(a, b, failed) && !failed;
}
