/*
 * Turns toolkit paths into file-system bytes and opens the file safety library's replacing writer
 * on them; a name that cannot be converted fails with this class's own error code.
 */
#include "ReplacingFile.h"

#include <cerrno>

bool FileSystemName(const wxString& path, std::string& name)
{
    const wxCharBuffer bytes = path.fn_str();
    // A null buffer, or an empty one from a non-empty path, means the path could not be converted.
    if (!bytes.data() || (bytes.length() == 0 && !path.empty()))
        return false;
    name.assign(bytes.data(), bytes.length());
    return true;
}

bool ReplacingFile::Open(const wxString& path, Links links)
{
    // A name the file system cannot hold fails like any name that cannot
    // be created.
    std::string name;
    if (!FileSystemName(path, name)) {
        writer_.Abandon();
        error_ = EILSEQ;
        return false;
    }
    return OpenNamed(name, std::string(), links);
}

bool ReplacingFile::OpenNamed(const std::string& path, const std::string& temporary, Links links)
{
    error_ = 0;
    filesafety::ReplacingWriter::Options options;
    options.links = filesafety::ReplacingWriter::Links(links);
    options.temporary = filesafety::NameOf(temporary);
    return writer_.Open(path, options);
}
